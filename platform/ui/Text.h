// Text: a UTF-8 label drawn with a TrueType font (see TextRenderer).
//
// `fontSize` is in canvas units (pixels on a pixel canvas). "\n" breaks a line; with horizontalOverflow
// Wrap the text also breaks between words to fit the rectangle's width, and with verticalOverflow Truncate
// lines that do not fit its height are dropped. `alignment` places the block in the rectangle and the lines
// within the block. The glyphs are rendered at the size they appear on screen, so text is sharp at any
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
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::HorizontalWrapMode, "Wrap", "Overflow");
LUMEKO_ENUM_FIELD(lumeko::VerticalWrapMode, "Truncate", "Overflow");
