// A level's hint kept as data: once the panel opens, its lines fill the texts under the hint spots, drawn
// beneath them.
#include "level/HintAnswer.h"
#include "progress/HintController.h"
#include "tests/level/LevelFixture.h"

namespace lumeko::test {
namespace {

// Opens the hint panel in levels 2, 8 and 10 the way its button would, through HintController, and
// compares the lines it produces with the expected list. The panel fills in during its first
// frame, so every check waits for one frame after the opening.
class HintAnswerTest : public LevelFixture {};

TEST_F(HintAnswerTest, TheLinesNameEachItemAndItsSlotUnderTheSpots) {
    struct Case {
        int level;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {2, {"Spring\nin the floor slot"}},
        {8, {"Accelerator\nin the floor slot", "Spring\nin the corner slot"}},
        {10,
         {"Block\nin the narrow gap", "Spring\nin the hop slot", "Plank\nin the wide gap"}},  // labels, not templates
    };
    for (const Case& c : cases) {
        // The current level must match the scene and be set before loading, so the hint data and
        // the scene belong to the same number.
        PlayerStatus::Instance().SetCurrentLevel(CatalogueLevel(c.level));
        const std::string scene = "Level " + std::to_string(c.level);
        ASSERT_FALSE(engine->LoadSceneNow(scene).has_value()) << scene;
        engine->Frame(1.0 / 60);
        engine->FindPath("Level/Canvas/HUD/Hint")->GetComponent<HintController>()->ShowHintPanel();
        engine->Frame(1.0 / 60);  // the panel's first frame
        GameObject* picture = engine->FindPath("Level/Canvas/HintPanel/Card/Picture");
        ASSERT_NE(picture, nullptr);
        GameObject& first = picture->GetChild(0);
        auto* answer = first.GetComponent<HintAnswer>();
        ASSERT_NE(answer, nullptr) << scene << ": the answers come first, beneath the spots";
        std::vector<std::string> lines;
        // An unset text reads as "(none)", so a missing line fails the comparison instead of
        // crashing the test.
        for (const auto& t : answer->texts) lines.push_back(t ? t->text : "(none)");
        EXPECT_EQ(lines, c.lines) << scene;
        EXPECT_EQ(picture->GetChild(picture->childCount() - 1).name(), "Spots") << scene;
    }
}

}  // namespace
}  // namespace lumeko::test
