// The chapter and level menu of the real home scene: what a player sees for each chapter and level, where
// the list is scrolled, what a tap on a level does, and unlocking a chapter with gems or a video.
#include "ui/ChaptersMenu.h"

#include "core/PlayerStatus.h"
#include "platform/engine/Engine.h"
#include "platform/input/SdlInputPump.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "tests/ui/MenuFixture.h"

namespace lumeko::test {
namespace {

class ChaptersMenuTest : public MenuFixture {
protected:
    static LevelChapterController& Catalogue() { return LevelChapterController::Instance(); }
    GameObject& Content() { return At("Canvas/Menu/Viewport/Content"); }
    ChapterController& ChapterItem(int chapter) {
        return *Content().GetChild(chapter - 1).GetComponent<ChapterController>();
    }
    LevelController& LevelItem(int level) {
        ChapterController& c = ChapterItem((level - 1) / 15 + 1);
        return *c.chapterContent->GetChild((level - 1) % 15).GetComponent<LevelController>();
    }
    void WinLevels(int last) {
        for (int n = 1; n <= last; ++n) Catalogue().SetIsUserWinLevel(n, true);
    }
    float ScrollY() { return Get<ScrollRect>("Canvas/Menu").content->anchoredPosition().y; }
    /// Chapter 1's item and its level cells on screen, each relative to the item (the scroll aside).
    std::vector<Bounds> Layout() {
        const Bounds item = ChapterItem(1).GetComponent<RectTransform>()->ScreenBounds();
        std::vector<Bounds> out{{{0, 0}, item.size()}};
        for (int level = 1; level <= 15; ++level) {
            const Bounds b = LevelItem(level).GetComponent<RectTransform>()->ScreenBounds();
            out.push_back({b.min - item.min, b.max - item.min});
        }
        return out;
    }
};

// A window resized from the phone's shape lays the menu out as a fresh start at the new size does (the same
// columns, cells and chapter height), and so does the way back.
TEST_F(ChaptersMenuTest, AResizeLaysTheMenuOutAsAFreshStartAtThatSize) {
    const std::pair<int, int> sizes[] = {{1200, 800}, {1080, 2400}, {1536, 2048}, {540, 960}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Restart(w, h);
        LoadHome();
        Frames(3);
        const std::vector<Bounds> fresh = Layout();
        Restart(540, 960);
        LoadHome();
        Frames(3);
        std::string error;
        // Out to another shape first, then to the size under test: what a player dragging a window does.
        ASSERT_TRUE(render->display().Resize(1200, 800, error)) << error;
        Frames(3);
        ASSERT_TRUE(render->display().Resize(w, h, error)) << error;
        Frames(3);
        const std::vector<Bounds> resized = Layout();
        ASSERT_EQ(resized.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            const std::string what = i == 0 ? "the chapter" : "level " + std::to_string(i);
            EXPECT_NEAR(resized[i].min.x, fresh[i].min.x, 1) << what;
            EXPECT_NEAR(resized[i].min.y, fresh[i].min.y, 1) << what;
            EXPECT_NEAR(resized[i].max.x, fresh[i].max.x, 1) << what;
            EXPECT_NEAR(resized[i].max.y, fresh[i].max.y, 1) << what;
        }
    }
}

TEST_F(ChaptersMenuTest, ANewPlayerSeesChapterOneOpenAndTheOthersLockedOrComingSoon) {
    LoadHome();
    Frames();
    ASSERT_EQ(Content().childCount(), 10);
    for (int c = 1; c <= 10; ++c) {
        SCOPED_TRACE("chapter " + std::to_string(c));
        ChapterController& item = ChapterItem(c);
        const std::string name = "Chapter " + std::to_string(c);
        EXPECT_EQ(item._chapter, c);
        EXPECT_EQ(item.lookScreenPanel->activeSelf(), c != 1);
        EXPECT_EQ(item.chapterContent->childCount(), 15);
        if (c <= 3) {
            EXPECT_EQ(item.chapterNameText->text, name);
            EXPECT_EQ(item.chapterLockedText->text, name + " is locked");
        } else {
            EXPECT_EQ(item.chapterNameText->text, name + " (Coming Soon)");
            EXPECT_EQ(item.chapterLockedText->text, name + " is coming soon");
        }
        // Gems or a video buy a released chapter, never one whose levels are not out yet.
        ASSERT_EQ(item.unlockButtons.size(), 2u);
        for (const Ref<GameObject>& button : item.unlockButtons) EXPECT_EQ(button->activeSelf(), c <= 3);
    }
    // Only level 1 may be played; it carries the marker of the last opened level, the others a lock.
    for (int level : {1, 2, 15, 16, 150}) {
        LevelController& item = LevelItem(level);
        EXPECT_EQ(item.levelNameText->text, std::to_string(level));
        EXPECT_FLOAT_EQ(item.borderImage->color().a, level == 1 ? 1.0f : 0.3f) << level;
        ASSERT_TRUE(item.lockIcon) << level;
        EXPECT_EQ(item.lockIcon->activeSelf(), level != 1) << level;
        EXPECT_EQ(item.LastHere->activeSelf(), level == 1) << level;
    }
}

TEST_F(ChaptersMenuTest, AnUnlockedComingSoonChapterShowsNoOverlayButKeepsItsSuffix) {
    Catalogue().SetIsChapterUnlocked(5, true);
    LoadHome();
    EXPECT_FALSE(ChapterItem(5).lookScreenPanel->activeSelf());
    EXPECT_EQ(ChapterItem(5).chapterNameText->text, "Chapter 5 (Coming Soon)");
}

TEST_F(ChaptersMenuTest, TheListScrollsToTheChapterOfTheLastOpenedLevel) {
    // The canvas is 540 units wide: a chapter item is 540 x 1.4 high, 20 apart.
    const struct {
        int levelsWon;
        int lastOpened;
        float y;
    } cases[] = {{0, 1, 0}, {14, 15, 0}, {30, 31, 2 * (540 * 1.4f + 20)}, {31, 32, 2 * (540 * 1.4f + 20)}};
    for (const auto& c : cases) {
        SCOPED_TRACE("levels won: " + std::to_string(c.levelsWon));
        Restart();
        WinLevels(c.levelsWon);
        LoadHome();
        Frames(2);
        EXPECT_EQ(Catalogue().LastOpenedLevelNumber(), c.lastOpened);
        EXPECT_EQ(ScrollY(), static_cast<float>(static_cast<int>(c.y)));
        EXPECT_TRUE(LevelItem(c.lastOpened).LastHere->activeSelf());
        // Won levels and the one opened by the last win carry no lock; the level after it does.
        for (int level = 1; level <= c.lastOpened; ++level)
            EXPECT_FALSE(LevelItem(level).lockIcon->activeSelf()) << level;
        EXPECT_TRUE(LevelItem(c.lastOpened + 1).lockIcon->activeSelf());
    }
}

TEST_F(ChaptersMenuTest, ALockedChapterAtTheTopShowsBothOffersWholeAboveTheFooter) {
    // 9:21 and 3:4 bound the game area's shape; the others are common phones.
    const struct { int w, h; } shapes[] = {{1080, 2520}, {1080, 2400}, {720, 1280}, {540, 960}, {1536, 2048}};
    for (const auto& s : shapes) {
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        Restart(s.w, s.h);
        WinLevels(15);  // level 16 opened last: the list starts at chapter 2, still locked
        LoadHome();
        Frames(2);
        ASSERT_TRUE(ChapterItem(2).gameObject().FindChild("Lock")->activeInHierarchy()) << at;
        const Bounds view = At("Canvas/Menu/Viewport").GetComponent<RectTransform>()->ScreenBounds();
        for (const char* offer : {"UseGems", "WatchVideo"}) {
            const Bounds b = ChapterItem(2)
                                 .gameObject()
                                 .FindChild(std::string("Lock/") + offer)
                                 ->GetComponent<RectTransform>()
                                 ->ScreenBounds();
            EXPECT_TRUE(view.min.y <= b.min.y && b.max.y <= view.max.y)
                << at << ": " << offer << " runs out of the list";
            for (const char* button : {"Share", "Rate", "OtherGames"}) {
                const Bounds footer =
                    At(std::string("Canvas/Footer/") + button).GetComponent<RectTransform>()->ScreenBounds();
                EXPECT_FALSE(footer.Intersects(b)) << at << ": " << button << " covers " << offer;
            }
        }
    }
}

TEST_F(ChaptersMenuTest, KeyIconsShowTheLevelsKeysAndTheCollectedOnes) {
    Catalogue().SetLevelKeysNumber(1, 3);
    Catalogue().SetLevelReceivedKeysNumber(1, 1);
    Catalogue().SetLevelKeysNumber(2, 2);
    // More keys than the template has icons: as many icons as there are, and the menu still builds.
    Catalogue().SetLevelKeysNumber(3, 7);
    Catalogue().SetLevelReceivedKeysNumber(3, 7);
    LoadHome();
    const struct {
        int level;
        std::vector<int> icons;  // per icon: 0 hidden, 1 shown with the template's picture, 2 collected
    } cases[] = {{1, {2, 1, 1}}, {2, {1, 1, 0}}, {3, {2, 2, 2}}, {4, {0, 0, 0}}};
    for (const auto& c : cases) {
        LevelController& item = LevelItem(c.level);
        ASSERT_EQ(item.keysArray.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            GameObject& icon = *item.keysArray[i];
            int seen = !icon.activeSelf() ? 0 : icon.GetComponent<Image>()->sprite == item.receivedKeySprite ? 2 : 1;
            EXPECT_EQ(seen, c.icons[i]) << "level " << c.level << ", icon " << i;
        }
    }
    EXPECT_EQ(ChapterItem(1).chapterContent->childCount(), 15);
}

TEST_F(ChaptersMenuTest, TappingALevelPlaysItOrSaysWhyNot) {
    WinLevels(15);  // level 16 is open, but its chapter is not
    LoadHome();
    Frames();
    LevelItem(17).GetComponent<Button>()->Press();
    LevelItem(16).GetComponent<Button>()->Press();
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Win previous levels to unlock this one.",
                                                  "For playing this level, first unlock the chapter  2"}));
    EXPECT_FALSE(PlayerStatus::Instance().currentLevel()) << "neither reached the launch";

    LevelItem(3).GetComponent<Button>()->Press();
    ASSERT_TRUE(PlayerStatus::Instance().currentLevel());
    EXPECT_EQ(PlayerStatus::Instance().currentLevel()->levelNumber, 3);
}

