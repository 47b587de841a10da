// The gem and star counters follow the wallet and the catalogue; the gems-spent effect and the end-of-chapter
// panel with its fireworks keep their timings and stay silent with sound effects off.
#include "ui/Counters.h"

#include "core/PlayerStatus.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "tests/ui/MenuFixture.h"

namespace lumeko::test {
namespace {

// Each test sets up the gem or star state first and loads the scene afterwards, so the first text
// checked shows what a counter reads at start. Later changes go through the same controllers while
// the scene is running.
class CountersTest : public MenuFixture {
protected:
    // The home screen's gem counter on its own, with its real animations.
    void LoadGemCounter(bool showReceive) {
        // The flag is spliced in as a bare JSON literal between two raw strings, so brackets
        // opened in the first are closed in the second. Gem and star counters share the scene,
        // which lets the star test load it too.
        Load(std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Gems", "components": [{"type": "RectTransform"}, {"type": "Animator", "controller": "TotalGems"},
            {"type": "TotalGems", "animator": "Canvas/Gems:Animator", "gemsText": "Canvas/Gems/Count",
             "showReceiveAnimationonDiplay": )") +
             (showReceive ? "true" : "false") + R"(}], "children": [
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
          {"name": "Stars", "components": [{"type": "RectTransform"}, {"type": "Text"},
            {"type": "TotalStars", "starsText": "Canvas/Stars"}]}]}]})");
    }
    Animator& GemAnimator() { return Get<Animator>("Canvas/Gems"); }
    // Both flags go into one string, so a failed comparison shows the two together; a clear flag
    // reads "-".
    std::string Flags() {
        return std::string(GemAnimator().GetBool("useGem") ? "use" : "-") + "/" +
               (GemAnimator().GetBool("receiveGem") ? "receive" : "-");
    }
};

TEST_F(CountersTest, TheGemCounterFollowsSpendsAndEarnings) {
    GemController::Instance().EarnGems(25);
    LoadGemCounter(false);
    Frames();
    EXPECT_EQ(TextAt("Canvas/Gems/Count"), "25");
    EXPECT_EQ(Flags(), "-/-");

    // No frame runs between a change and its check: the counter has to update within the call
    // itself, 25 - 10 = 15 and then 15 + 5 = 20.
    GemController::Instance().UseGems(10);
    EXPECT_EQ(TextAt("Canvas/Gems/Count"), "15");
    EXPECT_EQ(Flags(), "use/-");
    GemController::Instance().EarnGems(5);
    EXPECT_EQ(TextAt("Canvas/Gems/Count"), "20");
    EXPECT_EQ(Flags(), "use/receive") << "both stay set until an animation ends";

    Frames(60);  // the animation that started ends with resetTrigger
    EXPECT_EQ(Flags(), "-/-");
    EXPECT_FALSE(GemController::Instance().UseGems(30));
    EXPECT_EQ(TextAt("Canvas/Gems/Count"), "20") << "a refused spend changes nothing";
}

TEST_F(CountersTest, TheGainAnimationPlaysHalfASecondAfterStartWhenAsked) {
    GemController::Instance().EarnGems(7);
    LoadGemCounter(true);
    // 25 frames are about 0.42 s and the next 10 make about 0.58 s, so the checks sit on either
    // side of the half second without depending on the exact frame.
    Frames(25);
    EXPECT_FALSE(GemAnimator().GetBool("receiveGem"));
    Frames(10);
    EXPECT_TRUE(GemAnimator().GetBool("receiveGem"));
    // The animation is only for show: the 7 gems earned before loading are not added a second
    // time.
    EXPECT_EQ(TextAt("Canvas/Gems/Count"), "7");
    EXPECT_EQ(GemController::Instance().GetGemNumbers(), 7);
}

