// Contact flashes and particles on hard hits, drop shadows, camera-fitting frames and the key's scale.
#include <cmath>

#include "objects/Border.h"
#include "objects/CollideEffect.h"
#include "objects/KeyScaleControl.h"
#include "objects/ParticleController.h"
#include "objects/Shadow.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/objects/ObjectsFixture.h"

namespace lumeko::test {
namespace {

// Builds small worlds for the hit effects, shadows, fitted frames and key scale, runs frames or
// physics steps, then reads the resulting components back. The hit tests start from a Hitter and
// either hand it a made-up contact through Touch or let two moving bodies collide. Flashes are
// then found among the world's roots by their name. Tests that loop over cases with side effects
// replace the engine for each one, so pointers into the earlier world must not be kept.
class EffectsTest : public ObjectsTest {
protected:
    // A body that flashes and sparks on hard hits; the flash template is an object far off screen.
    struct Hitter {
        // Both pointers refer to things in the engine's world and own nothing, so a Hitter is
        // stale once the engine is reset.
        GameObject* object;
        ParticleSystem* particles;
    };
    // Call this once per engine: a second call adds another "Flash" template, which Flashes()
    // would count as a flash. The short run at the end gives the new components their first frame
    // before a contact arrives.
    Hitter MakeHitter() {
        GameObject& flash = MakeObject("Flash", {100, 100});
        GameObject& g = MakeBall("Hitter", {0, 0});
        g.AddComponent<CollideEffect>().light = &flash;
        auto& particles = g.AddComponent<ParticleSystem>();
        // Off, so that isPlaying() turns true only when a hit has started the particles.
        particles.playOnAwake = false;
        g.AddComponent<ParticleController>();
        Run(0.02f);
        return {&g, &particles};
    }
    // Counts copies by name among the root objects, leaving out those already marked for
    // destruction. The template itself matches too, hence the minus one: the template and one copy
    // give 2 - 1 = 1. Without a template the result would be -1.
    int Flashes() const {
        int n = 0;
        for (const auto& root : engine->roots())
            if (root->name() == "Flash" && !root->destroyRequested()) ++n;
        return n - 1;  // the template
    }
    // Only the outer width and height matter to the tests, because they set the sprite's size: 100
    // pixels make one world unit. If the SVG fails to load, the test is marked failed and goes on
    // with an empty sprite instead of dereferencing nothing.
    static Sprite Picture(const char* name, int w, int h) {
        std::string error;
        auto s = Sprite::FromSvg(name,
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                                     "\" height=\"" + std::to_string(h) + "\"><rect width=\"10\" height=\"10\"/></svg>",
                                 error);
        EXPECT_TRUE(s) << error;
        return s ? *s : Sprite();
    }
};

TEST_F(EffectsTest, AHitFlashesAboveTenAgainstABodyAndTwentyAgainstSceneryAndSparksAboveTwenty) {
    // The limits are strict and apply to the length of the relative velocity, not to one
    // component: (-6, 8) has length exactly 10 and does not flash, while (6, 8.1) has about 10.08
    // and does.
    const struct {
        Vec2 relative;
        bool otherHasBody;
        bool flash, particles;
    } rows[] = {
        {{10, 0}, true, false, false},  {{10.1f, 0}, true, true, false}, {{0, -20}, true, true, false},
        {{20.1f, 0}, true, true, true}, {{-6, 8}, true, false, false},   {{6, 8.1f}, true, true, false},
        {{15, 0}, false, false, false}, {{20, 0}, false, false, false},  {{20.1f, 0}, false, true, true},
        {{0, 25}, false, true, true},   {{12, 0}, true, true, false},
    };
    for (const auto& row : rows) {
        // Destroys the old engine first; the assignment alone would construct the new one while
        // the old still lived.
        engine.reset();
        engine = std::make_unique<Engine>();
        Hitter h = MakeHitter();
        GameObject& other = row.otherHasBody ? MakeBall("Other", {5, 0}) : MakeWall("Wall", {5, 0}, {1, 4});
        Touch(*h.object, Hit(other, row.relative, {0.5f, 0}, {-1, 0}));
        const std::string what = std::to_string(row.relative.Magnitude()) + (row.otherHasBody ? " body" : " scenery");
        // No frame runs after Touch, so the flash has to be created while the contact is being
        // handled.
        EXPECT_EQ(Flashes(), row.flash ? 1 : 0) << what;
        EXPECT_EQ(h.particles->isPlaying(), row.particles) << what;
    }
}

TEST_F(EffectsTest, TwoBodiesMeetingAtSixEachFlashButDoNotSpark) {
    Hitter h = MakeHitter();
    h.object->transform().SetPosition({-2, 0, 0});
    h.object->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
    GameObject& other = MakeBall("Other", {2, 0});
    other.GetComponent<Rigidbody2D>()->SetVelocity({-6, 0});
    int flashes = 0;
    // A flash is short-lived and may be gone when the loop ends, so the highest count seen after
    // any step is kept.
    for (int i = 0; i < 30; ++i) {
        Steps(*engine, 1);
        flashes = std::max(flashes, Flashes());
    }
    EXPECT_EQ(flashes, 1) << "relative speed 12, above 10";
    EXPECT_FALSE(h.particles->isPlaying()) << "but not above 20";
}

TEST_F(EffectsTest, AFlashSitsAtTheContactTurnedToItsNormalAndLivesATenth) {
    Hitter h = MakeHitter();
    GameObject& wall = MakeWall("Wall", {5, 0}, {1, 4});
    Touch(*h.object, Hit(wall, {30, 0}, {2, 3}, {-1, 0}));
    GameObject* flash = nullptr;
    // The template shares the name but stands at x = 100; the copy is the one with x below 50.
    for (const auto& root : engine->roots())
        if (root->name() == "Flash" && root->transform().position().x < 50) flash = root.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->transform().position(), Vec3(2, 3, 0));
    // Up (0, 1) turned onto (-1, 0): a quarter turn anticlockwise.
    const Vec3 up = flash->transform().up();
    EXPECT_NEAR(up.x, -1, 1e-5f);
    EXPECT_NEAR(up.y, 0, 1e-5f);
    // Ref turns false once its object is destroyed, where the raw pointer would dangle. The checks
    // at 0.08 s and 0.12 s put the end of the flash between them.
    Ref<GameObject> alive = flash;
    Run(0.08f);
    EXPECT_TRUE(alive);
    Run(0.04f);
    EXPECT_FALSE(alive);
}

TEST_F(EffectsTest, AFlashIsSilentWithSoundEffectsOff) {
    for (bool sfx : {true, false}) {
        engine.reset();
        engine = std::make_unique<Engine>();
        // Set before the light exists, so that its first frame already finds the setting.
        PlayerStatus::Instance().SetSfx(sfx);
        GameObject& g = MakeObject("Flash", {0, 0});
        auto& light = g.AddComponent<CollisionLight>();
        light.audioSource = &Source(g);
        Run(0.02f);
        EXPECT_EQ(light.audioSource->mute, !sfx);
    }
}

TEST_F(EffectsTest, AShadowIsDrawnJustBehindItsSpriteAtTheOffsetAndFollowsItsPictureAndSize) {
    GameObject& g = MakeObject("Crate", {4, 2});
    g.transform().SetLocalScale({2, 2, 1});
    auto& main = g.AddComponent<SpriteRenderer>();
    main.sprite = Picture("A", 100, 100);
    main.sortingLayerName = "Foreground";
    main.sortingOrder = 5;
    auto& shadow = g.AddComponent<Shadow>();
    shadow.offset = {0.25f, -0.5f};
    shadow.shadowColor = {0, 0, 0, 0.3f};
    shadow.shadowMaterial = *Material::BuiltIn("Shadow");
    Run(0.02f);

    GameObject* s = g.FindChild("Shadow");
    ASSERT_NE(s, nullptr);
    auto* renderer = s->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingLayerName, "Foreground");
    // One below the sprite's order of 5, in the same layer.
    EXPECT_EQ(renderer->sortingOrder, 4);
    EXPECT_EQ(renderer->material.name, "Shadow");
    EXPECT_EQ(renderer->color(), (Color{0, 0, 0, 0.3f}));