TEST_F(ChaptersMenuTest, UnlockingAChapterWithGemsNeedsTheFullPrice) {
    const struct {
        int gems;
        bool unlocked;
        int left;
    } cases[] = {{10, true, 0}, {9, false, 9}, {25, true, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gems) + " gems");
        Restart();
        GemController::Instance().EarnGems(c.gems);
        LoadHome();
        Frames();
        Get<Button>("Canvas/Menu/Viewport/Content/Chapter 2/Lock/UseGems").Press();
        EXPECT_EQ(GemController::Instance().GetGemNumbers(), c.left);
        EXPECT_EQ(Catalogue().IsChapterUnlocked(2), c.unlocked);
        EXPECT_EQ(Catalogue().GetChaptersArray()[1]->isUnlocked, c.unlocked);
        EXPECT_EQ(ChapterItem(2).lookScreenPanel->activeSelf(), !c.unlocked);
        std::vector<std::string> expectedAlerts;
        if (c.unlocked) expectedAlerts.push_back("Congratulations. Chapter 2 was successfully unlocked.");
        EXPECT_EQ(Alerts(), expectedAlerts);
        auto events = Events();
        // The attempt is logged before the price is checked, refused or not.
        EXPECT_TRUE(Has(events, "tryToUnlookChapter chapter=2 by=gem userGems=" + std::to_string(c.gems)));
        EXPECT_EQ(Has(events, "UnlookCapter2"), c.unlocked);
    }
}