TEST_F(CountersTest, TheStarCounterFollowsTheCatalogue) {
    LevelChapterController& catalogue = LevelChapterController::Instance();
    // The counter adds up the stars received, not those on offer: level 1 offers 3 but gave 2, so
    // the text is "2".
    catalogue.SetLevelKeysNumber(1, 3);
    catalogue.SetIsUserWinLevel(1, true);
    catalogue.SetLevelReceivedKeysNumber(1, 2);
    LoadGemCounter(false);
    Frames();
    EXPECT_EQ(TextAt("Canvas/Stars"), "2");

    // The win is written to a copy of the second level and reaches the counter through
    // UpdateLevelData, which must refresh the text at once: 2 + 3 = 5.
    LevelRef won = catalogue.CloneLevel(catalogue.GetChaptersArray()[0]->levelsArray[1]);
    won->keysNumber = 3;
    won->isUserWin = true;
    won->receivedKeysNumber = 3;
    catalogue.UpdateLevelData(won);
    EXPECT_EQ(TextAt("Canvas/Stars"), "5");
}

class EndOfChapterTest : public MenuFixture {
protected:
    // The sound setting and the current level are set before the scene loads, so the panel finds
    // them when it starts. A test that changes a chapter's unlocked flag does so before calling
    // this. Chapters count from 1 and the array from 0.
    void ShowPanel(bool sfx, int chapter = 2) {
        PlayerStatus::Instance().SetSfx(sfx);
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        // Level 30 ends chapter 2.
        PlayerStatus::Instance().SetCurrentLevel(chapters[static_cast<size_t>(chapter - 1)]->levelsArray[14]);
        Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceWidth": 540}], "children": [
          {"template": "Prefabs/EndOfChapter"}]}]})");
    }
    // A firework counts as burst only when its object is active and its animator is enabled;
    // either alone is not enough.
    int FireworksBurst() {
        int n = 0;
        for (const char* f : {"F1", "F2", "F3", "F4"}) {
            GameObject& g = At(std::string("Canvas/EndOfChapter/Fireworks/") + f);
            auto* fw = g.GetComponent<Firework>();
            if (g.activeSelf() && fw->animator->enabled()) ++n;
        }
        return n;
    }
};

// The congratulation's second line says what is true of the next chapter.
TEST_F(EndOfChapterTest, TheCongratulationSaysHowToGoOnOrThatMoreIsComing) {
    const struct {
        int chapter;
        bool nextOpen;
        const char* then;
    } cases[] = {
        {1, true, "Now you can start the next chapter."},
        {1, false, "Unlock chapter 2 on the home screen, with gems or a video, to go on."},
        {3, false, "More chapters are coming soon."},  // chapter 4 is only announced
    };
    for (const auto& c : cases) {
        Restart();
        // The chapter number, used as an index from 0, lands on the following chapter: 1 gives
        // chapter 2, and 3 gives the announced chapter 4.
        LevelChapterController::Instance().GetChaptersArray()[static_cast<size_t>(c.chapter)]->isUnlocked = c.nextOpen;
        ShowPanel(false, c.chapter);
        Frames();
        // The comparison is exact, so the two spaces before "completed" are part of the expected
        // text.
        EXPECT_EQ(
            TextAt("Canvas/EndOfChapter/Window/Message"),
            "Congratulations! You've  completed chapter " + std::to_string(c.chapter) + " successfully.\n" + c.then);
    }
}

