/*
 * Draws a frame as a list of steps and repaints only what differs from the frame before. Begin
 * takes the target and empties the list, the drawing calls append steps through Add, and End
 * compares the list with the last one, paints the damaged region in order and returns the changed
 * rectangles. Steps are in pixels relative to the area, the returned rectangles relative to the
 * target. The target must keep its pixels between frames, and a frame needs a step that covers the
 * area, such as Clear, because blended steps mix with whatever is already there.
 */
#include "platform/render/Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumeko {

namespace {

// How far ahead the comparison of two frames looks for a step that moved in the list (one added or removed
// before it); beyond that the steps in between count as changed, which redraws more but never wrongly.
constexpr size_t kLookAhead = 8;

// Pixman takes 16 bit channels already multiplied by alpha. The product is rounded back to 8 bits,
// then widened by 257, which maps 255 to 65535: a channel of 200 at alpha 128 becomes 100, then
// 25700.
pixman_color_t Premultiplied(Rgba8 c) {
    auto ch = [&](std::uint8_t v) { return static_cast<uint16_t>((v * c.a + 127) / 255 * 257); };
    return {ch(c.r), ch(c.g), ch(c.b), static_cast<uint16_t>(c.a * 257)};
}

pixman_op_t OpOf(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return PIXMAN_OP_ADD;
        case BlendMode::Multiply:
            return PIXMAN_OP_MULTIPLY;
        case BlendMode::Alpha:
            break;
    }
    return PIXMAN_OP_OVER;
}

bool SameRect(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(Rgba8 a, Rgba8 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool Empty(const pixman_box32_t& b) { return b.x2 <= b.x1 || b.y2 <= b.y1; }

pixman_box32_t Intersect(pixman_box32_t a, const pixman_box32_t& b) {
    a.x1 = std::max(a.x1, b.x1);
    a.y1 = std::max(a.y1, b.y1);
    a.x2 = std::min(a.x2, b.x2);
    a.y2 = std::min(a.y2, b.y2);
    return a;
}

// Needs at least one point, since the first one starts the search. Points spanning 2.3 to 7.6 give
// 1 to 9: floor and ceil make it 2 to 8, then the margin is added.
pixman_box32_t BoxAround(const float* xs, const float* ys, int n) {
    float x0 = xs[0], x1 = xs[0], y0 = ys[0], y1 = ys[0];
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, xs[i]);
        x1 = std::max(x1, xs[i]);
        y0 = std::min(y0, ys[i]);
        y1 = std::max(y1, ys[i]);
    }
    // One pixel of margin: filtering reaches half a pixel past an edge.
    return {static_cast<int32_t>(std::floor(x0)) - 1, static_cast<int32_t>(std::floor(y0)) - 1,
            static_cast<int32_t>(std::ceil(x1)) + 1, static_cast<int32_t>(std::ceil(y1)) + 1};
}

// An upright picture lands on whole pixels, as the UI places it, so that pictures drawn at their own size
// stay sharp.
struct Upright {
    int x0, y0, x1, y1;
};
// Rounds both edges rather than the position and the size, so that rectangles which touch still
// touch afterwards: one from 0.4 to 10.7 ends at 11, and a neighbour starting at 10.7 starts at
// 11. The width can therefore differ by a pixel from the rounded w.
Upright UprightRect(float x, float y, float w, float h) {
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(x + w)),
            static_cast<int>(std::lround(y + h))};
}
bool IsUpright(float angle) { return std::fmod(angle, 360.f) == 0; }

pixman_fixed_t Fixed(double v) { return pixman_double_to_fixed(v); }

}  // namespace

Compositor::~Compositor() = default;

void Compositor::Begin(const PixelTarget& target, ScreenRect area) {
    // The last frame's pixels can be kept only if they are in the same memory, laid out the same
    // way, under the same area. Any difference sets full_, which stays set until an End with a
    // target has painted everything.
    if (target.identity != target_.identity || target.pixels != target_.pixels || !(area == area_) ||
        target.width != target_.width || target.height != target_.height || target.pitch != target_.pitch)
        full_ = true;
    target_ = target;
    area_ = area;
    steps_.clear();
    vertices_.clear();
    clipped_ = false;
}