    // The shadow covers what the sprite covers, moved by the offset: at the sprite's scale from the data,
    // and again after an animation stretches and mirrors the sprite.
    auto expectUnderTheSprite = [&](const char* when) {
        // These are world bounds, so the offset counts in world units: under a parent scaled by 2
        // the shadow still moves 0.25, not 0.5.
        const Bounds a = main.bounds(), b = renderer->bounds();
        EXPECT_NEAR(b.min.x, a.min.x + 0.25f, 1e-5f) << when;
        EXPECT_NEAR(b.max.x, a.max.x + 0.25f, 1e-5f) << when;
        EXPECT_NEAR(b.min.y, a.min.y - 0.5f, 1e-5f) << when;
        EXPECT_NEAR(b.max.y, a.max.y - 0.5f, 1e-5f) << when;
        EXPECT_EQ(renderer->flipX, main.flipX) << when;
    };
    EXPECT_NEAR(main.bounds().size().x, 2, 1e-5f);
    expectUnderTheSprite("scaled by the data");

    g.transform().SetPosition({1, 1, 3});
    g.transform().SetLocalScale({3, 1.5f, 1});
    main.flipX = true;
    main.sprite = Picture("B", 50, 50);
    Run(0.02f);
    // The position plus the offset gives (1 + 0.25, 1 - 0.5), and z is 0 although the sprite's
    // object is at z = 3.
    EXPECT_EQ(s->transform().position(), Vec3(1.25f, 0.5f, 0));
    EXPECT_EQ(renderer->sprite, main.sprite) << "the new picture in the same frame";
    expectUnderTheSprite("stretched and mirrored");