TEST_F(ChaptersMenuTest, AWatchedVideoUnlocksTheChapterAndNoVideoLeavesItLocked) {
    LoadHome();
    UnlockChapter& offer = Get<UnlockChapter>("Canvas/Menu/Viewport/Content/Chapter 3/Lock");
    offer.ViewVideoToUnlockChapter();  // nothing loaded yet: the ad handler's alert, no subscription
    EXPECT_FALSE(offer.subscribed());
    EXPECT_FALSE(Catalogue().IsChapterUnlocked(3));

    Run(4);  // a video loads
    offer.ViewVideoToUnlockChapter();
    EXPECT_TRUE(offer.subscribed());
    Run(1);
    ASSERT_TRUE(services->overlays->CloseVideo());  // closed before its end: no reward, and no waiting on
    Run(0.1);
    EXPECT_FALSE(offer.subscribed());
    EXPECT_FALSE(Catalogue().IsChapterUnlocked(3));
    EXPECT_TRUE(ChapterItem(3).lookScreenPanel->activeSelf());

    Run(4);  // the next video loads
    offer.ViewVideoToUnlockChapter();
    EXPECT_TRUE(offer.subscribed());
    Run(8);  // watched to its end
    EXPECT_FALSE(offer.subscribed());
    EXPECT_TRUE(Catalogue().IsChapterUnlocked(3));
    EXPECT_FALSE(ChapterItem(3).lookScreenPanel->activeSelf());
    EXPECT_TRUE(Has(Events(), "tryToUnlookChapter chapter=3 by=video userGems=0"));
}

TEST_F(ChaptersMenuTest, TheMenuScrollsWithAFingerOrAMouseDragAndGlidesOn) {
    // The drag moves 300 pixels up over ten frames, then lets go while moving. The mouse comes as a
    // window reports it, through the window's event pump (top-left pixels); the finger as a phone does.
    SdlInputPump pump(540, 960);
    auto mouseEvent = [&](Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = 960 - static_cast<int>(at.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = 960 - static_cast<int>(at.y);
        }
        pump.Translate(e, *input);
    };
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        Restart();
        LoadHome();
        Frames(2);
        At("Canvas/Tutor").SetActive(false);
        const float start = ScrollY();
        for (int i = 0; i <= 10; ++i) {
            const Vec2 at{270, 300.f + 30.f * static_cast<float>(i)};
            if (mouse)
                mouseEvent(i == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEMOTION, at);
            else
                input->PushTouch(0, i == 0 ? TouchPhase::Began : TouchPhase::Moved, at);
            Frames();
        }
        const float dragged = ScrollY() - start;
        EXPECT_NEAR(dragged, 270, 40) << "the list follows the pointer";
        if (mouse)
            mouseEvent(SDL_MOUSEBUTTONUP, {270, 600});
        else
            input->PushTouch(0, TouchPhase::Ended, {270, 600});
        Frames(30);
        EXPECT_GT(ScrollY() - start, dragged + 50) << "it glides on after a flick";
        EXPECT_TRUE(Alerts().empty()) << "a drag that starts on a level does not press it";
        EXPECT_FALSE(PlayerStatus::Instance().currentLevel());
    }
}

}  // namespace
}  // namespace lumeko::test