void Compositor::SetClip(const PixelRect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

// The drawing calls end here. The box is cut to the clip and the area, and a step with nothing
// left is dropped, so the painting code can count on a non-empty box inside the area and index the
// target by it.
void Compositor::Add(Step step) {
    step.clipped = clipped_;
    if (clipped_) {
        step.clip = clip_;
        step.box = Intersect(step.box, {clip_.x, clip_.y, clip_.x + clip_.w, clip_.y + clip_.h});
    }
    step.box = Intersect(step.box, {0, 0, area_.width, area_.height});
    if (Empty(step.box)) return;
    steps_.push_back(step);
}

// Only records the step. Paint reads the picture through the pointer stored here, so the picture
// must live until End; the comparison with the next frame uses its id and does not follow the
// pointer.
void Compositor::DrawPicture(const Picture& picture, PixelRectF dst, Rgba8 tint, BlendMode blend, bool nearest,
                             double angle, const Vec2* centre, int flip) {
    // A picture still being rasterised has no image yet but will have by End; one that failed paints nothing.
    if (tint.a == 0 || dst.w <= 0 || dst.h <= 0 || picture.width < 1 || picture.height < 1) return;
    Step s;
    s.kind = Kind::Picture;
    s.blend = blend;
    s.nearest = nearest;
    s.flip = static_cast<std::uint8_t>(flip & 3);
    s.color = tint;
    s.picture = picture.id;
    s.source = &picture;
    s.x = dst.x;
    s.y = dst.y;
    s.w = dst.w;
    s.h = dst.h;
    s.angle = static_cast<float>(std::fmod(angle, 360.0));
    s.cx = centre ? centre->x : dst.w * 0.5f;
    s.cy = centre ? centre->y : dst.h * 0.5f;
    if (IsUpright(s.angle)) {
        Upright r = UprightRect(s.x, s.y, s.w, s.h);
        s.box = {r.x0, r.y0, r.x1, r.y1};
    } else {
        double a = static_cast<double>(s.angle) * M_PI / 180.0;
        float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
        float xs[4], ys[4];
        const float lx[4] = {0, s.w, s.w, 0}, ly[4] = {0, 0, s.h, s.h};
        // Each corner is turned about the pivot. A 100 by 50 picture turned 90 degrees about its
        // middle has its corner (0, 0) at offset (-50, -25), which turns to (25, -50), so it lands
        // at x + 75, y - 25.
        for (int i = 0; i < 4; ++i) {
            float dx = lx[i] - s.cx, dy = ly[i] - s.cy;
            xs[i] = s.x + s.cx + dx * cs - dy * sn;
            ys[i] = s.y + s.cy + dx * sn + dy * cs;
        }
        s.box = BoxAround(xs, ys, 4);
    }
    Add(s);
}

// Rounds to whole pixels in the same way as an upright picture, so a fill and a picture given the
// same rectangle cover the same pixels. Paint then needs only the box.
void Compositor::Fill(PixelRectF dst, Rgba8 color, BlendMode blend) {
    if (color.a == 0 && blend != BlendMode::Multiply) return;
    Step s;
    s.kind = Kind::Fill;
    s.blend = blend;
    s.color = color;
    Upright r = UprightRect(dst.x, dst.y, dst.w, dst.h);
    s.x = static_cast<float>(r.x0);
    s.y = static_cast<float>(r.y0);
    s.box = {r.x0, r.y0, r.x1, r.y1};
    Add(s);
}

// Replaces pixels instead of blending, with alpha forced to 255, and ignores the current clip,
// which is put back afterwards. As it covers the whole area, End can skip the steps added before
// it.
void Compositor::Clear(Rgba8 color) {
    Step s;
    s.kind = Kind::Fill;
    s.replace = true;
    s.color = {color.r, color.g, color.b, 255};
    s.box = {0, 0, area_.width, area_.height};
    bool was = clipped_;
    clipped_ = false;
    Add(s);
    clipped_ = was;
}

// Copies three vertices per triangle into vertices_, so the caller's arrays are not needed after
// the call and the step is just a range, first and count. A triangle with an index out of range is
// left out, as are one or two indices left over at the end.
void Compositor::Triangles(const PixelVertex* vertices, int vertexCount, const int* indices, int indexCount,
                           BlendMode blend) {
    Step s;
    s.kind = Kind::Triangles;
    s.blend = blend;
    s.first = static_cast<std::uint32_t>(vertices_.size());
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        bool ok = true;
        for (int k = 0; k < 3; ++k) ok = ok && indices[i + k] >= 0 && indices[i + k] < vertexCount;
        if (!ok) continue;
        for (int k = 0; k < 3; ++k) {
            PixelVertex v = vertices[indices[i + k]];
            // Texture coordinates play no part in painting, but Same compares vertices byte by
            // byte, so they are zeroed to keep them from marking a step as changed.
            v.texCoord = {0, 0};
            vertices_.push_back(v);
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
    }
    s.count = static_cast<std::uint32_t>(vertices_.size()) - s.first;
    if (s.count == 0) return;
    const float xs[2] = {x0, x1}, ys[2] = {y0, y1};
    s.box = BoxAround(xs, ys, 2);
    Add(s);
}

// The value of first is not compared, because equal triangles may sit at different places in the
// two vertex lists. Everything else is compared exactly; a needless difference only costs a
// redraw.
bool Compositor::Same(const Step& a, const std::vector<PixelVertex>& av, const Step& b,
                      const std::vector<PixelVertex>& bv) const {
    if (a.kind != b.kind || a.blend != b.blend || a.replace != b.replace || a.nearest != b.nearest ||
        a.flip != b.flip || a.clipped != b.clipped || !SameColor(a.color, b.color) || a.picture != b.picture ||
        a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h || a.angle != b.angle || a.cx != b.cx || a.cy != b.cy ||
        a.count != b.count || a.box.x1 != b.box.x1 || a.box.y1 != b.box.y1 || a.box.x2 != b.box.x2 ||
        a.box.y2 != b.box.y2)
        return false;
    if (a.clipped && !SameRect(a.clip, b.clip)) return false;
    return a.count == 0 || std::memcmp(&av[a.first], &bv[b.first], a.count * sizeof(PixelVertex)) == 0;
}

// Walks both lists side by side. With old steps A B C D and new steps A C D, A matches, B differs
// from C, and one step ahead in the old list C is found: only B's box is damaged, and C and D
// match. The region is initialised here and the caller must release it.
void Compositor::Damage(pixman_region32_t& region) {
    // Steps that stayed (in the same order) keep their pixels; the boxes of all others are redrawn.
    std::vector<pixman_box32_t> boxes;
    size_t i = 0, j = 0;
    const size_t n = previous_.size(), m = steps_.size();
    while (i < n || j < m) {
        if (i < n && j < m && Same(previous_[i], previousVertices_, steps_[j], vertices_)) {
            ++i, ++j;
            continue;
        }
        // The nearest way to meet again: steps removed before an old one, or added before a new one.
        size_t skipOld = kLookAhead + 1, skipNew = kLookAhead + 1;
        for (size_t k = 1; k <= kLookAhead && j < m && i + k < n; ++k)
            if (Same(previous_[i + k], previousVertices_, steps_[j], vertices_)) {
                skipOld = k;
                break;
            }
        for (size_t k = 1; k <= kLookAhead && i < n && j + k < m; ++k)
            if (Same(previous_[i], previousVertices_, steps_[j + k], vertices_)) {
                skipNew = k;
                break;
            }
        // On a tie the old steps give way. When A B becomes B A, the old A is skipped, B matches,
        // and the new A is left for the end, so A's box is redrawn and B's pixels outside it stay.
        if (skipOld <= kLookAhead && skipOld <= skipNew) {
            for (size_t k = 0; k < skipOld; ++k) boxes.push_back(previous_[i + k].box);
            i += skipOld;
        } else if (skipNew <= kLookAhead) {
            for (size_t k = 0; k < skipNew; ++k) boxes.push_back(steps_[j + k].box);
            j += skipNew;
        } else {
            // No match is near, so one step is given up on each side. This also uses up whichever
            // list is left when the other has run out.
            if (i < n) boxes.push_back(previous_[i++].box);
            if (j < m) boxes.push_back(steps_[j++].box);
        }
    }
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
}

const std::vector<PixelRect>& Compositor::End() {
    changed_.clear();
    stats_ = {static_cast<int>(steps_.size()), 0, false};
    if (!target_) return changed_;
    pixman_region32_t damage;
    bool full = full_;
    if (full) {
        pixman_region32_init_rect(&damage, 0, 0, static_cast<unsigned>(area_.width),
                                  static_cast<unsigned>(area_.height));
        PaintBackdrop();
    } else {
        Damage(damage);
        pixman_region32_intersect_rect(&damage, &damage, 0, 0, static_cast<unsigned>(area_.width),
                                       static_cast<unsigned>(area_.height));
    }
    if (pixman_region32_not_empty(&damage)) {
        // Moves to the area's first pixel, at 4 bytes a pixel and with the pitch in bytes, so that
        // step coordinates serve as they are and pixman cuts its drawing at the area's edges.
        auto* origin = target_.pixels + area_.y * target_.pitch + area_.x * 4;
        pixman_image_t* dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, area_.width, area_.height,
                                                        reinterpret_cast<uint32_t*>(origin), target_.pitch);
        // Nothing before the last step that covers the whole area with opaque pixels can show.
        size_t start = 0;
        // Searched from the back, so the first hit is the last covering step. A picture must be
        // opaque, upright, plainly blended and at full alpha, or something below could show
        // through. Without a hit, painting starts at the first step.
        for (size_t k = steps_.size(); k-- > 0;) {
            const Step& s = steps_[k];
            bool whole =
                s.box.x1 <= 0 && s.box.y1 <= 0 && s.box.x2 >= area_.width && s.box.y2 >= area_.height && !s.clipped;
            bool covers = s.kind == Kind::Fill ? s.replace
                                               : s.kind == Kind::Picture && s.source->opaque && s.color.a == 255 &&
                                                     s.blend == BlendMode::Alpha && IsUpright(s.angle);
            if (whole && covers) {
                start = k;
                break;
            }
        }
        pixman_region32_t clip;
        pixman_region32_init(&clip);
        for (size_t k = start; k < steps_.size(); ++k) {
            const Step& s = steps_[k];
            pixman_box32_t box = s.box;
            // Steps clear of the damage are skipped. The others are cut to the damaged part of
            // their box, because painting a blended step again over kept pixels would apply it
            // twice.
            if (pixman_region32_contains_rectangle(&damage, &box) == PIXMAN_REGION_OUT) continue;
            pixman_region32_intersect_rect(&clip, &damage, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                                           static_cast<unsigned>(box.y2 - box.y1));
            Paint(s, dest, clip);
        }
        pixman_region32_fini(&clip);
        pixman_image_unref(dest);
        int count = 0;
        const pixman_box32_t* rects = pixman_region32_rectangles(&damage, &count);
        for (int k = 0; k < count; ++k) {
            const pixman_box32_t& b = rects[k];
            stats_.repainted += static_cast<std::int64_t>(b.x2 - b.x1) * (b.y2 - b.y1);
            if (!full) changed_.push_back({b.x1 + area_.x, b.y1 + area_.y, b.x2 - b.x1, b.y2 - b.y1});
        }
    }
    pixman_region32_fini(&damage);
    if (full) changed_.push_back({0, 0, target_.width, target_.height});
    stats_.full = full;
    full_ = false;
    // Tinted pictures unused for a second go; so do all not drawn this frame when many tints churn (sparks
    // fading through their colours).
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        // The size is read again for each entry, so the early clearing stops once 256 are left:
        // from 300 entries, at most 44 go for that reason. This runs after painting, when no step
        // needs its tinted copy any more.
        bool old = frame_ - it->second.lastUsed > 60 || (tinted_.size() > 256 && it->second.lastUsed != frame_);
        it = old ? tinted_.erase(it) : std::next(it);
    }
    ++frame_;
    std::swap(steps_, previous_);
    std::swap(vertices_, previousVertices_);
    return changed_;
}

