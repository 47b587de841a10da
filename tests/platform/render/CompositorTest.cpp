// The compositor redraws only what changed: a frame drawn over the one before must hold the very pixels of
// the same frame drawn afresh, whatever changed between the two; and an unchanged frame redraws nothing.
// Also the game area's rule on displays of every shape.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Compositor.h"
#include "platform/render/Screen.h"

namespace lumeko::test {
namespace {

constexpr int kW = 120, kH = 160;

// A picture with soft alpha and colour across it, so that filtering and blending both show.
std::unique_ptr<Picture> Gradient(int w, int h, std::uint8_t red) {
    Bitmap s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* px = s.Row(y) + x;
            std::uint32_t a = static_cast<std::uint32_t>(80 + 175 * x / std::max(1, w - 1));
            *px = a << 24 | std::uint32_t{red} << 16 | static_cast<std::uint32_t>(255 * y / std::max(1, h - 1)) << 8 |
                  0x40;
        }
    return Picture::FromBitmap(std::move(s));
}

struct Scene {
    std::unique_ptr<Picture> a = Gradient(32, 24, 250), b = Gradient(32, 24, 20), sky = Gradient(kW, kH, 90);
};
using Frame = std::function<void(Compositor&, const Scene&)>;

// The frame every case starts from: a sky, two overlapping pictures, a turned one, a fill, triangles, a clip.
void Base(Compositor& c, const Scene& s, float moveX = 0, double turn = 30, Rgba8 tint = {255, 255, 255, 255},
          bool swap = false, int clipW = 50, std::uint8_t fillAlpha = 120, float triangleX = 0,
          bool secondPicture = true) {
    c.Clear({10, 20, 40, 255});
    c.DrawPicture(*s.sky, {0, 0, kW, kH}, {255, 255, 255, 255}, BlendMode::Alpha, false);
    const Picture& first = swap ? *s.b : *s.a;
    const Picture& second = swap ? *s.a : *s.b;
    c.DrawPicture(first, {10 + moveX, 10, 40, 30}, tint, BlendMode::Alpha, false);
    if (secondPicture) c.DrawPicture(second, {30, 20, 32, 24}, {255, 255, 255, 255}, BlendMode::Alpha, false);
    c.DrawPicture(*s.a, {50, 60, 48, 36}, {255, 255, 255, 200}, BlendMode::Alpha, false, turn, nullptr,
                  kFlipHorizontal);
    c.DrawPicture(*s.b, {20, 90, 30, 30}, {255, 200, 120, 255}, BlendMode::Additive, false, turn * 2);
    c.Fill({5, 100, 60, 20}, {200, 30, 30, fillAlpha});
    PixelVertex v[3] = {{{70 + triangleX, 110}, {255, 0, 0, 255}, {0, 0}},
                        {{110 + triangleX, 150}, {0, 255, 0, 200}, {0, 0}},
                        {{60 + triangleX, 155}, {0, 0, 255, 120}, {0, 0}}};
    const int idx[3] = {0, 1, 2};
    c.Triangles(v, 3, idx, 3, BlendMode::Alpha);
    PixelRect clip{10, 120, clipW, 30};
    c.SetClip(&clip);
    c.DrawPicture(*s.a, {0, 115, 90, 40}, {255, 255, 255, 255}, BlendMode::Alpha, true);
    c.SetClip(nullptr);
}

struct Canvas {
    Bitmap surface{kW + 40, kH};
    Compositor compositor;
    const Compositor::Stats& Draw(const Scene& s, const Frame& f) {
        compositor.Begin({reinterpret_cast<std::uint8_t*>(surface.data()), surface.width(), surface.height(),
                          surface.width() * 4, this},
                         {20, 0, kW, kH});
        f(compositor, s);
        compositor.End();
        return compositor.lastFrame();
    }
};

int DifferingPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += (a.Row(y)[x] & 0xFFFFFF) != (b.Row(y)[x] & 0xFFFFFF);
    return n;
}

TEST(CompositorTest, AFrameDrawnOverTheLastHoldsThePixelsOfTheSameFrameDrawnAfresh) {
    struct Case {
        const char* what;
        Frame next;
    };
    const Case cases[] = {
        {"a picture moved", [](Compositor& c, const Scene& s) { Base(c, s, 7.5f); }},
        {"a turned picture turned further", [](Compositor& c, const Scene& s) { Base(c, s, 0, 41); }},
        {"a tint changed",
         [](Compositor& c, const Scene& s) {
             Base(c, s, 0, 30, {120, 255, 255, 180});
         }},
        {"two overlapping pictures swapped",
         [](Compositor& c, const Scene& s) {
             Base(c, s, 0, 30, {255, 255, 255, 255}, true);
         }},
        {"a clip widened",
         [](Compositor& c, const Scene& s) {
             Base(c, s, 0, 30, {255, 255, 255, 255}, false, 80);
         }},
        {"a fill faded",
         [](Compositor& c, const Scene& s) {
             Base(c, s, 0, 30, {255, 255, 255, 255}, false, 50, 40);
         }},
        {"triangles moved",
         [](Compositor& c, const Scene& s) {
             Base(c, s, 0, 30, {255, 255, 255, 255}, false, 50, 120, -9.25f);
         }},
        {"a picture removed from under others",
         [](Compositor& c, const Scene& s) {
             Base(c, s, 0, 30, {255, 255, 255, 255}, false, 50, 120, 0, false);
         }},
        {"a step added on top",
         [](Compositor& c, const Scene& s) {
             Base(c, s);
             c.DrawPicture(*s.b, {70, 5, 40, 40}, {255, 255, 255, 255}, BlendMode::Multiply, false);
         }},
        {"the background changed colour",
         [](Compositor& c, const Scene& s) {
             c.Clear({200, 200, 200, 255});
             c.DrawPicture(*s.a, {10, 10, 40, 30}, {255, 255, 255, 255}, BlendMode::Alpha, false);
         }},
    };
    Scene scene;
    for (const Case& k : cases) {
        Canvas incremental, fresh;
        incremental.Draw(scene, [](Compositor& c, const Scene& s) { Base(c, s); });
        const auto& stats = incremental.Draw(scene, k.next);
        EXPECT_FALSE(stats.full) << k.what;
        fresh.Draw(scene, k.next);
        EXPECT_EQ(DifferingPixels(incremental.surface, fresh.surface), 0) << k.what;
    }
}

