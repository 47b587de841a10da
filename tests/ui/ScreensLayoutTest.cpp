// The shipped screens as a player goes through them (Home, its menu dragged and gliding, then a level with
// an item placed and played): after every frame the layout is what a pass over everything gives, though
// the passes of the frame redid only what changed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "level/ButtonAddController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/LayoutSnapshot.h"
#include "tests/ui/MenuFixture.h"

namespace lumeko::test {
namespace {

using lumeko::testing::Collect;
using lumeko::testing::Placed;

class ScreensLayoutTest : public MenuFixture {
protected:
    static std::vector<Canvas*> Roots() {
        std::vector<Canvas*> out;
        for (Canvas* c : Canvas::Enabled())
            if (c->isRootCanvas() && c->gameObject().activeInHierarchy()) out.push_back(c);
        return out;
    }
    static std::vector<Placed> Everything() {
        std::vector<Placed> out;
        for (Canvas* c : Roots()) Collect(c->gameObject(), out, true);
        return out;
    }
    // Runs frames; after each, lays everything out again and expects nothing to move.
    void Play(int frames, const char* what) {
        for (int i = 0; i < frames; ++i) {
            Frames();
            const std::vector<Placed> now = Everything();
            for (Canvas* c : Roots()) UiLayout::LayoutCanvas(*c);
            const std::vector<Placed> whole = Everything();
            ASSERT_EQ(now.size(), whole.size()) << what << ", frame " << i;
            for (size_t k = 0; k < now.size(); ++k) ASSERT_EQ(now[k], whole[k]) << what << ", frame " << i;
        }
    }
};

TEST_F(ScreensLayoutTest, EveryFrameOfHomeAndALevelIsLaidOutAsAPassOverEverythingWould) {
    LoadHome();
    Play(30, "Home");
    for (int i = 0; i <= 10; ++i) {
        input->PushTouch(0, i == 0 ? TouchPhase::Began : TouchPhase::Moved,
                         {270, 300.f + 30.f * static_cast<float>(i)});
        Play(1, "the menu dragged");
    }
    input->PushTouch(0, TouchPhase::Ended, {270, 600});
    Play(40, "the menu gliding");

    ASSERT_FALSE(engine->LoadSceneNow("Level 1").has_value());
    Play(20, "Level 1");
    GameObject* slot = engine->FindPath("World/Slot");
    ASSERT_TRUE(slot && slot->GetComponent<ButtonAddController>());
    slot->GetComponent<ButtonAddController>()->selectElement(1);
    Play(20, "an item placed");
    GameObject* play = engine->FindPath("Level/Canvas/Play");
    ASSERT_TRUE(play && play->GetComponent<Button>());
    play->GetComponent<Button>()->Press();
    Play(240, "play");
}

}  // namespace
}  // namespace lumeko::test