// Fills the target around the area, and does nothing when the area is the whole target. Full
// frames alone need it: steps are cut to the area, so the backdrop stays untouched in between. It
// must run before the steps, since it paints under the area too.
void Compositor::PaintBackdrop() {
    if (area_.x == 0 && area_.y == 0 && area_.width == target_.width && area_.height == target_.height) return;
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, target_.width, target_.height,
                                                    reinterpret_cast<uint32_t*>(target_.pixels), target_.pitch);
    // The night sky of the game's palette, darker than any screen of the game so that the game stands out.
    pixman_gradient_stop_t stops[2] = {{pixman_int_to_fixed(0), {0x1f1f, 0x2525, 0x4a4a, 0xffff}},
                                       {pixman_int_to_fixed(1), {0x0d0d, 0x1010, 0x2424, 0xffff}}};
    pixman_point_fixed_t top{0, 0}, bottom{0, pixman_int_to_fixed(target_.height)};
    pixman_image_t* sky = pixman_image_create_linear_gradient(&top, &bottom, stops, 2);
    pixman_image_composite32(PIXMAN_OP_SRC, sky, nullptr, dest, 0, 0, 0, 0, 0, 0, target_.width, target_.height);
    pixman_image_unref(sky);
    pixman_image_unref(dest);
}