TEST_F(EndOfChapterTest, ThePanelCongratulatesBurstsItsFireworksAndLeavesAfterFiveSeconds) {
    LevelChapterController::Instance().GetChaptersArray()[2]->isUnlocked = true;
    ShowPanel(true);
    Frames();
    EXPECT_EQ(TextAt("Canvas/EndOfChapter/Window/Message"),
              "Congratulations! You've  completed chapter 2 successfully.\nNow you can start the next chapter.");
    EXPECT_EQ(FireworksBurst(), 0);
    Frames(60);
    EXPECT_TRUE(Get<EndOfChapter>("Canvas/EndOfChapter").audioSource->isScheduled() ||
                Get<EndOfChapter>("Canvas/EndOfChapter").audioSource->isPlaying());
    // With the 1 + 60 frames already run this makes 299.
    Frames(4 * 60 - 2);  // 4.98 s: every firework has burst, the panel is still up
    EXPECT_EQ(FireworksBurst(), 4);
    Frames(12);  // 5.18 s: closing
    EXPECT_NE(engine->FindPath("Canvas/EndOfChapter"), nullptr);
    Frames(3);  // 5.23 s
    // FindPath also finds inactive objects, so a null result means the panel is gone from the
    // scene, not merely hidden.
    EXPECT_EQ(engine->FindPath("Canvas/EndOfChapter"), nullptr);
}

TEST_F(EndOfChapterTest, ThePanelAsAPlayerSeesItIsSavedForALook) {
    // Over a level's own backdrop, 2.5 s in: fireworks burst around the congratulation. The picture is left
    // in the test's folder (end_of_chapter.png) for whoever changes the panel to look at.
    ShowPanel(false);
    // The backdrop needs the loaded Canvas as its parent, so it is made after ShowPanel. Anchors
    // at opposite corners with no extra size stretch it over the whole canvas, and sibling index 0
    // puts it behind the panel.
    GameObject& backdrop = GameObject::Create("Backdrop", &At("Canvas"));
    RectTransform& r = backdrop.AddComponent<RectTransform>();
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({1, 1});
    r.SetSizeDelta({0, 0});
    backdrop.AddComponent<Image>().sprite = Sprite::Find("DemoSky");
    backdrop.transform().SetSiblingIndex(0);
    Frames(150);
    std::string error;
    // Only the saving is checked; the picture is not compared with another.
    EXPECT_TRUE(render->display().SavePng("end_of_chapter.png", error)) << error;
    EXPECT_GE(FireworksBurst(), 1);
}

TEST_F(EndOfChapterTest, WithSoundEffectsOffTheFireworksAreSilent) {
    ShowPanel(false);
    // Checking every frame catches even a short sound, and 300 frames end before the panel is
    // removed, so the lookup still finds it.
    for (int i = 0; i < 5 * 60; ++i) {
        Frames();
        AudioSource& sound = *Get<EndOfChapter>("Canvas/EndOfChapter").audioSource;
        ASSERT_FALSE(sound.isPlaying() || sound.isScheduled()) << "frame " << i;
    }
    // Shows that the silence was not for want of fireworks.
    EXPECT_EQ(FireworksBurst(), 4);
}

TEST_F(CountersTest, TheGemsSpentEffectPlaysEachShowingAndSoundsOnlyWithSoundEffects) {
    // The object starts inactive and neither the clip nor the sound starts by itself, so whatever
    // plays was started by the effect's own component on being shown.
    Load(R"({"objects": [{"name": "Effect", "active": false, "components": [
        {"type": "Animation", "clip": "TotalGems/Use", "playAutomatically": false},
        {"type": "AudioSource", "clip": "Coin", "playOnAwake": false}, {"type": "GemLoseAnimation"}]}]})");
    // Both passes use the same object, so the second also proves that the effect can replay and
    // that the first pass's coin sound is no longer running.
    for (bool sfx : {true, false}) {
        PlayerStatus::Instance().SetSfx(sfx);
        GameObject& effect = *engine->FindPath("Effect");
        effect.SetActive(true);
        EXPECT_TRUE(effect.GetComponent<Animation>()->isPlaying());
        AudioSource& sound = *effect.GetComponent<AudioSource>();
        EXPECT_EQ(sound.isPlaying() || sound.isScheduled(), sfx);
        effect.GetComponent<GemLoseAnimation>()->CloseAnimation();
        EXPECT_FALSE(effect.activeSelf()) << "ready for the next showing";
    }
}

}  // namespace
}  // namespace lumeko::test
