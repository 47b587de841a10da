/*
 * Turns a label into a text request, has it rendered and draws the picture aligned in the
 * element's box. DrawUi gets the box in screen pixels from QuadOf and passes it to RequestFor,
 * which picks the pixel size and keeps the last fit in fit_, so that an unchanged label need not
 * be fitted on every draw.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/render/Compositor.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

TextRequest Text::RequestFor(TextRenderer& renderer, float width, float height, float scale) const {
    TextRequest r;
    r.text = text;
    r.family = font;
    r.pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
    r.style = fontStyle;
    const int w = std::max(1, static_cast<int>(std::lround(width)));
    const int h = std::max(1, static_cast<int>(std::lround(height)));
    r.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? w : 0;
    r.maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? h : 0;
    r.lineSpacing = lineSpacing;
    r.align = static_cast<int>(alignment) % 3;
    // A size that rounds to zero has nothing to fit, so the request goes back before the renderer
    // is asked.
    if (r.pixelSize < 1) return r;
    if (fit_.text != text || fit_.pixelSize != r.pixelSize || fit_.width != w || fit_.height != h) {
        // For 36 pixels the limit is 18. lround takes halves away from zero, so a size of 1 keeps
        // a limit of 1.
        const int smallest = static_cast<int>(std::lround(static_cast<float>(r.pixelSize) * kMinShrink));
        // A box without an extent (a text placed by a point) limits nothing in that direction.
        const int boxW = width >= 1 ? w : 0, boxH = height >= 1 ? h : 0;
        fit_ = {text, r.pixelSize, w, h, renderer.FitPixelSize(r, boxW, boxH, smallest)};
    }
    r.pixelSize = fit_.fitted;
    return r;
}

void Text::DrawUi(DrawContext& ctx, float alpha) {
    if (text.empty() || !ctx.text) return;
    Color color = DrawColor(alpha);
    if (color.a <= 0) return;
    UiQuad q = QuadOf(*this, ctx);
    // Uses the same rounding as RequestFor, so text too small to show is dropped before anything
    // is rendered.
    if (std::lround(static_cast<float>(fontSize) * q.scaleY) < 1) return;
    int h = static_cast<int>(alignment) % 3, v = static_cast<int>(alignment) / 3;
    TextRequest r = RequestFor(*ctx.text, q.dst.w, q.dst.h, q.scaleY);
    TextImage image = ctx.text->Render(r);
    if (!image.picture) return;
    float fx = 0.5f * static_cast<float>(h), fy = 0.5f * static_cast<float>(v);
    float w = static_cast<float>(image.width), ih = static_cast<float>(image.height);
    // A picture 120 wide, centred in a box of 200, starts 40 from the left edge; a picture larger
    // than the box gets a negative offset.
    PixelRectF dst{q.dst.x + (q.dst.w - w) * fx, q.dst.y + (q.dst.h - ih) * fy, w, ih};
    Rgba8 c = ToRgba8(color);
    if (q.angle == 0) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        ctx.out->DrawPicture(*image.picture, dst, c, BlendMode::Alpha, false);
    } else {
        // Turn about the element's centre, not the block's.
        Vec2 centre{q.dst.x + q.dst.w * 0.5f - dst.x, q.dst.y + q.dst.h * 0.5f - dst.y};
        ctx.out->DrawPicture(*image.picture, dst, c, BlendMode::Alpha, false, q.angle, &centre);
    }
}

}  // namespace lumeko
