// Text: a UTF-8 label drawn with a TrueType font (see TextRenderer).
//
// `fontSize` is in canvas units (pixels on a pixel canvas). "\n" breaks a line; with horizontalOverflow
// Wrap the text also breaks between words to fit the rectangle's width, and with verticalOverflow Truncate
// lines that do not fit its height are dropped. Text that does not fit its rectangle (a word wider than the
// line, more lines than the height holds, an unwrapped line wider than the box) is drawn smaller, down to
// half its size, so that words are never cut inside. `alignment` places the block in the rectangle and the
// lines within the block. The glyphs are rendered at the size they appear on screen, so text is sharp at any
// screen size or scale.
#pragma once

#include <string>

#include "platform/render/TextRenderer.h"
#include "platform/ui/Graphic.h"

namespace lumeko {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    std::string text;
    std::string font = "DejaVu Sans";
    int fontSize = 24;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;

    void DrawUi(DrawContext& ctx, float alpha) override;

    /// What drawing asks the text renderer for, in a box of `width` x `height` screen pixels at `scale`
    /// pixels a canvas unit: the font size shrunk as far as needed (and no further) to fit. The request's
    /// views point into this component's fields.
    TextRequest RequestFor(TextRenderer& renderer, float width, float height, float scale) const;

    /// The smallest share of `fontSize` that fitting may shrink to.
    static constexpr float kMinShrink = 0.5f;

private:
    struct Fit {
        std::string text;
        int pixelSize = 0, width = 0, height = 0;
        int fitted = 0;
    };
    mutable Fit fit_;  // the last fit, as long as the text and its box stay the same
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::HorizontalWrapMode, "Wrap", "Overflow");
LUMEKO_ENUM_FIELD(lumeko::VerticalWrapMode, "Truncate", "Overflow");
