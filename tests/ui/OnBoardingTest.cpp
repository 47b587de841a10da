// The tutorial: once per installation on the home scene and once per level in levels, the saved key of
// each section, paging that wraps both ways, and sections without pages.
#include "ui/OnBoardingController.h"

#include "core/PlayerStatus.h"
#include "level/SelectElement.h"
#include "level/TapHandler.h"
#include "platform/physics/Physics2D.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "progress/LevelChapterController.h"
#include "tests/ui/MenuFixture.h"
#include "ui/TutorPointer.h"

namespace lumeko::test {
namespace {

// The helpers drive the tutorial through a small scene built in memory, so a test can choose the
// section and the number of pages. What a player would see is read back from the active flags of
// the objects.
class OnBoardingTest : public MenuFixture {
protected:
    // `n` counts from 1 across the whole catalogue at 15 levels a chapter: 7 gives indexes 0 and
    // 6, 16 gives 1 and 0. It must lie inside the catalogue, as neither index is checked.
    void SetLevel(int n) {
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        PlayerStatus::Instance().SetCurrentLevel(chapters[(n - 1) / 15]->levelsArray[(n - 1) % 15]);
    }
    // A level scene's tutorial with three pages for `section` (the other arrays empty).
    void LoadTutorial(int section, int pages = 3) {
        // One loop fills both the paths the controller is given and the objects they name, so the
        // two agree. With no pages both stay empty and the JSON arrays are still valid.
        std::string list, children;
        for (int i = 1; i <= pages; ++i) {
            list += std::string(i > 1 ? ", " : "") + "\"Canvas/Tutor/P" + std::to_string(i) + "\"";
            children += std::string(i > 1 ? ", " : "") + R"({"name": "P)" + std::to_string(i) +
                        R"(", "active": false, "components": [{"type": "RectTransform"}]})";
        }
        // Section 1 reads its pages from a field of its own; other values, -1 included, put them
        // in the general one.
        const char* field = section == 1 ? "level1Tutors" : "levelTutors";
        Load(R"({"objects": [
          {"name": "Tutorial", "components": [{"type": "OnBoardingController", "tutorContainer": "Canvas/Tutor", ")" +
             std::string(field) + R"(": [)" + list + R"(], "section": )" + std::to_string(section) + R"(}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Tutor", "active": false, "components": [{"type": "RectTransform"}], "children": [)" +
             children + "]}]}]}");
        Frames();
    }
    OnBoardingController& Tutorial() { return Get<OnBoardingController>("Tutorial"); }
    /// The page shown, as its number from 1; 0 for none, -1 for more than one.
    int Shown() {
        GameObject& tutor = At("Canvas/Tutor");
        int shown = 0;
        // A second active page turns the result to -1, and it stays there because -1 also counts
        // as set: pages 1 and 3 give 1, then -1.
        for (int i = 0; i < tutor.childCount(); ++i)
            if (tutor.GetChild(i).activeSelf()) shown = shown ? -1 : i + 1;
        // A hidden overlay gives 0 even if a page below it still has its own flag set.
        return tutor.activeSelf() ? shown : 0;
    }
};

// Section 0 ignores the level, while sections 1 and 2 append its number. Without a level the part
// after the last underscore is empty.
TEST_F(OnBoardingTest, EachSectionIsSavedUnderItsOwnKey) {
    const struct {
        int section;
        int level;  // 0: no current level
        const char* key;
    } cases[] = {{0, 0, "TutorSection_0"},
                 {0, 7, "TutorSection_0"},
                 {1, 1, "TutorSection_1_1"},
                 {2, 7, "TutorSection_2_7"},
                 {2, 0, "TutorSection_2_"}};
    for (const auto& c : cases) {
        // The level is set or cleared for each case, otherwise the 7 of the fourth case would leak
        // into the fifth.
        if (c.level)
            SetLevel(c.level);
        else
            PlayerStatus::Instance().SetCurrentLevel(nullptr);
        EXPECT_EQ(OnBoardingController::TutorKey(c.section), c.key);
    }
}

TEST_F(OnBoardingTest, TheHomePageTutorialShowsOnTheFirstStartOnly) {
    LoadHome();
    Frames();
    EXPECT_TRUE(At("Canvas/Tutor").activeSelf());
    EXPECT_TRUE(At("Canvas/Tutor/Page1").activeSelf());
    EXPECT_FALSE(At("Canvas/Tutor/Page2").activeSelf());
    // This saved 1 is what keeps the overlay hidden after the second load, which uses the same
    // store.
    EXPECT_EQ(store().GetInt("TutorSection_0"), 1);

    LoadHome();  // the next start of the scene, same installation
    Frames();
    EXPECT_FALSE(At("Canvas/Tutor").activeSelf());
}

// The level number is part of the key, so the mark left by level 7 silences a reload of level 7
// but not level 8.
TEST_F(OnBoardingTest, ALevelTutorialSeenInOneLevelStillShowsInAnother) {
    SetLevel(7);
    LoadTutorial(2);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(store().GetInt("TutorSection_2_7"), 1);
    LoadTutorial(2);
    EXPECT_EQ(Shown(), 0) << "seen in level 7";
    SetLevel(8);
    LoadTutorial(2);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(OnBoardingTest, PagingWrapsBothWaysAndOnlyTheCloseButtonsEndIt) {
    SetLevel(1);
    LoadTutorial(1);
    OnBoardingController& t = Tutorial();
    // The steps form one running sequence from page 1, each starting where the last one ended, so
    // their order matters. The third wraps from 3 to 1 and the fourth from 1 back to 3.
    const struct {
        void (OnBoardingController::*op)();
        int page;
    } steps[] = {{&OnBoardingController::Next, 2}, {&OnBoardingController::Next, 3}, {&OnBoardingController::Next, 1},
                 {&OnBoardingController::Prev, 3}, {&OnBoardingController::Prev, 2}, {&OnBoardingController::Prev, 1}};
    for (const auto& s : steps) {
        (t.*s.op)();
        EXPECT_EQ(Shown(), s.page);
    }
    t.CloseCurrent();
    EXPECT_FALSE(At("Canvas/Tutor").activeSelf());
    EXPECT_EQ(Shown(), 0);
}

// With a page count of 0 there is nothing to wrap around, so the index has to stay at 0 in both
// directions.
TEST_F(OnBoardingTest, NextAndPrevDoNothingInASectionWithoutPages) {
    SetLevel(4);
    LoadTutorial(2, 0);
    OnBoardingController& t = Tutorial();
    EXPECT_TRUE(At("Canvas/Tutor").activeSelf()) << "the overlay shows, with nothing on it";
    t.Next();
    t.Prev();
    EXPECT_EQ(t.currentPage(), 0);
    t.ShowTutor(5);  // an unknown section: no pages, and the current section falls back to 0
    EXPECT_EQ(t.currentSection(), 0);
    t.Next();
    t.CloseAll();
    EXPECT_FALSE(At("Canvas/Tutor").activeSelf());
}

TEST_F(OnBoardingTest, ASceneWithoutASectionShowsNothingAndSavesNothing) {
    SetLevel(3);
    // The scene does have three pages, so it is the section of -1 alone that keeps them hidden.
    LoadTutorial(-1);
    EXPECT_EQ(Shown(), 0);
    // The last key is the one that the usual pattern would form from section -1 and level 3.
    for (const char* key : {"TutorSection_0", "TutorSection_1_3", "TutorSection_2_3", "TutorSection_-1_3"})
        EXPECT_FALSE(store().HasKey(key)) << key;
}

// The first level's own pages, as a new player meets them on a phone and on a tall phone: each page's hand
// rests on the real thing it names, the item page shows the real palette, and the pages come once.
TEST_F(OnBoardingTest, TheFirstLevelsPagesPointAtTheSlotThePriceAndPlayAndComeOnce) {
    const struct {
        int page;
        const char* target;
    } pages[] = {{1, "World/Slot"},
                 {2, "Level/Canvas/Palette/Sheet/Buttons/Ramp/Price"},
                 {3, "Level/Canvas/Play"},
                 {4, "Level/Canvas/HUD/Stars"}};
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Restart(w, h);
        InstallPhysics(*engine);
        SetLevel(1);
        ASSERT_FALSE(engine->LoadSceneNow("Level 1"));
        Frames(2);
        EXPECT_EQ(SettingsStore::Main().GetInt("TutorSection_1_1", 0), 1);
        auto* palette = engine->FindPath("Level/Canvas/Palette/Sheet")->GetComponent<SelectElement>();
        for (const auto& p : pages) {
            SCOPED_TRACE("page " + std::to_string(p.page));
            Frames(3);
            GameObject& page = At("Level/Canvas/Tutor/Page" + std::to_string(p.page));
            ASSERT_TRUE(page.activeInHierarchy());
            EXPECT_EQ(palette->isActive(), p.page == 2) << "the palette shows on the item page only";
            auto* hand = page.FindChild("Hand")->GetComponent<TutorPointer>();
            ASSERT_EQ(hand->target, p.target);
            Bounds target;
            ASSERT_TRUE(hand->TargetOnScreen(target));
            EXPECT_TRUE(target.Contains(hand->tip())) << "the hand points beside " << p.target;
            const Bounds card = page.FindChild("Card")->GetComponent<RectTransform>()->ScreenBounds();
            EXPECT_FALSE(card.Contains(hand->tip())) << "the card hides what the hand points at";
            Tutorial().Next();
        }
        Tutorial().CloseAll();
        Frames();
        EXPECT_FALSE(palette->isActive());
        EXPECT_FALSE(At("Level/Canvas/Tutor").activeSelf());
        // The next start of the level shows nothing.
        Frames(30);
        ASSERT_FALSE(engine->LoadSceneNow("Level 1"));
        Frames(2);
        EXPECT_FALSE(At("Level/Canvas/Tutor").activeSelf());
    }
}

// The slot page says "Tap it": a player who does is taken to the page about the palette the tap opened, and
// that palette closes with its page, before the page that points at Play, which its sheet would cover.
TEST_F(OnBoardingTest, TappingTheSlotAsTheFirstPageAsksTurnsToThePaletteItOpened) {
    Restart(540, 960);
    InstallPhysics(*engine);
    SetLevel(1);
    ASSERT_FALSE(engine->LoadSceneNow("Level 1"));
    Frames(5);
    ASSERT_TRUE(At("Level/Canvas/Tutor/Page1").activeInHierarchy());
    auto* palette = engine->FindPath("Level/Canvas/Palette/Sheet")->GetComponent<SelectElement>();
    TapHandler::Instance().TapHappens.Raise(nullptr, GameObject::Find("Slot"));
    Frames(3);
    EXPECT_TRUE(palette->isActive());
    EXPECT_FALSE(At("Level/Canvas/Tutor/Page1").activeSelf());
    EXPECT_TRUE(At("Level/Canvas/Tutor/Page2").activeInHierarchy()) << "the tap did not turn the page";
    Tutorial().Next();
    Frames();
    EXPECT_TRUE(At("Level/Canvas/Tutor/Page3").activeInHierarchy());
    EXPECT_FALSE(palette->isActive()) << "the palette the player opened stayed over the Play page";
}

}  // namespace
}  // namespace lumeko::test
