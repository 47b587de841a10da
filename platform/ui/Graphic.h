// Graphic: the base of UI elements that draw (Image, Text) and that presses can hit.
//
// `color` multiplies what the element draws (its alpha fades it); content and animations reach it as the
// field "color" (and "color.a" for the alpha). A button tints its target graphic while pressed or disabled
// without touching `color`. With `raycastTarget` false the element is never hit by presses.
//
// Image draws a sprite stretched over its rectangle (or fitted, with `preserveAspect`), or a flat colour
// when it has none. `imageType` Sliced keeps the sprite's borders (its SVG's data-slice) unstretched, for panels
// and buttons of any size.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Sprite.h"

namespace lumeko {

class Graphic : public Component {
public:
    bool raycastTarget = true;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    /// Draws the element; `alpha` is the opacity of the canvas groups above it. Called by the UI system.
    virtual void DrawUi(DrawContext& /*ctx*/, float /*alpha*/) {}

protected:
    /// The colour to draw with: `color` times the button tint times `alpha`.
    Color DrawColor(float alpha) const;

private:
    friend class Selectable;
    Color color_ = Color::White();
    Color tint_ = Color::White();
};

enum class ImageType { Simple, Sliced };

class Image : public Graphic {
public:
    Sprite sprite;
    ImageType imageType = ImageType::Simple;  // "type" names the component in content
    bool preserveAspect = false;

    void DrawUi(DrawContext& ctx, float alpha) override;
};

/// Where a laid-out block sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// How an element fills a rectangle with something drawn: the screen rectangle, its angle, and whether it
/// turns (top-left pixels). Shared by the UI's drawing code.
struct UiQuad {
    PixelRectF dst{};
    double angle = 0;              // degrees clockwise on screen
    float scaleX = 1, scaleY = 1;  // world scale of the element (canvas scale included)
};
UiQuad QuadOf(const Component& element, DrawContext& ctx);

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::ImageType, "Simple", "Sliced");
LUMEKO_ENUM_FIELD(lumeko::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