TEST(CompositorTest, OnlyWhatChangedIsRedrawn) {
    Scene scene;
    Canvas canvas;
    Frame base = [](Compositor& c, const Scene& s) { Base(c, s); };
    EXPECT_TRUE(canvas.Draw(scene, base).full);
    EXPECT_EQ(canvas.Draw(scene, base).repainted, 0) << "an unchanged frame redraws nothing";
    // The moved picture's old and new rectangles, 40 x 30 each, overlapping: at most their union.
    std::int64_t moved = canvas.Draw(scene, [](Compositor& c, const Scene& s) { Base(c, s, 7.5f); }).repainted;
    EXPECT_GT(moved, 0);
    EXPECT_LE(moved, 48 * 30);
    // A picture replaced by another of the same size at the same place is a change (another id).
    auto again = Gradient(32, 24, 250);
    std::int64_t replaced =
        canvas
            .Draw(scene,
                  [&](Compositor& c, const Scene& s) {
                      Base(c, s, 7.5f);
                      c.DrawPicture(*again, {0, 0, 32, 24}, {255, 255, 255, 255}, BlendMode::Alpha, false);
                  })
            .repainted;
    EXPECT_EQ(replaced, 32 * 24);
    canvas.compositor.Invalidate();
    EXPECT_TRUE(canvas.Draw(scene, base).full);
}

// A picture drawn before its pixels exist (a rasterisation under way) is painted with the pixels it has
// when the frame ends; one that never gets any (the rasterisation failed) paints nothing.
TEST(CompositorTest, APicturesPixelsMayComeAfterItIsDrawnOrNever) {
    Scene scene;
    Canvas late, early, never, without;
    auto reserved = Picture::Reserve(32, 24);
    auto failed = Picture::Reserve(32, 24);
    ASSERT_TRUE(reserved && failed);
    const auto withPicture = [](const Picture& p) {
        return Frame([&p](Compositor& c, const Scene& s) {
            Base(c, s);
            c.DrawPicture(p, {15, 12, 64, 48}, {255, 200, 255, 255}, BlendMode::Alpha, false, 15);
        });
    };
    late.compositor.Begin({reinterpret_cast<std::uint8_t*>(late.surface.data()), late.surface.width(),
                           late.surface.height(), late.surface.width() * 4, &late},
                          {20, 0, kW, kH});
    withPicture (*reserved)(late.compositor, scene);
    Bitmap pixels(32, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) pixels.Row(y)[x] = 0xC0u << 24 | static_cast<std::uint32_t>(x * 8) << 16 | 0x3070;
    Bitmap copy = pixels;
    ASSERT_TRUE(reserved->SetPixels(Picture::Premultiply(std::move(pixels))));
    late.compositor.End();
    early.Draw(scene, withPicture(*Picture::FromBitmap(std::move(copy))));
    EXPECT_EQ(DifferingPixels(late.surface, early.surface), 0);

    never.Draw(scene, withPicture(*failed));
    without.Draw(scene, [](Compositor& c, const Scene& s) { Base(c, s); });
    EXPECT_EQ(DifferingPixels(never.surface, without.surface), 0);
}

TEST(ScreenTest, TheGameAreaIsPortraitBetweenTallAndSquarishPhoneShapes) {
    struct Case {
        int w, h;
        ScreenRect want;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},        // 9:16, the reference phone
        {1080, 2400, {0, 0, 1080, 2400}},    // 9:20, a tall phone
        {1536, 2048, {0, 0, 1536, 2048}},    // 3:4, a tablet: the widest shape, whole
        {1080, 2520, {0, 0, 1080, 2520}},    // 9:21, the tallest shape, whole
        {1200, 800, {300, 0, 600, 800}},     // a landscape window: pillars either side
        {800, 800, {100, 0, 600, 800}},      // square
        {1080, 3000, {0, 240, 1080, 2520}},  // taller than any phone: bars above and below
        {1, 1, {0, 0, 1, 1}},
        {0, -5, {0, 0, 1, 1}},  // no size at all is taken as one pixel
    };
    for (const Case& c : cases) {
        ScreenRect got = Screen::GameAreaFor(c.w, c.h);
        EXPECT_EQ(got, c.want) << c.w << "x" << c.h << " gave " << got.x << "," << got.y << " " << got.width << "x"
                               << got.height;
    }
}

}  // namespace
}  // namespace lumeko::test
