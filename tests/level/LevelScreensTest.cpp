// The level template and the practice scene on every screen shape the game area takes, from the tallest
// phone to a tablet: the scenery behind them reaches the screen's edges, nothing of the set is cut at the
// sides, and the banner that opens a level leaves the level itself in sight in every level of the content.
#include "core/PlayerStatus.h"
#include "level/ButtonAddController.h"
#include "level/ItemPrice.h"
#include "level/SelectElement.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/LevelChapterController.h"
#include "tests/ui/MenuFixture.h"

namespace lumeko::test {
namespace {

// Opens scenes at several screen sizes and compares rectangles: scenery against the camera's view
// in world units, and the banner and the palette in screen pixels. Every check starts from a
// restart at the wanted size, since the layout depends on it, and then runs frames so that the
// layout settles before anything is measured.
class LevelScreensTest : public MenuFixture {
protected:
    struct Shape {
        int w, h;
    };
    // 9:21 and 3:4 are the bounds of the game area's shape; the others are common phones.
    static constexpr Shape kShapes[] = {{1080, 2520}, {1080, 2400}, {720, 1280}, {540, 960}, {1536, 2048}};

    std::vector<std::string> LevelScenes() {
        std::vector<std::string> out;
        // The space in the prefix matters: it keeps only scenes named "Level " and a number, which
        // Open relies on when it reads that number.
        for (const std::string& name : engine->content().SceneNames())
            if (name.rfind("Level ", 0) == 0) out.push_back(name);
        return out;
    }
    void Open(const Shape& s, const std::string& scene) {
        // The order counts: the restart sets the screen size, physics goes into the restarted
        // engine, and the current level is set before its scene loads.
        Restart(s.w, s.h);
        InstallPhysics(*engine);
        // Skips the six characters of "Level ". For "Level 17" this gives 17, so (17 - 1) / 15 = 1
        // picks the second chapter and 16 % 15 = 1 its second level.
        const int number = std::stoi(scene.substr(6));
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        PlayerStatus::Instance().SetCurrentLevel(
            chapters[static_cast<size_t>((number - 1) / 15)]->levelsArray[static_cast<size_t>((number - 1) % 15)]);
        auto err = engine->LoadSceneNow(scene);
        ASSERT_FALSE(err) << err->ToString();
        Frames();
    }
    // A world rectangle as screen pixels, bottom-left.
    static Bounds OnScreen(const Camera& camera, const Bounds& world) {
        // Two opposite corners are enough as long as the camera is not rotated. Bounds grown from
        // one point to the other come out with min and max in order.
        const Vec3 a = camera.WorldToScreenPoint({world.min.x, world.min.y, 0});
        const Vec3 b = camera.WorldToScreenPoint({world.max.x, world.max.y, 0});
        Bounds out = Bounds::Around({a.x, a.y});
        out.Encapsulate({b.x, b.y});
        return out;
    }
};

TEST_F(LevelScreensTest, TheBackdropReachesTheBottomAndBothSidesOfEveryShape) {
    // One level scene stands for the others here, as the backdrop is part of the shared template.
    const std::string scene = LevelScenes().front();
    for (const Shape& s : kShapes) {
        Open(s, scene);
        const Camera& camera = *Camera::main();
        // viewSize is half the height of the view, and the half width follows from the screen's
        // shape: at 1080x2520 it is about 0.43 of the half height, at 1536x2048 it is 0.75. The
        // tablet therefore needs the widest scenery.
        const float halfH = camera.viewSize(), halfW = halfH * static_cast<float>(s.w) / static_cast<float>(s.h);
        const Vec3 c = camera.transform().position();
        const Bounds hills = GameObject::Find("Level")->FindChild("Backdrop")->GetComponent<Renderer>()->bounds();
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        EXPECT_LE(hills.min.y, c.y - halfH) << at << ": camera colour under the hills";
        EXPECT_LE(hills.min.x, c.x - halfW) << at;
        EXPECT_GE(hills.max.x, c.x + halfW) << at;
        // Hills, not a wall of colour: their tops lie in the lower half of the view.
        EXPECT_LT(hills.max.y, c.y) << at;
    }
}

TEST_F(LevelScreensTest, ThePracticeSceneShowsItsWholeSetUnderASkyThatFillsEveryShape) {
    for (const Shape& s : kShapes) {
        Restart(s.w, s.h);
        InstallPhysics(*engine);
        auto err = engine->LoadSceneNow("FirstLevel");
        ASSERT_FALSE(err) << err->ToString();
        Frames();
        const Camera& camera = *Camera::main();
        const float halfH = camera.viewSize(), halfW = halfH * static_cast<float>(s.w) / static_cast<float>(s.h);
        const Vec3 c = camera.transform().position();
        const Bounds view{{c.x - halfW, c.y - halfH}, {c.x + halfW, c.y + halfH}};
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        auto bounds = [](const char* path) { return GameObject::Find(path)->GetComponent<Renderer>()->bounds(); };
        const Bounds sky = bounds("World/Sky"), hills = bounds("World/Hills");
        // With both opposite corners inside the sky, the whole rectangle of the view is inside.
        EXPECT_TRUE(sky.Contains(view.min) && sky.Contains(view.max)) << at << ": bare camera colour beside the sky";
        EXPECT_LE(hills.min.y, view.min.y) << at;
        EXPECT_LE(hills.min.x, view.min.x) << at;
        EXPECT_GE(hills.max.x, view.max.x) << at;
        // The ramp and the box are seen whole, not cut at the screen's sides.
        for (const char* path : {"World/Ramp", "World/Box"}) {
            const Bounds b = bounds(path);
            EXPECT_TRUE(view.Contains(b.min) && view.Contains(b.max)) << at << ": " << path << " cut";
        }
    }
}

TEST_F(LevelScreensTest, TheBannerCoversNothingOfAnyLevelOnAnyShape) {
    for (const std::string& scene : LevelScenes()) {
        for (const Shape& s : kShapes) {
            Open(s, scene);
            const std::string at = scene + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
            std::vector<std::pair<std::string, Bounds>> world;
            // The world is measured once, before the banner's frames run, and converted to pixels
            // because the card's bounds are in pixels too.
            for (Renderer* r : GameObject::Find("World")->GetComponentsInChildren<Renderer>())
                world.emplace_back(r->gameObject().name(), OnScreen(*Camera::main(), r->bounds()));
            // With an empty list the loops below would pass without comparing anything.
            ASSERT_FALSE(world.empty()) << at;
            // The card is largest when its entrance overshoots, about 0.3 s after the level opens.
            GameObject* card = engine->FindPath("Level/Canvas/Banner/Card");
            ASSERT_TRUE(card) << at;
            // The card is compared at every step of its entrance, because a check of its resting
            // place alone would miss the moment it is largest.
            for (int frame = 0; frame < 40; ++frame) {
                Frames();
                const Bounds shown = card->GetComponent<RectTransform>()->ScreenBounds();
                for (const auto& [name, b] : world)
                    ASSERT_FALSE(shown.Intersects(b)) << at << ": the banner hides " << name << " at frame " << frame;
            }
        }
    }
}

// The palette opened on each slot in turn: the slot stays in sight above the sheet (the camera slides when
// the sheet would cover it, and comes back when it closes), and every button lies whole on the sheet.
TEST_F(LevelScreensTest, EverySlotStaysAboveItsOpenPaletteWhoseButtonsLieWholeOnTheSheet) {
    for (const std::string& scene : LevelScenes()) {
        for (const Shape& s : {kShapes[0], kShapes[3], kShapes[4]}) {
            Open(s, scene);
            const std::string at = scene + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
            GameObject* sheet = engine->FindPath("Level/Canvas/Palette/Sheet");
            ASSERT_TRUE(sheet) << at;
            const Camera& camera = *Camera::main();
            const Vec3 home = camera.transform().position();
            for (ButtonAddController* slot :
                 GameObject::Find("World")->GetComponentsInChildren<ButtonAddController>()) {
                const std::string where = at + ", " + slot->gameObject().name();
                slot->ShowSelectElement();
                Frames(30);  // the camera's slide has settled
                const Bounds area = sheet->GetComponent<RectTransform>()->ScreenBounds();
                const Bounds marker = OnScreen(camera, slot->markerBounds());
                EXPECT_GE(marker.min.y, area.max.y) << where << ": the sheet covers the slot";
                EXPECT_LE(marker.max.y, static_cast<float>(s.h)) << where << ": the slot ran off the top";
                GameObject* buttons = engine->FindPath("Level/Canvas/Palette/Sheet/Buttons");
                int shown = 0;
                for (const auto& button : buttons->children()) {
                    if (!button->activeSelf()) continue;
                    ++shown;
                    const Bounds b = button->GetComponent<RectTransform>()->ScreenBounds();
                    EXPECT_TRUE(area.min.x <= b.min.x && b.max.x <= area.max.x && area.min.y <= b.min.y &&
                                b.max.y <= area.max.y)
                        << where << ": " << button->name() << " runs off the sheet";
                }
                EXPECT_GE(shown, 2) << where << ": no items offered";
                slot->selectElement(0);
                sheet->GetComponent<SelectElement>()->_selectElement(0);
                Frames();
                EXPECT_EQ(camera.transform().position().y, home.y) << where << ": the camera did not come back";
            }
        }
    }
}

// Every text of every scene, panels not yet shown included, at the five shapes: words are never cut inside
// (the text shrinks or wraps between words instead). The palette's buttons and its bubble with each item's
// explanation are built at run time, so each level's palette is opened too.
TEST_F(LevelScreensTest, NoTextOfAnySceneCutsAWordOnAnyShape) {
    TextRenderer measure(false);
    std::vector<std::string> scenes = LevelScenes();
    scenes.insert(scenes.begin(), {"Home", "FirstLevel"});
    std::vector<std::string> infos;
    for (const Shape& s : kShapes) {
        for (const std::string& scene : scenes) {
            if (scene.rfind("Level ", 0) == 0) {
                Open(s, scene);
            } else {
                Restart(s.w, s.h);
                InstallPhysics(*engine);
                ASSERT_FALSE(engine->LoadSceneNow(scene).has_value()) << scene;
                Frames();
            }
            const std::string at = scene + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
            std::vector<std::pair<Text*, std::string>> extra;
            if (GameObject* world = GameObject::Find("World")) {
                auto slots = world->GetComponentsInChildren<ButtonAddController>();
                if (!slots.empty()) {
                    slots.front()->ShowSelectElement();
                    Frames();
                    for (const auto& item : slots.front()->elements)
                        if (const auto* price = item ? item->GetComponent<ItemPrice>() : nullptr)
                            if (auto* bubble = engine->FindPath("Level/Canvas/Palette/Sheet/InfoBubble/Text"))
                                extra.emplace_back(bubble->GetComponent<Text>(), price->Info);
                }
            }
            auto check = [&](Text& t) {
                if (t.text.empty()) return;
                const auto* rect = t.GetComponent<RectTransform>();
                if (!rect) return;
                const Vec3 scale = t.transform().lossyScale();
                const Rect r = rect->rect();
                const TextRequest q = t.RequestFor(measure, r.width * std::fabs(scale.x), r.height * std::fabs(scale.y),
                                                   std::fabs(scale.y));
                int w = 0, h = 0;
                bool broke = false;
                measure.Layout(q, w, h, &broke);
                EXPECT_FALSE(broke) << at << ": \"" << t.text << "\" at " << t.gameObject().name() << " cuts a word";
            };
            for (const auto& root : engine->roots())
                for (Text* t : root->GetComponentsInChildren<Text>(true)) check(*t);
            for (auto& [text, words] : extra) {
                text->text = words;
                check(*text);
            }
        }
    }
}

}  // namespace
}  // namespace lumeko::test
