/*
 * Places a sprite in the world and hands it to the compositor. The bounds methods and Draw start
 * from the same size and pivot, but the bounds transform the four corners, while Draw works out an
 * unrotated screen rectangle and passes the rotation along separately.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/TextureCache.h"

namespace lumeko {

namespace {
// The picture's corners in the object's local space (world units before the object's scale).
void LocalRect(const Sprite& s, Vec2& lo, Vec2& hi) {
    // A 2 x 1 sprite with pivot (0.5, 0) spans (-1, 0) to (1, 1).
    Vec2 size = s.size(), pivot = s.pivot();
    lo = {-pivot.x * size.x, -pivot.y * size.y};
    hi = {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}
}  // namespace

Bounds SpriteRenderer::bounds() const {
    Vec3 at = transform().position();
    if (!sprite) return Bounds::Around(at.xy());
    Vec2 lo, hi;
    LocalRect(sprite, lo, hi);
    const Transform& t = transform();
    // All four corners are needed, because under rotation any of them can be the outermost.
    Bounds b = Bounds::Around(t.TransformPoint({lo.x, lo.y, 0}).xy());
    b.Encapsulate(t.TransformPoint({hi.x, lo.y, 0}).xy());
    b.Encapsulate(t.TransformPoint({lo.x, hi.y, 0}).xy());
    b.Encapsulate(t.TransformPoint({hi.x, hi.y, 0}).xy());
    return b;
}

Bounds SpriteRenderer::boundsIn(const Transform& frame) const {
    const Transform& t = transform();
    // Goes from this object's space through the world into the frame's, so a rotation both share
    // cancels out.
    auto seen = [&](Vec2 p) { return frame.InverseTransformPoint(t.TransformPoint({p.x, p.y, 0})).xy(); };
    if (!sprite) return Bounds::Around(seen({0, 0}));
    Vec2 lo, hi;
    LocalRect(sprite, lo, hi);
    Bounds b = Bounds::Around(seen(lo));
    b.Encapsulate(seen({hi.x, lo.y}));
    b.Encapsulate(seen({lo.x, hi.y}));
    b.Encapsulate(seen(hi));
    return b;
}

void SpriteRenderer::Draw(DrawContext& ctx, const Camera& camera) {
    Color tint = color_ * material.color;
    if (!sprite || tint.a <= 0) return;
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    float ppu = camera.pixelsPerUnit();
    Vec2 size = sprite.size();
    float pw = std::fabs(size.x * scale.x) * ppu, ph = std::fabs(size.y * scale.y) * ppu;
    // From half a pixel up, lround gives at least 1, so what passes here has a drawable size.
    if (pw < 0.5f || ph < 0.5f) return;
    int tw = static_cast<int>(std::lround(pw)), th = static_cast<int>(std::lround(ph));
    const Picture* pic = nullptr;
    if (sliced && sprite.sliced()) {
        // Screen pixels per SVG pixel at the smaller scale: the borders look as they would on a uniform copy.
        const float border = std::fmin(std::fabs(scale.x), std::fabs(scale.y)) * ppu / sprite.data()->pixelsPerUnit;
        pic = ctx.textures->GetSliced(sprite, tw < 1 ? 1 : tw, th < 1 ? 1 : th, border);
    } else {
        pic = ctx.textures->Get(sprite, tw < 1 ? 1 : tw, th < 1 ? 1 : th);
    }
    if (!pic) return;

    // A flip and a negative scale cancel each other out.
    bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
    Vec2 pivot = sprite.pivot();
    // The pivot is mirrored with the picture: 0.2 from the left becomes 0.8, so the same point of
    // the picture stays on the object's position.
    float px = mirrorX ? 1 - pivot.x : pivot.x;
    float py = mirrorY ? 1 - pivot.y : pivot.y;
    Vec3 screen = camera.WorldToScreenPoint(t.position());
    Vec2 at = ctx.ToTopLeft(screen.xy());
    // The compositor's origin is the top-left corner and its y goes down: the pivot is (px, 1 - py) of the rectangle.
    PixelRectF dst{at.x - px * pw, at.y - (1 - py) * ph, pw, ph};
    // Measured from the corner of `dst`, this lands exactly on `at`, so turning does not move the
    // pivot.
    Vec2 centre{px * pw, (1 - py) * ph};
    int flip = (mirrorX ? kFlipHorizontal : 0) | (mirrorY ? kFlipVertical : 0);
    // Negated because y points down here, which reverses the sense of a turn.
    double angle = -static_cast<double>(t.eulerAngles().z);

    ctx.out->DrawPicture(*pic, dst, ToRgba8(tint), material.blend, sprite.filterMode() == FilterMode::Point, angle,
                         &centre, flip);
}

}  // namespace lumeko