// Triangles and most turned pictures write to the target's memory themselves and take the clip as
// a list of rectangles; the rest goes through pixman, which needs the clip set on dest. A picture
// that has no image is passed over.
void Compositor::Paint(const Step& s, pixman_image_t* dest, pixman_region32_t& clip) {
    if (s.kind == Kind::Triangles) {
        PaintTriangles(s, clip);
        return;
    }
    pixman_image_set_clip_region32(dest, &clip);
    if (s.kind == Kind::Fill) {
        pixman_color_t c = Premultiplied(s.color);
        pixman_image_t* solid = pixman_image_create_solid_fill(&c);
        pixman_image_composite32(s.replace ? PIXMAN_OP_SRC : OpOf(s.blend), solid, nullptr, dest, 0, 0, 0, 0, s.box.x1,
                                 s.box.y1, s.box.x2 - s.box.x1, s.box.y2 - s.box.y1);
        pixman_image_unref(solid);
    } else if (s.source->image) {
        const Picture* p = s.source;
        // Coverage pictures take their colour in PaintPicture, and a white tint changes nothing.
        // Alpha is no reason for a copy: it is applied while painting, so a picture that fades out
        // keeps using the same one.
        if (!p->coverage && (s.color.r != 255 || s.color.g != 255 || s.color.b != 255)) p = &Tinted(*p, s.color);
        if (!PaintTurned(s, clip, *p)) PaintPicture(s, dest, *p);
    }
    pixman_image_set_clip_region32(dest, nullptr);
}

// A tinted picture is a picture of its own, every channel times the tint's: drawn like any other, it
// costs one pass, blends right in every mode, and gives the same pixels whichever part of it is redrawn.
const Picture& Compositor::Tinted(const Picture& p, Rgba8 c) {
    const std::uint32_t rgb = std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    // The key leaves alpha out. The use is noted before the early return, or End would drop copies
    // that are still drawn in each frame.
    TintedPicture& t = tinted_[{p.id, rgb}];
    t.lastUsed = frame_;
    if (t.picture) return *t.picture;
    auto copy = std::make_unique<Picture>();
    copy->width = p.width;
    copy->height = p.height;
    copy->opaque = p.opaque;
    copy->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, nullptr, 0);
    if (!copy->image) return p;
    const auto* from = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(p.image));
    auto* to = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(copy->image));
    const int fromStride = pixman_image_get_stride(p.image), toStride = pixman_image_get_stride(copy->image);
    for (int y = 0; y < p.height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(from + y * fromStride);
        auto* out = reinterpret_cast<std::uint32_t*>(to + y * toStride);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t v = in[x];
            // Rounds the product of two values from 0 to 255 back to that range; 255 leaves the
            // other value unchanged. A tint cannot raise a channel, so premultiplied pixels stay
            // premultiplied with their alpha kept as it is.
            auto mul = [](std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; };
            out[x] =
                (v & 0xFF000000u) | mul(v >> 16 & 255, c.r) << 16 | mul(v >> 8 & 255, c.g) << 8 | mul(v & 255, c.b);
        }
    }
    t.picture = std::move(copy);
    return *t.picture;
}

