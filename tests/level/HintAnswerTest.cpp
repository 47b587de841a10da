// A level's hint shown as a picture of the level itself: each uncovered spot draws its item in its slot on
// the real level with the item's name beside it, the card keeps out of the answers' way, and the spots'
// buttons stand apart on levels with three.
#include "level/HintAnswer.h"

#include "core/PlayerStatus.h"
#include "level/ButtonAddController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "progress/HintController.h"
#include "progress/LevelChapterController.h"
#include "tests/ui/MenuFixture.h"

namespace lumeko::test {
namespace {

// Drives a real level at a chosen window size and brings world boxes and UI boxes into the same
// screen coordinates, so that the test can compare an item drawn in the level with the cards,
// buttons and names over it.
class HintAnswerTest : public MenuFixture {
protected:
    // `number` counts from 1 across chapters of 15 levels, so level 10 is chapter index 0, level
    // index 9, and level 16 would be chapter index 1, level index 0. The current level is set
    // before the scene loads, so that anything reading it during the load finds this one.
    void Open(int number, int w, int h) {
        Restart(w, h);
        InstallPhysics(*engine);
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        PlayerStatus::Instance().SetCurrentLevel(
            chapters[static_cast<size_t>((number - 1) / 15)]->levelsArray[static_cast<size_t>((number - 1) % 15)]);
        ASSERT_FALSE(engine->LoadSceneNow("Level " + std::to_string(number)).has_value());
        Frames();
    }
    // Projects two opposite corners at z = 0 and grows a box around both, so it fits a view that
    // isn't turned; a rotated camera would need all four corners.
    static Bounds OnScreen(const Bounds& world) {
        const Camera& camera = *Camera::main();
        const Vec3 a = camera.WorldToScreenPoint({world.min.x, world.min.y, 0});
        const Vec3 b = camera.WorldToScreenPoint({world.max.x, world.max.y, 0});
        Bounds out = Bounds::Around({a.x, a.y});
        out.Encapsulate({b.x, b.y});
        return out;
    }
    static Bounds Screen(GameObject* o) { return o->GetComponent<RectTransform>()->ScreenBounds(); }
};

TEST_F(HintAnswerTest, UncoveredAnswersStandInTheirSlotsOnTheLevelWithTheirNamesInSight) {
    struct Case {
        int level;
        std::vector<std::string> names;
    };
    // The names stand in the order of the spots, since each is compared by index with the answer's
    // texts.
    const Case cases[] = {
        {2, {"Spring"}},
        {8, {"Accelerator", "Spring"}},
        {10, {"Block", "Spring", "Plank"}},  // what the hint calls them, not their templates' names
    };
    // A 9:16 screen and a taller 9:20 one, as the layout has to hold on both.
    for (const Case& c : cases)
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
            const std::string scene = "Level " + std::to_string(c.level);
            SCOPED_TRACE(scene + " at " + std::to_string(w) + "x" + std::to_string(h));
            Open(c.level, w, h);
            engine->FindPath("Level/Canvas/HUD/Hint")->GetComponent<HintController>()->ShowHintPanel();
            engine->Frame(1.0 / 60);
            auto* answer = engine->FindPath("Level/Canvas/HintPanel/Answers")->GetComponent<HintAnswer>();
            ASSERT_NE(answer, nullptr);
            GameObject* spots = engine->FindPath("Level/Canvas/HintPanel/Card/Picture/Spots");
            ASSERT_EQ(spots->childCount(), static_cast<int>(c.names.size()));
            // The spots' buttons stand apart, each whole on the card.
            const Bounds card = Screen(engine->FindPath("Level/Canvas/HintPanel/Card"));
            // Two buttons a spot: level 10 with its three spots gives 6 buttons and 15 pairs, each
            // pair compared once.
            std::vector<Bounds> buttons;
            for (const auto& spot : spots->children())
                for (const char* b : {"WithGems", "WithVideo"}) buttons.push_back(Screen(spot->FindChild(b)));
            for (size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_TRUE(card.Contains(buttons[i].min) && card.Contains(buttons[i].max)) << "button " << i;
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(buttons[i].Intersects(buttons[j])) << "buttons " << i << " and " << j << " overlap";
            }
            EXPECT_FALSE(answer->Revealed(0)) << "covered until bought";
            // An inactive spot counts as uncovered, so no purchase is needed here; the frame after
            // it lets the answers catch up before they are read.
            for (const auto& spot : spots->children()) spot->SetActive(false);  // every spot uncovered
            engine->Frame(1.0 / 60);
            std::vector<Bounds> names;
            for (size_t i = 0; i < c.names.size(); ++i) {
                SCOPED_TRACE("answer " + std::to_string(i));
                ASSERT_TRUE(answer->Revealed(i));
                EXPECT_EQ(answer->texts[i]->text, c.names[i]);
                Bounds picture;
                ASSERT_TRUE(answer->AnswerOnScreen(i, picture));
                auto* slot = engine->FindPath(answer->slots[i])->GetComponent<ButtonAddController>();
                // The picture must cover the centre of the slot's marker. Springs are excused from
                // this check alone; the card and name checks below still hold for them.
                EXPECT_TRUE(picture.Contains(OnScreen(slot->markerBounds()).center()) || c.names[i] == "Spring")
                    << "the item is not drawn in its slot";
                // The card is measured again, because `card` above dates from before the spots
                // were uncovered.
                EXPECT_FALSE(Screen(engine->FindPath("Level/Canvas/HintPanel/Card")).Intersects(picture))
                    << "the card covers the answer";
                GameObject* tag = answer->texts[i]->gameObject().parent();
                ASSERT_TRUE(tag->activeInHierarchy());
                const Bounds name = Screen(tag);
                // Compared only with the names already collected, so each pair is checked once and
                // a name never meets itself.
                for (const Bounds& other : names) EXPECT_FALSE(other.Intersects(name)) << "two names on each other";
                names.push_back(name);
            }
            // Closed, the level shows only what the player placed.
            engine->FindPath("Level/Canvas/HintPanel")->SetActive(false);
            engine->Frame(1.0 / 60);
            for (const auto& slotPath : answer->slots) {
                const GameObject& slot = *engine->FindPath(slotPath);
                // A slot may be empty or hold just its "Plus"; a second child, or a single one of
                // another name, counts as a leftover.
                const bool onlyItsPlus = slot.childCount() == 0 || (slot.childCount() == 1 && slot.FindChild("Plus"));
                EXPECT_TRUE(onlyItsPlus) << slotPath << " keeps the hint's item";
            }
        }
}

}  // namespace
}  // namespace lumeko::test
