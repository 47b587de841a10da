// World rendering: camera conversions, sorting, visibility callbacks, the picture cache, and one whole
// headless frame compared with a stored image.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/render/ScreenFixture.h"

namespace lumeko::test {
namespace {

// A flat square picture, 100 SVG pixels: one world unit at the default 100 pixels a unit.
Sprite Square(const char* fill) {
    std::string error;
    // The fill goes into the sprite's name as well as into its picture, so squares of two colours
    // differ in both.
    auto s = Sprite::FromSvg(
        std::string("square ") + fill,
        std::string(
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill=")") +
            fill + "\"/></svg>",
        error);
    // A plain EXPECT, since a gtest ASSERT can't return from a function that gives back a value.
    // After a failure the caller goes on with an empty Sprite.
    EXPECT_TRUE(s) << error;
    return s ? *s : Sprite();
}

// Reads back the whole display for one pixel, so it shows the last frame drawn: run Frames() after
// changing the scene and before calling it. A failed read fails the test and gives a default
// pixel.
Rgba8 PixelAt(RenderSystem& render, int x, int y) {
    std::string error;
    Bitmap shot = render.display().ReadPixels(error);
    EXPECT_TRUE(shot) << error;
    if (!shot) return {};
    return shot.At(x, y);
}

// Counts the visibility callbacks of its own object. It has to sit on the same GameObject as the
// SpriteRenderer whose visibility is tested.
class Watcher : public Component {
public:
    int visibleCalls = 0;

protected:
    void OnBecameVisible() override { ++visibleCalls; }
};

class RenderTest : public ScreenFixture {
protected:
    // At 200 by 400 pixels, MakeCamera's default size of 5 gives 400 / (2 * 5) = 40 pixels a unit
    // and puts the world's origin at pixel (100, 200). The pixel positions in the tests below rest
    // on these numbers. The fixture is built anew for each test, so Watcher is added to the global
    // registry repeatedly.
    RenderTest() : ScreenFixture(200, 400) { TypeRegistry::Global().Add<Watcher>("Watcher"); }
    Camera& MakeCamera(float size = 5) {
        GameObject& g = GameObject::Create("Main Camera");
        g.SetTag("MainCamera");
        // Ten units in front of the plane z = 0, where the tests put their objects; this is the
        // depth of 10 in the conversion cases.
        g.transform().SetLocalPosition({0, 0, -10});
        Camera& c = g.AddComponent<Camera>();
        c.orthographicSize = size;
        // Black, so a colour channel of 0 at a pixel can mean that nothing was drawn there.
        c.backgroundColor = Color::Black();
        return c;
    }
};

TEST_F(RenderTest, CameraMapsWorldAndScreenBothWays) {
    Camera& cam = MakeCamera(5);  // 400 pixels high: 40 pixels a unit
    cam.transform().SetLocalPosition({2, 1, -10});
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // Screen points have y upwards, and z is the distance from the camera. For the world's origin:
    // x = 100 + (0 - 2) * 40 = 20, y = 200 + (0 - 1) * 40 = 160, z = 0 - (-10) = 10. The third
    // case is the top right corner of the view, with z = 3 giving a depth of 13.
    const Case cases[] = {{{2, 1, 0}, {100, 200, 10}}, {{0, 0, 0}, {20, 160, 10}}, {{4.5f, 6, 3}, {200, 400, 13}}};
    for (const Case& c : cases) {
        EXPECT_EQ(cam.WorldToScreenPoint(c.world), c.screen);
        EXPECT_EQ(cam.ScreenToWorldPoint(c.screen), c.world);
    }
    // Half the height is 5 and half the width 5 * 200 / 400 = 2.5, both around the camera at (2,
    // 1): x from -0.5 to 4.5, y from -4 to 6.
    Bounds view = cam.ViewBounds();
    EXPECT_EQ(view.min, (Vec2{-0.5f, -4}));
    EXPECT_EQ(view.max, (Vec2{4.5f, 6}));
    EXPECT_EQ(Camera::main(), &cam);
}

// A level camera keeps its designed width in view on every phone shape: a narrower screen shows more
// height, a wider one more width.
TEST_F(RenderTest, ACameraWithAFitWidthNeverShowsLessThanIt) {
    Camera& camera = MakeCamera(20);
    camera.fitWidth = 22.5f;
    struct Case {
        int w, h;
        float wantHalfHeight;
    };
    // The half height is the larger of the camera's 20 and what the fit width needs, 11.25 * h /
    // w. For 1080x2400 that is 25 and wins; for 1536x2048 it is 15, so 20 stays. At 540x960 both
    // are exactly 20.
    const Case cases[] = {{540, 960, 20}, {1080, 2400, 25}, {1080, 2520, 26.25f}, {1536, 2048, 20}, {600, 800, 20}};
    for (const Case& c : cases) {
        // Only the static screen size changes: the display keeps its 200 by 400 pixels, and no
        // frame is drawn while the two differ.
        Screen::SetSize(c.w, c.h);
        Bounds view = camera.ViewBounds();
        EXPECT_NEAR(camera.viewSize(), c.wantHalfHeight, 1e-3f) << c.w << "x" << c.h;
        EXPECT_GE(view.size().x, 22.5f - 1e-3f) << c.w << "x" << c.h;
        // For 1080x2400 this is 2400 / 50 = 48 pixels a unit, the same as 1080 / 22.5 across the
        // width.
        EXPECT_NEAR(camera.pixelsPerUnit(), c.h / (2 * c.wantHalfHeight), 1e-3f) << c.w << "x" << c.h;
        // The world's edge at the screen's edge: x = 11.25 lands on the right edge when the width decides.
        if (c.wantHalfHeight > 20) {
            EXPECT_NEAR(camera.WorldToScreenPoint({11.25f, 0, 0}).x, c.w, 0.05f);
        }
    }
    // The size is static and outlives this test's camera, so it is put back to what the fixture
    // was built with.
    Screen::SetSize(200, 400);
}

TEST_F(RenderTest, LayersThenOrderThenHierarchyDecideWhatIsOnTop) {
    MakeCamera();
    struct Case {
        const char* layer;
        int order;
    };
    // Later entries are later in the hierarchy. The expected winner is drawn last.
    auto draw = [&](std::vector<std::pair<Case, const char*>> squares) {
        for (auto& [c, fill] : squares) {
            // The fill serves as the object's name too, which is how the clean-up below finds it.
            // The squares of one call therefore need different fills.
            GameObject& g = GameObject::Create(fill);
            auto& sr = g.AddComponent<SpriteRenderer>();
            sr.sprite = Square(fill);
            sr.sortingLayerName = c.layer;
            sr.sortingOrder = c.order;
        }
        Frames();
        // The squares all lie on the origin, so the centre pixel has the colour of whichever was
        // drawn last.
        Rgba8 p = PixelAt(*render, 100, 200);
        for (auto& [c, fill] : squares) GameObject::Destroy(GameObject::Find(fill));
        // A frame after Destroy lets the removal take effect before the next call, which creates
        // objects of the same names at the same place.
        Frames();
        return p;
    };
    // Order 9 and the later place in the hierarchy both speak for green, so red can win by its
    // layer alone.
    Rgba8 p = draw({{{"Foreground", 0}, "#FF0000"}, {{"Default", 9}, "#00FF00"}});
    EXPECT_EQ(p.r, 255) << "a later layer wins over a higher order";
    // Same layer: the higher order wins although its object was created first.
    p = draw({{{"Default", 2}, "#FF0000"}, {{"Default", 1}, "#00FF00"}});
    EXPECT_EQ(p.r, 255);
    p = draw({{{"Default", 0}, "#FF0000"}, {{"Default", 0}, "#00FF00"}});
    EXPECT_EQ(p.g, 255) << "equal: the later object";
}

TEST_F(RenderTest, AnUnknownSortingLayerIsLoggedOnceWithItsObjectAndTheMeantName) {
    MakeCamera();
    GameObject& world = GameObject::Create("World");
    // A child of World, so that the expected message can show the object's path and not just its
    // name.
    GameObject& ball = GameObject::Create("Ball", &world);
    auto& sr = ball.AddComponent<SpriteRenderer>();
    sr.sprite = Square("#FF0000");
    sr.sortingLayerName = "Foregound";
    // Capture begins once the scene is built, so the lines counted are those of the three frames.
    // Three, because a message repeated every frame would then give three lines.
    Log::StartCapture();
    Frames(3);
    auto lines = Log::Captured();
    Log::StopCapture();
    // ASSERT, since lines[0] below must not be read from an empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("World/Ball: no sorting layer \"Foregound\" (did you mean \"Foreground\"?): drawn as "
                            "\"Default\""),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(PixelAt(*render, 100, 200).r, 255) << "and it is drawn";
}

TEST_F(RenderTest, BecomingVisibleIsReportedEachTimeItHappens) {
    MakeCamera();
    GameObject& g = GameObject::Create("Thing");
    auto& sr = g.AddComponent<SpriteRenderer>();
    sr.sprite = Square("#FFFFFF");
    auto& watcher = g.AddComponent<Watcher>();
    Frames();
    EXPECT_EQ(watcher.visibleCalls, 1);
    EXPECT_TRUE(sr.isVisible());
    Frames(3);
    EXPECT_EQ(watcher.visibleCalls, 1) << "staying visible is no news";
    // The view reaches from x = -2.5 to 2.5 and the square is one unit wide, so at x = 50 it is
    // well outside.
    g.transform().SetPosition({50, 0, 0});
    Frames();
    EXPECT_FALSE(sr.isVisible());
    g.transform().SetPosition({0, 0, 0});
    Frames();
    EXPECT_EQ(watcher.visibleCalls, 2);
    sr.SetEnabled(false);
    // A frame has to pass while the renderer is off, so that the hidden state is seen before it
    // comes back. The same goes for the inactive object below.
    Frames();
    sr.SetEnabled(true);
    Frames();
    EXPECT_EQ(watcher.visibleCalls, 3);
    g.SetActive(false);
    Frames();
    g.SetActive(true);
    Frames();
    EXPECT_EQ(watcher.visibleCalls, 4);
}

TEST_F(RenderTest, ASpriteScaledEveryFrameIsNotRasterisedEveryFrame) {
    MakeCamera();
    GameObject& g = GameObject::Create("Pulse");
    g.AddComponent<SpriteRenderer>().sprite = Square("#FFFFFF");
    for (int i = 0; i < 120; ++i) {
        // Grows from 1 to just under 1.5, so the 40 pixel square passes through sizes up to about
        // 60, a slightly different one in each frame.
        float s = 1 + 0.5f * static_cast<float>(i) / 120;
        g.transform().SetLocalScale({s, s, 1});
        Frames();
    }
    // 40 to 60 pixels: about five 1/8-octave steps after the first few exact sizes.
    EXPECT_LE(render->textures().rasterisations(), 12u);
    // The lower bound keeps the saving honest: one picture stretched to every size would pass the
    // upper bound alone.
    EXPECT_GE(render->textures().rasterisations(), 5u);

    // A picture that keeps pulsing (a key waiting to be taken) stays on the steps: five more seconds of a
    // pulse between 40 and 60 pixels need no new picture, though every second shows new exact sizes.
    std::uint64_t before = render->textures().rasterisations();
    for (int i = 0; i < 300; ++i) {
        // Swings between 1 and 1.5, the range already covered above, with a period of about 30
        // frames.
        float s = 1.25f + 0.25f * std::sin(static_cast<float>(i) * 0.21f);
        g.transform().SetLocalScale({s, s, 1});
        Frames();
    }
    // The counter runs on over the cache's life, hence the difference from before. One new picture
    // is allowed for.
    EXPECT_LE(render->textures().rasterisations() - before, 1u);
}

// A sliced panel that pops (its scale animated, as a button that calls for a press) is composed at a few
// steps of its scale, not at every size it passes through.
TEST_F(RenderTest, ASlicedPanelScaledEveryFrameIsNotComposedEveryFrame) {
    std::string error;
    auto panel = Sprite::FromSvg(
        "panel",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60" data-slice="20"><rect width="60" height="60" rx="20" fill="#FFEEDD"/></svg>)",
        error);
    ASSERT_TRUE(panel) << error;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& g = GameObject::Create("Panel", &canvas);
    // The rectangle's own size stays 150 by 80; only the scale below moves, taking the width from
    // 138 to 162.
    g.AddComponent<RectTransform>().SetSizeDelta({150, 80});
    auto& image = g.AddComponent<Image>();
    image.sprite = *panel;
    image.imageType = ImageType::Sliced;
    for (int i = 0; i < 300; ++i) {
        float s = 1 + 0.08f * std::sin(static_cast<float>(i) * 0.3f);
        g.transform().SetLocalScale({s, s, 1});
        Frames();
    }
    // Between 0.92 and 1.08: three or four steps of an eighth of an octave, after the first exact sizes.
    EXPECT_LE(render->textures().rasterisations(), 10u);
}

TEST_F(RenderTest, MeshTrianglesWithBadIndicesAreSkippedNotFatal) {
    MakeCamera();
    GameObject& g = GameObject::Create("Mesh");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // There are four vertices, so 9 is out of range. The valid triangle comes first and must still
    // be drawn.
    mesh->triangles = {0, 1, 2, 0, 2, 9};  // the second names a vertex that is not there
    g.AddComponent<MeshFilter>().mesh = mesh;
    g.AddComponent<MeshRenderer>().SetColor({0, 0, 1, 1});
    Frames();
    // x = (130 - 100) / 40 = 0.75, half a unit off the centre line: in the right-hand triangle.
    // Pixel 70 mirrors it to x = -0.75, in the left-hand one, where the black background has to
    // show.
    EXPECT_EQ(PixelAt(*render, 130, 180).b, 255) << "inside the good triangle";
    EXPECT_EQ(PixelAt(*render, 70, 180).b, 0) << "inside the skipped one";
}

TEST_F(RenderTest, SeededParticlesRepeat) {
    auto run = [](std::uint64_t seed) {
        // Each run has an engine of its own, so the particles depend on the seed passed in and not
        // on random numbers used by an earlier run.
        Engine e(Engine::Options{{}, seed});
        GameObject& g = GameObject::Create("Sparks");
        auto& ps = g.AddComponent<ParticleSystem>();
        // With automatic play off, the five particles of Emit are what the bounds measure.
        ps.playOnAwake = false;
        ps.startSpeed = {1, 3};
        ps.Emit(5);
        for (int i = 0; i < 10; ++i) e.Frame(1.0 / 60.0);
        // Returned by value: the particle system goes away with the engine at the end of the
        // lambda.
        return ps.bounds().max;
    };
    EXPECT_EQ(run(7), run(7));
    // Without this check, a generator that ignored the seed would pass the one above.
    EXPECT_NE(run(7), run(8));
}

// One whole frame of a small scene (sprites, a mesh, particles, a sliced panel, text with a line break)
// against a stored picture. After a deliberate change of the drawing, refresh it with
// LUMEKO_UPDATE_GOLDEN=1 and look at the new picture before keeping it.
TEST_F(RenderTest, AHeadlessFrameMatchesTheStoredPicture) {
    // Assigning the new engine directly would build it while the old one still lived. From here
    // until they are set again below, input, render and ui point into the destroyed engine and
    // must not be used.
    engine = nullptr;
    // The fixed seed 3 makes the particles, and so the picture, the same in each run; the two
    // content folders supply the sprites the scene names.
    engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR, 3, LUMEKO_DEVCONTENT_DIR});
    std::string error;
    // The same order as in the fixture: input, renderer, then the UI system, which needs the
    // renderer's pointer.
    input = &engine->AddSubsystem(std::make_unique<InputSystem>());
    render = &engine->AddSubsystem(std::make_unique<RenderSystem>(HeadlessDisplay::Create(200, 400, error)));
    ui = &engine->AddSubsystem(std::make_unique<UiSystem>(render));
    Load(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 2, "backgroundColor": "#27305E"}]},
      {"name": "Hills", "position": [0, -1.6], "scale": 0.4,
       "components": [{"type": "SpriteRenderer", "sprite": "DemoHills", "sortingLayerName": "Background"}]},
      {"name": "Lumeko", "position": [-0.4, 0.2], "rotation": 10, "scale": 0.6,
       "components": [{"type": "SpriteRenderer", "sprite": "DemoLumeko", "flipX": true}]},
      {"name": "Ramp", "position": [0.9, 0.1], "components": [
        {"type": "MeshFilter", "mesh": {"vertices": [[0, 0], [0, 0.8], [-0.9, 0], [-0.08, 0.08], [-0.08, 0.63], [-0.73, 0.08]],
          "triangles": [0, 1, 4, 0, 4, 3, 0, 3, 5, 0, 5, 2, 5, 4, 2, 1, 2, 4],
          "colors": ["#FFD166", "#FFD166", "#FFD166", "#FF9F5A", "#FF9F5A", "#FF9F5A"]}},
        {"type": "MeshRenderer"}]},
      {"name": "Sparks", "position": [0.5, 1.2], "components": [{"type": "ParticleSystem", "material": "Additive",
        "playOnAwake": false, "burstCount": 0, "startSpeed": [0.2, 0.6], "startSize": [0.1, 0.2], "rateOverTime": 0}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-16, 110], "anchoredPosition": [0, 8]},
          {"type": "Image", "sprite": "DemoPanel", "imageType": "Sliced"}],
         "children": [{"name": "Label", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-16, -16]},
           {"type": "Text", "text": "Two lines\nof text \u2605", "fontSize": 20, "alignment": "MiddleCenter", "color": "#2A2D43"}]}]}]}
    ]})");
    // The scene switches off the system's own emission (no play on awake, burst 0, rate 0), so
    // these twelve are its particles. The ten fixed steps after it let them spread.
    At("Sparks").GetComponent<ParticleSystem>()->Emit(12);
    Frames(10);

    std::string golden = LUMEKO_TEST_DIR "/platform/render/golden/small_scene.png";
    std::string actual = LUMEKO_BINARY_DIR "/small_scene.actual.png";
    // Saved before comparing, so the actual picture is there to look at when the test fails.
    ASSERT_TRUE(render->display().SavePng(actual, error)) << error;
    // The copy comes before the stored picture is loaded, so a refreshing run compares the frame
    // with itself. Any value other than 1 leaves the stored file alone.
    if (const char* update = std::getenv("LUMEKO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);

    SDL_Surface* want = IMG_Load(golden.c_str());
    ASSERT_TRUE(want) << "no stored picture " << golden << " (run once with LUMEKO_UPDATE_GOLDEN=1)";
    Bitmap got = render->display().ReadPixels(error);
    ASSERT_TRUE(got) << error;
    // RGB24 puts the bytes in the order r, g, b whatever format the file was loaded in, as the
    // comparison below expects. Alpha is not compared.
    SDL_Surface* wantRgb = SDL_ConvertSurfaceFormat(want, SDL_PIXELFORMAT_RGB24, 0);
    // The loop takes its limits from got but also indexes the stored picture with them, so the
    // sizes must agree first.
    ASSERT_EQ(wantRgb->w, got.width());
    ASSERT_EQ(wantRgb->h, got.height());
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const Rgba8 a = got.At(x, y);
            // Rows are pitch bytes apart, which may be more than width * 3 because of padding.
            // Pixel (10, 2) starts at 2 * pitch + 30.
            const Uint8* b = static_cast<const Uint8*>(wantRgb->pixels) + y * wantRgb->pitch + x * 3;
            if (a.r != b[0] || a.g != b[1] || a.b != b[2]) {
                // The scan goes row by row, so the position kept is the leftmost difference in the
                // topmost differing row.
                if (differing++ == 0) firstX = x, firstY = y;
            }
        }
    EXPECT_EQ(differing, 0) << "pixels differ from " << golden << ", first at (" << firstX << ", " << firstY
                            << "); this frame is in " << actual;
    SDL_FreeSurface(wantRgb);
    SDL_FreeSurface(want);
}

}  // namespace
}  // namespace lumeko::test
