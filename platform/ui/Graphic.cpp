/*
 * Turns an element's rectangle and transform into a screen quad and draws images into it.
 * Image::DrawUi takes its colour from DrawColor and its place from QuadOf, then draws a flat fill,
 * a sliced picture or a stretched one. An angle of exactly 0 marks an upright quad, and the
 * drawing code picks its path by that.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Compositor.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

Color Graphic::DrawColor(float alpha) const {
    Color c = color_ * tint_;
    c.a *= alpha;
    return c;
}

UiQuad QuadOf(const Component& element, DrawContext& ctx) {
    UiQuad q;
    Rect r;
    if (auto* rt = element.GetComponent<RectTransform>()) {
        r = rt->rect();
    } else {
        Vec2 size = UiNodeSize(element.gameObject());
        r = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    const Transform& t = element.transform();
    Vec3 scale = t.lossyScale();
    q.scaleX = std::fabs(scale.x);
    q.scaleY = std::fabs(scale.y);
    // Transforms the rectangle's centre, not the element's origin, since the two differ when the
    // rectangle is not centred on it.
    Vec2 centre = t.TransformPoint({r.center().x, r.center().y, 0}).xy();
    Vec2 c = ctx.ToTopLeft(centre);
    float w = r.width * q.scaleX, h = r.height * q.scaleY;
    // Negated because world angles run counter-clockwise and screen angles clockwise.
    q.angle = -static_cast<double>(t.eulerAngles().z);
    // Full turns such as 360 or -720 count as upright too, and are set to exactly 0 for the tests
    // that follow.
    if (std::fmod(q.angle, 360.0) == 0) {
        q.angle = 0;
        // Whole pixels, so that pictures drawn at their rasterised size stay sharp.
        float x0 = std::round(c.x - w * 0.5f), y0 = std::round(c.y - h * 0.5f);
        // Rounds the edges, not the size, so the width can vary by a pixel with position: 4.6 wide
        // is 4 at centre 10 (8 to 12) but 5 at centre 10.3 (8 to 13).
        float x1 = std::round(c.x + w * 0.5f), y1 = std::round(c.y + h * 0.5f);
        q.dst = {x0, y0, x1 - x0, y1 - y0};
    } else {
        // The box before turning; whoever draws it turns it about its centre.
        q.dst = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    }
    return q;
}

namespace {

void FillQuad(DrawContext& ctx, const UiQuad& q, Rgba8 c) {
    if (q.angle == 0) {
        ctx.out->Fill(q.dst, c);
        return;
    }
    float cx = q.dst.x + q.dst.w * 0.5f, cy = q.dst.y + q.dst.h * 0.5f;
    double a = q.angle * static_cast<double>(Mathf::Deg2Rad);
    float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
    PixelVertex v[4];
    const float hx = q.dst.w * 0.5f, hy = q.dst.h * 0.5f;
    const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0], y = corners[i][1];
        // With y pointing down this turns clockwise: at 90 degrees the top-left corner lands at
        // the top right.
        v[i].position = {cx + x * cs - y * sn, cy + x * sn + y * cs};
        v[i].color = c;
        v[i].texCoord = {0, 0};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.out->Triangles(v, 4, idx, 6, BlendMode::Alpha);
}

}  // namespace

void Image::DrawUi(DrawContext& ctx, float alpha) {
    Color color = DrawColor(alpha);
    if (color.a <= 0) return;
    UiQuad q = QuadOf(*this, ctx);
    if (q.dst.w < 0.5f || q.dst.h < 0.5f) return;
    Rgba8 c = ToRgba8(color);
    if (!sprite) {
        FillQuad(ctx, q, c);
        return;
    }
    // A turned image skips this branch, and its sprite is stretched whole, borders included.
    if (imageType == ImageType::Sliced && sprite.sliced() && q.angle == 0) {
        // Borders keep the canvas scale; the picture is composed once at this size and copied.
        const Picture* pic = ctx.textures->GetSliced(sprite, std::max(1, static_cast<int>(std::lround(q.dst.w))),
                                                     std::max(1, static_cast<int>(std::lround(q.dst.h))), q.scaleY);
        if (pic) ctx.out->DrawPicture(*pic, q.dst, c, BlendMode::Alpha, sprite.filterMode() == FilterMode::Point);
        return;
    }
    PixelRectF dst = q.dst;
    if (preserveAspect) {
        Vec2 size = sprite.pixelSize();
        if (size.x > 0 && size.y > 0) {
            // The smaller ratio fits the whole sprite: 200 by 100 in a 100 by 100 box gives 0.5,
            // so it is drawn 100 by 50, 25 pixels down.
            float f = std::min(dst.w / size.x, dst.h / size.y);
            float w = std::round(size.x * f), h = std::round(size.y * f);
            dst = {std::round(dst.x + (dst.w - w) * 0.5f), std::round(dst.y + (dst.h - h) * 0.5f), w, h};
        }
    }
    // Fitting can round a thin sprite's side to 0, so the size asked for is held at 1 or more.
    const Picture* pic = ctx.textures->Get(sprite, std::max(1, static_cast<int>(std::lround(dst.w))),
                                           std::max(1, static_cast<int>(std::lround(dst.h))));
    if (pic) ctx.out->DrawPicture(*pic, dst, c, BlendMode::Alpha, sprite.filterMode() == FilterMode::Point, q.angle);
}

}  // namespace lumeko