    // Frames in which nothing moves leave it in place; a new offset alone moves it.
    Run(0.02f);
    EXPECT_EQ(s->transform().position(), Vec3(1.25f, 0.5f, 0));
    shadow.offset = {1, 0};
    Run(0.02f);
    EXPECT_EQ(s->transform().position(), Vec3(2, 1, 0)) << "a new offset";
}

TEST_F(EffectsTest, FitScalesFollowTheVisibleRectangleOfTheCamera) {
    // The view is twice the camera size high: size 5 gives 10, and 10 / 1080 * 1920 = 17.78 wide.
    // A 4 x 2 sprite then needs 4.44 in x and 5 in y. Width and Height use their one factor for
    // both axes. In the last row the view is 22.5 x 40, the sprite's own size, so the scale is 1.
    const struct {
        Border::Fit fit;
        Vec2 sprite;
        float size;
        int w, h;
        Vec3 scale;
    } rows[] = {
        {Border::Fit::HeightAndWidth, {4, 2}, 5, 1920, 1080, {static_cast<float>(10.0 / 1080 * 1920 / 4), 5, 0}},
        {Border::Fit::Width,
         {4, 2},
         5,
         1920,
         1080,
         {static_cast<float>(10.0 / 1080 * 1920 / 4), static_cast<float>(10.0 / 1080 * 1920 / 4), 0}},
        {Border::Fit::Height, {4, 2}, 5, 1920, 1080, {5, 5, 0}},
        {Border::Fit::HeightAndWidth, {22.5f, 40}, 20, 540, 960, {1, 1, 0}},
    };
    for (const auto& row : rows) {
        const Vec3 s = Border::FitScale(row.fit, row.sprite, row.size, row.w, row.h);
        EXPECT_EQ(s, row.scale) << row.w << "x" << row.h;
    }
    EXPECT_NEAR(Border::FitScale(Border::Fit::HeightAndWidth, {4, 2}, 5, 1920, 1080).x, 4.4444447f, 1e-6f);

    // On a 4:3 and a 21:9 screen the stretched sprite covers the view exactly, differently in x and y.
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{2520, 1080}}) {
        // At 1024 x 768 the view is 13.33 wide and x becomes 3.33; at 2520 x 1080 it is 23.33 wide
        // and x becomes 5.83. The y scale is 5 on both.
        const Vec3 s = Border::FitScale(Border::Fit::HeightAndWidth, {4, 2}, 5, w, h);
        EXPECT_NEAR(4 * s.x, 10.0 * w / h, 1e-5) << w << "x" << h;
        EXPECT_NEAR(2 * s.y, 10, 1e-6);
    }
}

TEST_F(EffectsTest, ABorderFillsTheMainCamerasViewOnItsFirstFrameAndNeedsASprite) {
    Screen::SetSize(540, 960);
    GameObject& cam = MakeObject("Main Camera", {0, 0});
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().orthographicSize = 20;
    GameObject& frame = MakeObject("Frame", {0, 0});
    auto& sprite = frame.AddComponent<SpriteRenderer>();
    sprite.sprite = Picture("Frame", 450, 400);  // 4.5 x 4 units
    frame.AddComponent<Border>();
    GameObject& bare = MakeObject("Bare", {0, 0});
    bare.AddComponent<Border>();
    Run(0.02f);
    // The view is 40 high and 40 / 960 * 540 = 22.5 wide, so the scale is 22.5 / 4.5 = 5 and 40 /
    // 4 = 10. Fitting also sets z to 0, which is why the untouched object below still has 1.
    EXPECT_EQ(frame.transform().localScale(), Vec3(5, 10, 0));
    EXPECT_EQ(sprite.sprite.filterMode(), FilterMode::Point);
    EXPECT_EQ(bare.transform().localScale(), Vec3(1, 1, 1)) << "without a renderer nothing changes";
}

TEST_F(EffectsTest, AKeyIsBackAtHalfSizeWheneverItBecomesVisible) {
    GameObject& key = MakeObject("Key", {0, 0});
    auto& control = key.AddComponent<KeyScaleControl>();
    Run(0.02f);
    EXPECT_EQ(key.transform().localScale(), Vec3(0.5f, 0.5f, 1));
    // Any size other than a half will do here. The callback is then called directly with no frame
    // in between, so the callback itself must restore the scale.
    key.transform().SetLocalScale({1.7f, 1.7f, 1});
    ComponentHooks::BecameVisible(control);
    EXPECT_EQ(key.transform().localScale(), Vec3(0.5f, 0.5f, 1));
}

}  // namespace
}  // namespace lumeko::test
