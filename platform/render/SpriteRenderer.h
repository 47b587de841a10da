// SpriteRenderer: one picture in the world at its object's placement.
//
// The picture's size in world units is its SVG size divided by its pixels-per-unit (see Sprite), scaled by
// the object's world scale; its pivot sits at the object's position; rotation about z turns it. The
// picture is rasterised at exactly the size it covers on screen, so it is smooth at any screen size.
// `color` multiplies the picture (its alpha fades it); `flipX`/`flipY` mirror it about its pivot.
// With `sliced` (and a sprite with data-slice), the picture's borders keep their proportions at the smaller of
// the object's two scales while its bands stretch: an outline keeps its stroke and corners at any shape.
#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace lumeko {

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    bool flipX = false;
    bool flipY = false;
    bool sliced = false;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    Bounds bounds() const override;
    /// The picture's box as seen from `frame` (in its local units): a turned frame sees a turned picture
    /// unturned, which the world box (`bounds`) cannot show.
    Bounds boundsIn(const Transform& frame) const;
    void Draw(DrawContext& ctx, const Camera& camera) override;

private:
    Color color_ = Color::White();
};

}  // namespace lumeko
