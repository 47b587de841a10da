#include "platform/ui/Text.h"

#include <cmath>

#include "platform/render/Compositor.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

void Text::DrawUi(DrawContext& ctx, float alpha) {
    if (text.empty() || !ctx.text) return;
    Color color = DrawColor(alpha);
    if (color.a <= 0) return;
    UiQuad q = QuadOf(*this, ctx);
    int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * q.scaleY));
    if (px < 1) return;
    int h = static_cast<int>(alignment) % 3, v = static_cast<int>(alignment) / 3;
    TextRequest r;
    r.text = text;
    r.family = font;
    r.pixelSize = px;
    r.style = fontStyle;
    r.wrapWidth =
        horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, static_cast<int>(std::lround(q.dst.w))) : 0;
    r.maxHeight =
        verticalOverflow == VerticalWrapMode::Truncate ? std::max(1, static_cast<int>(std::lround(q.dst.h))) : 0;
    r.lineSpacing = lineSpacing;
    r.align = h;
    TextImage image = ctx.text->Render(r);
    if (!image.picture) return;
    float fx = 0.5f * static_cast<float>(h), fy = 0.5f * static_cast<float>(v);
    float w = static_cast<float>(image.width), ih = static_cast<float>(image.height);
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