void Compositor::PaintPicture(const Step& s, pixman_image_t* dest, const Picture& p) {
    const double pw = p.width, ph = p.height;
    pixman_image_t* image = p.image;
    // Destination pixels -> picture pixels.
    pixman_transform_t t;
    bool transformed = true;
    bool upright = IsUpright(s.angle);
    if (upright) {
        Upright r = UprightRect(s.x, s.y, s.w, s.h);
        const int w = r.x1 - r.x0, h = r.y1 - r.y0;
        if (w <= 0 || h <= 0) return;
        if (w == p.width && h == p.height && s.flip == 0) {
            transformed = false;
        } else {
            // A 64 pixel wide picture drawn 128 wide at x0 = 10 gets sx 0.5 and bx -5, so x = 10
            // reads 0 and x = 138 reads 64. Mirrored, ax is -0.5 and bx 69, and the same two
            // positions read 64 and 0.
            double sx = pw / w, sy = ph / h;
            double ax = sx, bx = -r.x0 * sx, ay = sy, by = -r.y0 * sy;
            if (s.flip & kFlipHorizontal) ax = -sx, bx = pw + r.x0 * sx;
            if (s.flip & kFlipVertical) ay = -sy, by = ph + r.y0 * sy;
            pixman_transform_init_identity(&t);
            t.matrix[0][0] = Fixed(ax);
            t.matrix[0][2] = Fixed(bx);
            t.matrix[1][1] = Fixed(ay);
            t.matrix[1][2] = Fixed(by);
        }
    } else {
        double a = static_cast<double>(s.angle) * M_PI / 180.0;
        double cs = std::cos(a), sn = std::sin(a);
        double ox = static_cast<double>(s.x) + s.cx, oy = static_cast<double>(s.y) + s.cy;
        double sx = pw / s.w, sy = ph / s.h;
        // Local point q = R(-angle)(d - o) + c, then scaled to picture pixels and mirrored.
        double m00 = cs * sx, m01 = sn * sx, m02 = (-cs * ox - sn * oy + s.cx) * sx;
        double m10 = -sn * sy, m11 = cs * sy, m12 = (sn * ox - cs * oy + s.cy) * sy;
        if (s.flip & kFlipHorizontal) m00 = -m00, m01 = -m01, m02 = pw - m02;
        if (s.flip & kFlipVertical) m10 = -m10, m11 = -m11, m12 = ph - m12;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = Fixed(m00);
        t.matrix[0][1] = Fixed(m01);
        t.matrix[0][2] = Fixed(m02);
        t.matrix[1][0] = Fixed(m10);
        t.matrix[1][1] = Fixed(m11);
        t.matrix[1][2] = Fixed(m12);
    }
    pixman_image_set_transform(image, transformed ? &t : nullptr);
    pixman_image_set_filter(image, s.nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // An upright picture fills exactly its rectangle, its edge pixels repeated under the filter; a turned one
    // fades out past its edges.
    pixman_image_set_repeat(image, upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    // The box may have been cut by the clip or the area. An untransformed picture at x = -20 has a
    // box that starts at 0, so srcX becomes 20 and its first 20 columns are skipped.
    const int x = s.box.x1, y = s.box.y1, w = s.box.x2 - s.box.x1, h = s.box.y2 - s.box.y1;
    // Without a transform the picture's corner sits at the step's own corner.
    int srcX = transformed ? x : x - static_cast<int>(std::lround(s.x));
    int srcY = transformed ? y : y - static_cast<int>(std::lround(s.y));
    const Rgba8 c = s.color;
    auto composite = [&](pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, int sx, int sy, int mx, int my) {
        pixman_image_composite32(op, src, mask, dest, sx, sy, mx, my, x, y, w, h);
    };
    if (p.coverage) {
        // Text: the colour, through the picture's coverage.
        pixman_color_t pc = Premultiplied(c);
        pixman_image_t* solid = pixman_image_create_solid_fill(&pc);
        composite(OpOf(s.blend), solid, image, 0, 0, srcX, srcY);
        pixman_image_unref(solid);
    } else {
        // Tinted pictures come here already tinted: only the alpha is left.
        pixman_image_t* mask = nullptr;
        if (c.a < 255) {
            pixman_color_t mc{0, 0, 0, static_cast<uint16_t>(c.a * 257)};
            mask = pixman_image_create_solid_fill(&mc);
        }
        pixman_op_t op = OpOf(s.blend);
        // With no transparency anywhere, replacing gives the same pixels as blending and need not
        // read the target. A turned picture is left out because its edges fade.
        if (s.blend == BlendMode::Alpha && p.opaque && c.a == 255 && upright) op = PIXMAN_OP_SRC;
        composite(op, image, mask, srcX, srcY, 0, 0);
        if (mask) pixman_image_unref(mask);
    }
    pixman_image_set_transform(image, nullptr);
}

// Rasterises straight into the target, one triangle after another so that later ones land on top,
// each limited to the clip's rectangles.
void Compositor::PaintTriangles(const Step& s, pixman_region32_t& clip) {
    int count = 0;
    const pixman_box32_t* rects = pixman_region32_rectangles(&clip, &count);
    auto* origin = target_.pixels + area_.y * target_.pitch + area_.x * 4;
    for (std::uint32_t t = 0; t + 2 < s.count; t += 3) {
        PixelVertex v[3] = {vertices_[s.first + t], vertices_[s.first + t + 1], vertices_[s.first + t + 2]};
        float area = (v[1].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y) -
                     (v[1].position.y - v[0].position.y) * (v[2].position.x - v[0].position.x);
        // The value is twice the triangle's area, signed by its winding. Flat triangles paint
        // nothing and would divide by zero below. Swapping two corners turns a negative area
        // positive, which the test e > 0 relies on.
        if (area == 0) continue;
        if (area < 0) {
            std::swap(v[1], v[2]);
            area = -area;
        }
        // Every value is computed from the pixel's own position (never stepped along a row), so that a
        // pixel comes out the same whichever part of the triangle is redrawn.
        // Edge i runs from vertex i+1 to i+2: E_i(x, y) = ex*y + ey*x + ec, positive inside. A pixel centre
        // exactly on an edge belongs to the triangle only on its top or left side, so that two triangles
        // sharing an edge never both draw it.
        float ex[3], ey[3], ec[3];
        bool topLeft[3];
        for (int i = 0; i < 3; ++i) {
            const Vec2& a = v[(i + 1) % 3].position;
            const Vec2& b = v[(i + 2) % 3].position;
            float dx = b.x - a.x, dy = b.y - a.y;
            ex[i] = dx;
            ey[i] = -dy;
            ec[i] = dy * a.x - dx * a.y;
            // With the winding made uniform, two triangles on either side of a shared edge run
            // along it in opposite directions, so dx and dy change sign and this holds for just
            // one of them.
            topLeft[i] = (dy == 0 && dx < 0) || dy > 0;
        }
        // Each channel is a plane over the triangle: the vertices' values weighted by the edges opposite.
        float plane[4][3];  // r g b a: per x, per y, constant
        const bool flat = SameColor(v[0].color, v[1].color) && SameColor(v[0].color, v[2].color);
        for (int c = 0; c < 4; ++c) {
            float val[3];
            for (int i = 0; i < 3; ++i) {
                const Rgba8& k = v[i].color;
                val[i] = c == 0 ? k.r : c == 1 ? k.g : c == 2 ? k.b : k.a;
            }
            // At vertex 0 its opposite edge function equals area and the other two are 0, so the
            // plane gives val[0] there; everywhere the three weights add up to 1.
            plane[c][0] = (val[0] * ey[0] + val[1] * ey[1] + val[2] * ey[2]) / area;
            plane[c][1] = (val[0] * ex[0] + val[1] * ex[1] + val[2] * ex[2]) / area;
            plane[c][2] = (val[0] * ec[0] + val[1] * ec[1] + val[2] * ec[2]) / area;
        }
        const float xs[3] = {v[0].position.x, v[1].position.x, v[2].position.x};
        const float ys[3] = {v[0].position.y, v[1].position.y, v[2].position.y};
        pixman_box32_t tb = BoxAround(xs, ys, 3);
        // Vertex colours are not premultiplied, hence the factor sa. With dst 200, src 51 and sa
        // 0.5, additive gives 225.5, stored as 226; multiply gives 200 × (0.2 × 0.5 + 0.5) = 120;
        // alpha gives 25.5 + 100 = 125.5, stored as 126.
        auto blend = [&](std::uint32_t d, const float* src, float sa) {
            const float dst[3] = {static_cast<float>((d >> 16) & 255), static_cast<float>((d >> 8) & 255),
                                  static_cast<float>(d & 255)};
            std::uint32_t out = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                float o;
                if (s.blend == BlendMode::Additive)
                    o = dst[k] + src[k] * sa;
                else if (s.blend == BlendMode::Multiply)
                    o = dst[k] * (src[k] / 255.f * sa + 1 - sa);
                else
                    o = src[k] * sa + dst[k] * (1 - sa);
                o = std::clamp(o, 0.f, 255.f);
                out |= static_cast<std::uint32_t>(o + 0.5f) << (16 - 8 * k);
            }
            return out;
        };
        const float flatColor[3] = {static_cast<float>(v[0].color.r), static_cast<float>(v[0].color.g),
                                    static_cast<float>(v[0].color.b)};
        const float flatAlpha = static_cast<float>(v[0].color.a) / 255.f;
        for (int r = 0; r < count; ++r) {
            pixman_box32_t b = Intersect(rects[r], tb);
            for (int py = b.y1; py < b.y2; ++py) {
                const float cy = static_cast<float>(py) + 0.5f;
                // The row's span from the three edges, a pixel wider each way; the exact test decides.
                float lo = static_cast<float>(b.x1), hi = static_cast<float>(b.x2);
                for (int i = 0; i < 3; ++i) {
                    // Along a row the edge function is ey × x + rest. With ey 2 and rest -20 it
                    // turns positive at x = 10: lo becomes 8.5, testing begins at pixel 8, and
                    // pixel 10, whose centre is 10.5, is the first inside. With ey 0 the whole row
                    // lies on one side.
                    float rest = ex[i] * cy + ec[i];
                    if (ey[i] > 0)
                        lo = std::max(lo, -rest / ey[i] - 1.5f);
                    else if (ey[i] < 0)
                        hi = std::min(hi, -rest / ey[i] + 1.5f);
                    else if (rest < 0)
                        hi = lo;
                }
                if (hi <= lo) continue;
                const int x1 = std::max(b.x1, static_cast<int>(lo)), x2 = std::min(b.x2, static_cast<int>(hi) + 1);
                auto* row = reinterpret_cast<std::uint32_t*>(origin + py * target_.pitch);
                for (int px = x1; px < x2; ++px) {
                    const float cx = static_cast<float>(px) + 0.5f;
                    bool inside = true;
                    for (int i = 0; i < 3 && inside; ++i) {
                        float e = ey[i] * cx + ex[i] * cy + ec[i];
                        inside = e > 0 || (e == 0 && topLeft[i]);
                    }
                    if (!inside) continue;
                    if (flat) {
                        row[px] = blend(row[px], flatColor, flatAlpha);
                        continue;
                    }
                    float src[3];
                    for (int c = 0; c < 3; ++c)
                        src[c] = std::clamp(plane[c][0] * cx + plane[c][1] * cy + plane[c][2], 0.f, 255.f);
                    float sa = std::clamp(plane[3][0] * cx + plane[3][1] * cy + plane[3][2], 0.f, 255.f) / 255.f;
                    row[px] = blend(row[px], src, sa);
                }
            }
        }
    }
}

// A turned picture, the bodies of a physics world as they tumble: sampled bilinearly in integer arithmetic
// over the pixels the turned rectangle touches only. Pixman's general path for turned pictures costs several
// times more. Text and multiplying blends go to pixman (false); tinted pictures come already tinted.
bool Compositor::PaintTurned(const Step& s, pixman_region32_t& clip, const Picture& p) {
    if (IsUpright(s.angle) || p.coverage || s.blend == BlendMode::Multiply) return false;
    const double a = static_cast<double>(s.angle) * M_PI / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    const double ox = static_cast<double>(s.x) + s.cx, oy = static_cast<double>(s.y) + s.cy;
    const double sx = p.width / static_cast<double>(s.w), sy = p.height / static_cast<double>(s.h);
    // Picture coordinates of a destination point, in 1/65536 pixel, as linear functions of the point.
    double m[2][3] = {{cs * sx, sn * sx, (-cs * ox - sn * oy + s.cx) * sx},
                      {-sn * sy, cs * sy, (sn * ox - cs * oy + s.cy) * sy}};
    if (s.flip & kFlipHorizontal)
        for (int k = 0; k < 3; ++k) m[0][k] = (k == 2 ? p.width : 0) - m[0][k];
    if (s.flip & kFlipVertical)
        for (int k = 0; k < 3; ++k) m[1][k] = (k == 2 ? p.height : 0) - m[1][k];
    std::int64_t f[2][3];
    for (int r = 0; r < 2; ++r) {
        f[r][0] = std::llround(m[r][0] * 65536.0);
        f[r][1] = std::llround(m[r][1] * 65536.0);
        // At the pixel's centre, less half a texel: the texel grid's origin for bilinear weights.
        f[r][2] = std::llround(m[r][2] * 65536.0) + (f[r][0] + f[r][1]) / 2 - 32768;
    }
    const int pw = p.width, ph = p.height;
    const auto* bits = reinterpret_cast<const std::uint32_t*>(pixman_image_get_data(p.image));
    const int stride = pixman_image_get_stride(p.image) / 4;
    auto texel = [&](int x, int y) -> std::uint32_t {
        return x < 0 || y < 0 || x >= pw || y >= ph ? 0u : bits[y * stride + x];
    };
    const std::uint32_t alpha = s.color.a;
    const bool add = s.blend == BlendMode::Additive;
    auto* origin = target_.pixels + area_.y * target_.pitch + area_.x * 4;
    int count = 0;
    const pixman_box32_t* rects = pixman_region32_rectangles(&clip, &count);
    for (int r = 0; r < count; ++r) {
        const pixman_box32_t& b = rects[r];
        for (int py = b.y1; py < b.y2; ++py) {
            // The row's span where both coordinates lie within a texel of the picture, a pixel wider each way.
            double lo = b.x1, hi = b.x2;
            for (int c = 0; c < 2; ++c) {
                double k = static_cast<double>(f[c][0]), rest = static_cast<double>(f[c][1]) * py + f[c][2];
                double limit = (c == 0 ? pw : ph) * 65536.0;
                // A quarter turn makes one coordinate constant along the row, and the division
                // below would be by zero; the row is then either wholly out or not limited by this
                // coordinate.
                if (k == 0) {
                    if (rest <= -65536.0 || rest >= limit) hi = lo;
                    continue;
                }
                double e1 = (-65536.0 - rest) / k, e2 = (limit - rest) / k;
                lo = std::max(lo, std::min(e1, e2) - 1);
                hi = std::min(hi, std::max(e1, e2) + 1);
            }
            if (hi <= lo) continue;
            const int x1 = std::max(b.x1, static_cast<int>(std::floor(lo)));
            const int x2 = std::min(b.x2, static_cast<int>(std::ceil(hi)));
            auto* row = reinterpret_cast<std::uint32_t*>(origin + py * target_.pitch);
            for (int px = x1; px < x2; ++px) {
                // Computed afresh from px and py, as in PaintTriangles, so that a partial redraw
                // matches the pixels kept around it.
                const std::int64_t u = f[0][0] * px + f[0][1] * py + f[0][2];
                const std::int64_t v = f[1][0] * px + f[1][1] * py + f[1][2];
                // The shift rounds down below zero too: u = -16384, a quarter texel before the
                // first texel's centre, gives tx -1 and wx 192, so three quarters of the weight go
                // to texel 0 and the rest to the transparent outside.
                const int tx = static_cast<int>(u >> 16), ty = static_cast<int>(v >> 16);
                if (tx < -1 || ty < -1 || tx >= pw || ty >= ph) continue;
                const std::uint32_t wx = static_cast<std::uint32_t>(u >> 8) & 255,
                                    wy = static_cast<std::uint32_t>(v >> 8) & 255;
                const std::uint32_t t00 = texel(tx, ty), t01 = texel(tx + 1, ty), t10 = texel(tx, ty + 1),
                                    t11 = texel(tx + 1, ty + 1);
                if ((t00 | t01 | t10 | t11) == 0) continue;
                // Two channels at a time: 0x00AA00GG and 0x00RR00BB halves of each texel.
                auto lerp2 = [](std::uint32_t x0, std::uint32_t x1, std::uint32_t w) {
                    // The weights add up to 256, so a channel reaches at most 255 × 256 = 65280
                    // and cannot spill into the one 16 bits up. Values 200 and 100 with w 64 give
                    // (38400 + 6400) >> 8 = 175.
                    std::uint32_t lo2 = ((x0 & 0x00FF00FF) * (256 - w) + (x1 & 0x00FF00FF) * w) >> 8 & 0x00FF00FF;
                    std::uint32_t hi2 =
                        ((x0 >> 8 & 0x00FF00FF) * (256 - w) + (x1 >> 8 & 0x00FF00FF) * w) >> 8 & 0x00FF00FF;
                    return lo2 | hi2 << 8;
                };
                std::uint32_t src = lerp2(lerp2(t00, t01, wx), lerp2(t10, t11, wx), wy);
                if (alpha != 255) {
                    // Divides by 255 with rounding but without a division: 255 × 128 + 128 is
                    // 32768, adding its upper byte 128 gives 32896, and >> 8 leaves 128. Alpha is
                    // scaled along with the colours, so src stays premultiplied.
                    std::uint32_t rb = (src & 0x00FF00FF) * alpha + 0x00800080;
                    std::uint32_t ag = (src >> 8 & 0x00FF00FF) * alpha + 0x00800080;
                    rb = (rb + (rb >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
                    ag = (ag + (ag >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
                    src = rb | ag << 8;
                }
                const std::uint32_t d = row[px];
                std::uint32_t out;
                if (add) {
                    std::uint32_t rr = std::min(255u, (d >> 16 & 255) + (src >> 16 & 255));
                    std::uint32_t gg = std::min(255u, (d >> 8 & 255) + (src >> 8 & 255));
                    std::uint32_t bb = std::min(255u, (d & 255) + (src & 255));
                    out = 0xFF000000u | rr << 16 | gg << 8 | bb;
                } else {
                    // The source is premultiplied, so its channels are at most its alpha and the
                    // sum below cannot pass 255 in any channel. With a target channel of 200, a
                    // source channel of 100 and alpha 128, keep is 127: 200 × 127 / 255 rounds to
                    // 100 and the result is 200.
                    const std::uint32_t keep = 255 - (src >> 24);
                    std::uint32_t rb = (d & 0x00FF00FF) * keep + 0x00800080;
                    std::uint32_t g = (d & 0x0000FF00) * keep + 0x00008000;
                    rb = (rb + (rb >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
                    g = (g + (g >> 8 & 0x0000FF00)) >> 8 & 0x0000FF00;
                    out = 0xFF000000u | ((rb | g) + (src & 0x00FFFFFF));
                }
                row[px] = out;
            }
        }
    }
    return true;
}

}  // namespace lumeko
