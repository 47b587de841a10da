// What the player buys in a level with gems or a watched video: the skip of a lost level, extra coins, the
// doubling of a win's gems, and hint spots; and the bar that times the doubling offer.
#include "core/SecurePrefs.h"
#include "level/GetExtraCoins.h"
#include "level/LevelSkip.h"
#include "level/ProgressBar.h"
#include "progress/HintController.h"
#include "progress/HintSpotController.h"
#include "services/AdsHandler.h"
#include "tests/level/LevelFixture.h"
#include "ui/AlertDialog.h"

namespace lumeko::test {
namespace {

// Exercises the paid offers of a level end to end: each test loads a scene, sets a gem balance,
// presses an offer's handler directly and then advances the engine until the outcome can be read.
// Outcomes are checked in the gem balance, the secure saved values, the event journal and the
// scene objects. A video purchase has a fixed order: the ad must be ready before the press, and
// frames must run afterwards for the answer to arrive. The settings store outlives a rebuilt
// world, so a test replaces it for a clean start or keeps it to imitate a second run of the
// program.
enum class Way { Gems, Video };
// None goes with gem purchases, where no video plays.
enum class Answer { None, Reward, ClosedEarly, ShowFails };

// The accessors below dereference what they find without a check, so the scene or panel that holds
// the object must be there before they are called.
class Offers : public LevelFixture {
protected:
    // Time passes as whole frames of 1/60 s. Adding 0.5 before the cast rounds to the nearest
    // count, so 3.1 s gives 186 frames even if the product lands just under 186.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine->Frame(1.0 / 60);
    }
    /// Starts the ad network and waits for its first video.
    void VideoReady() {
        // Called for its side effect: the wait counts only once the handler exists, so this has to
        // come before the frames.
        AdsHandler::Instance();
        Run(3.1);
        // A fatal assertion leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(AdsHandler::Instance().RewarderVideoIsReady());
    }
    /// Lets the video answer as given.
    void Answer(Answer a) {
        // The method's name hides the enum's inside the class, but a name followed by :: is looked
        // up among types and namespaces only, so Answer::ClosedEarly still resolves.
        if (a == Answer::ClosedEarly) {
            // One second leaves the video still on screen to be closed; the short run after it
            // lets the close reach the subscribers.
            Run(1);
            ASSERT_TRUE(services->overlays->CloseVideo());
            Run(0.1);
        } else {
            // Long enough for the video to play to its end and for its answer to be handled.
            Run(5.2);
        }
    }
    // A waiting offer holds one subscription on each of the three events, so 3 means a single
    // offer is waiting and 0 means it has let go of them all.
    size_t Subscribers() {
        AdsHandler& ads = AdsHandler::Instance();
        return ads.ClaimRewards.Count() + ads.Failed.Count() + ads.ClosedWithoutReward.Count();
    }
    LevelSkip& Skip() {
        return *GameObject::Find("Level")->FindChild("Canvas/Results/Card/Skip")->GetComponent<LevelSkip>();
    }
    // The tests activate the extra coins panel before they use this.
    GetExtraCoins& Coins() { return *GameObject::Find("Offer")->GetComponent<GetExtraCoins>(); }
    GameObject& SpotObject(int i) {
        return *GameObject::Find("Level")->FindChild("Canvas/HintPanel/Card/Picture/Spots/Spot" + std::to_string(i));
    }
    HintSpotController& Spot(int i) { return *SpotObject(i).GetComponent<HintSpotController>(); }
    /// A scene with two hint spots ("Level 8") as the attempt at level `number`, after its first frame.
    void StartWithTwoSpots(int number) {
        // The level number comes from the player's status, not from the scene's name, so it must
        // be set before the load. That is how "Level 8" can be played as level 7.
        PlayerStatus::Instance().SetCurrentLevel(CatalogueLevel(number));
        ASSERT_FALSE(engine->LoadSceneNow("Level 8").has_value());
        engine->Frame(1.0 / 60);
    }
    // A key that was never saved reads as an empty string, which the tests use to tell "not
    // granted".
    std::string Secure(const std::string& key) {
        return SecurePrefs::GetString(key, PlayerStatus::Instance().GetSecurePrefsPass());
    }
    // Opens the results at once instead of waiting for the attempt to run out; the skip button
    // sits on that card.
    void Lose() {
        Complete(0, false);
        Control().ShowGameover();
    }
};

TEST_F(Offers, TheSkipAndTheExtraCoinsArePaidOnceByGemsOrByAVideo) {
    enum Offer { SkipLevel, ExtraCoins };
    // The price is 10 gems: 9 are refused and stay 9, while 10 are taken and leave 0. Video rows
    // keep their balance whatever the answer. The answer's type is written with its full namespace
    // because the fixture's method of the same name hides it.
    const struct {
        const char* name;
        Offer offer;
        Way way;
        int balance;
        ::lumeko::test::Answer answer;
        bool granted;
        int balanceAfter;
    } cases[] = {
        {"skip, 9 gems", SkipLevel, Way::Gems, 9, Answer::None, false, 9},
        {"skip, 10 gems", SkipLevel, Way::Gems, 10, Answer::None, true, 0},
        {"skip, a watched video", SkipLevel, Way::Video, 3, Answer::Reward, true, 3},
        {"skip, a video closed early", SkipLevel, Way::Video, 3, Answer::ClosedEarly, false, 3},
        {"coins, 9 gems", ExtraCoins, Way::Gems, 9, Answer::None, false, 9},
        {"coins, 10 gems", ExtraCoins, Way::Gems, 10, Answer::None, true, 0},
        {"coins, a watched video", ExtraCoins, Way::Video, 0, Answer::Reward, true, 0},
    };
    for (const auto& c : cases) {
        // A fresh store, installed before the world that reads it, keeps rows apart. Otherwise the
        // win saved for level 3 by the 10-gem row would still be there when the video closed early
        // expects none.
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        NewWorld();
        Start(3);
        SetGems(c.balance);
        if (c.way == Way::Video) VideoReady();
        const std::string event = c.offer == SkipLevel ? "tryLevelSkip" : "tryGetExtraCoins";
        // Counted before the press, so that the check below measures this press alone.
        const size_t logged = Events(event).size();
        if (c.offer == SkipLevel) {
            Lose();
            c.way == Way::Gems ? Skip().UseGemToSkipLevel() : Skip().ViewVideoToSkipLevel();
        } else {
            Control().getExtraCoinPanel->SetActive(true);
            engine->Frame(1.0 / 60);  // the panel's first frame writes its captions
            c.way == Way::Gems ? Coins().UseGemToEarnExtraCoins() : Coins().ViewVideoToEarnExtraCoins();
        }
        ASSERT_EQ(Events(event).size(), logged + 1) << c.name << ": every press is logged";
        // The logged balance is the one before payment: the 10-gem rows log userGems=10 although
        // they end with 0.
        EXPECT_EQ(Events(event).back(), event + " chapter=1 level=3 by=" + (c.way == Way::Gems ? "gem" : "video") +
                                            " userGems=" + std::to_string(c.balance))
            << c.name;
        if (c.way == Way::Video) {
            EXPECT_EQ(Subscribers(), 3u) << c.name << ": reward, failure and early close";
            Answer(c.answer);
            EXPECT_EQ(Subscribers(), 0u) << c.name;
        }
        EXPECT_EQ(Gems(), c.balanceAfter) << c.name;
        if (c.offer == SkipLevel) {
            // A granted skip stores the lost level as won; a refused one leaves no value at all.
            EXPECT_EQ(Secure("IsUserWinLevel3"), c.granted ? "1" : "") << c.name;
            EXPECT_EQ(Events("levelSkiped").size(), c.granted ? 1u : 0u) << c.name;
        } else {
            // The level's budget is 150 and the offer adds 500, hence 650.
            EXPECT_EQ(Control().levelCoin, c.granted ? 650 : 150) << c.name;
            EXPECT_EQ(Control().getExtraCoinPanel->activeSelf(), !c.granted) << c.name << ": closed when paid";
            EXPECT_EQ(GameObject::Find("GemsSpent") != nullptr, c.granted && c.way == Way::Gems) << c.name;
            EXPECT_EQ(Events("earnExtraCoins").size(), c.granted ? 1u : 0u) << c.name;
        }
    }
}

TEST_F(Offers, ExtraCoinsExplainThemselves) {
    Start();
    Control().getExtraCoinPanel->SetActive(true);
    engine->Frame(1.0 / 60);
    EXPECT_EQ(Coins().gemNumbers(), 10);
    EXPECT_EQ(Coins().gemText->text, "You can exchange 10 gems for 500 coins.");
    EXPECT_EQ(Coins().videoText->text, "You can earn 500 extra coins by watching a video.");
}

TEST_F(Offers, AWatchedVideoGrantsItsActionOnceEvenAfterRepeatedPresses) {
    Start(2);
    VideoReady();
    Control().getExtraCoinPanel->SetActive(true);
    engine->Frame(1.0 / 60);
    Coins().ViewVideoToEarnExtraCoins();
    Coins().ViewVideoToEarnExtraCoins();  // pressed again while the video is on: one subscription
    EXPECT_EQ(Subscribers(), 3u);
    Answer(Answer::Reward);
    // 150 + 500: a second grant from the repeated press would show as 1150.
    EXPECT_EQ(Control().levelCoin, 650);
    EXPECT_EQ(Subscribers(), 0u);

    // A scene left while a video runs leaves no subscription behind.
    Run(3.1);
    // The first grant closed the panel, so it is opened again for a second purchase.
    Control().getExtraCoinPanel->SetActive(true);
    Coins().ViewVideoToEarnExtraCoins();
    ASSERT_EQ(Subscribers(), 3u);
    // The scene goes while all three subscriptions are still held, so the offer has to drop them
    // as it is torn down, without any answer from the video.
    ASSERT_FALSE(engine->LoadSceneNow("Home").has_value());
    engine->Frame(1.0 / 60);
    EXPECT_EQ(Subscribers(), 0u);
}

TEST_F(Offers, AVideoDoublesTheGemsOfTheWin) {
    // The win's gems are credited before the offer is pressed, and the video adds the same amount
    // again. With two keys, 0 + 4 = 4 is the logged userGems and 4 + 4 = 8 the final balance; with
    // no keys it is 2, then 4.
    const struct {
        int keysGotten;  // of the scene's two, at the first win of level 5
        int earned;
        const char* shownAfter;
        int gemsAfter;
    } cases[] = {
        {2, 4, "8", 8},
        {0, 2, "4", 4},
    };
    for (const auto& c : cases) {
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        NewWorld();
        SetGems(0);
        Start(5);
        // Waiting here, before the results open, keeps the 3.1 s from running on the offer's own
        // timer.
        VideoReady();
        Complete(c.keysGotten);
        Control().ShowGameover();
        ASSERT_EQ(Control().earned(), c.earned);
        ProgressBar& offer = *GameObject::Find("Double")->GetComponent<ProgressBar>();
        offer.ViewVideo();
        EXPECT_EQ(Events("tryToDoubleEarnedGems").back(),
                  "tryToDoubleEarnedGems level=Level 5 by=video gameGems=" + std::to_string(c.earned) +
                      " userGems=" + std::to_string(c.earned));
        Answer(Answer::Reward);
        EXPECT_EQ(Gems(), c.gemsAfter);
        EXPECT_EQ(Control().gameoverEarnedText->text, c.shownAfter);
        EXPECT_TRUE(offer.DoubleAnimation->GetBool("animate"));
    }
}

TEST_F(Offers, TheBarRunsItsWayOnceAndClosesItsOffer) {
    // A starting time outside 0 to maximumTime is replaced by the end the bar starts from: -1
    // becomes 3 when decreasing, 5 becomes 0 when increasing. The third row's 1.5 lies inside and
    // is kept.
    const struct {
        ProgressBarType type;
        float currentTime, maximumTime;
        float startsAt;
        float endsWith;
    } cases[] = {
        {ProgressBarType::decreasing, -1, 3, 3, 0},
        {ProgressBarType::increasing, 5, 3, 0, 3},
        {ProgressBarType::decreasing, 1.5f, 3, 1.5f, 0},  // inside the range: goes on from there
    };
    for (const auto& c : cases) {
        Start();
        GameObject& offer = GameObject::Create("Offer under test");
        GameObject& bar = GameObject::Create("Bar", &offer);
        // The bar stays inactive while its fields are filled in, because activation is what reads
        // them. The start value is checked right after SetActive, before any frame has run.
        bar.SetActive(false);
        auto& fill = GameObject::Create("Fill", &bar).AddComponent<RectTransform>();
        auto& pb = bar.AddComponent<ProgressBar>();
        pb.progressBarType = c.type;
        pb.currentTime = c.currentTime;
        pb.maximumTime = c.maximumTime;
        pb.burning.Reset(&fill);
        pb.closeOnTimeEnded.Reset(&offer);
        std::vector<float> ends;
        // Keeps the time passed with each call, so the list shows both how often the end was
        // raised and with what value.
        struct Catcher {
            std::vector<float>* ends;
            void On(Object*, float t) { ends->push_back(t); }
        } catcher{&ends};
        pb.progressTimeEnded.Add(&catcher, &Catcher::On);
        bar.SetActive(true);
        EXPECT_FLOAT_EQ(pb.currentTime, c.startsAt);
        engine->Frame(0.5);
        const float expected = c.type == ProgressBarType::decreasing ? c.startsAt - 0.5f : c.startsAt + 0.5f;
        // The fill's right anchor is the fraction of time: after half a second the rows give
        // 2.5/3, 0.5/3 and 1/3.
        EXPECT_NEAR(fill.anchorMax().x, expected / c.maximumTime, 1e-5);
        // Five more seconds go well past the 3 s maximum, so a bar that raised its end repeatedly
        // would leave more than one entry.
        for (int i = 0; i < 10; ++i) engine->Frame(0.5);
        EXPECT_EQ(ends, std::vector<float>{c.endsWith}) << "raised once, in the frame it ran out";
        EXPECT_FALSE(offer.activeSelf());
    }
}

TEST_F(Offers, HintSpotsStayUncoveredAcrossRunsAndNeverShareASavedKey) {
    StartWithTwoSpots(7);
    SetGems(5);
    EXPECT_EQ(Spot(0).gemNeeded, 3);
    EXPECT_EQ(Spot(1).indexInHintArray, 1);
    EXPECT_EQ(Spot(1).LevelNumber, 7);
    GameObject::Find("Hint")->GetComponent<HintController>()->ShowHintPanel();
    EXPECT_TRUE(GameObject::Find("HintPanel"));
    EXPECT_EQ(Events("openHintPanel").back(), "openHintPanel level=7 userGems=5");

    // The spot costs 3 of the 5 gems. The attempt is logged with the balance before payment, and
    // the saved key joins level 7 and index 1 into 71.
    Spot(1).UnlockWithGem();
    EXPECT_EQ(Events("tryToUnlookHintSpot").back(),
              "tryToUnlookHintSpot indexInHintArray=1 level=7 by=gem gemNeeded=3 userGems=5");
    EXPECT_EQ(Gems(), 2);
    EXPECT_EQ(Secure("HintSpotUnlocked71"), "1");
    EXPECT_FALSE(SpotObject(1).activeSelf()) << "uncovered";
    EXPECT_EQ(Events("unlookHintSpot").back(), "unlookHintSpot indexInHintArray=1 level=7");
    auto alerts = GameObject::Find("Canvas")->GetComponentsInChildren<AlertDialog>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->text->text, "Unlocked!");
    Run(1.5);
    EXPECT_TRUE(GameObject::Find("Canvas")->GetComponentsInChildren<AlertDialog>().empty()) << "closed after 1 s";

    // A press that cannot be paid is still logged as an attempt, but takes no gems and leaves the
    // spot covered.
    Spot(0).UnlockWithGem();  // 2 gems for a price of 3
    EXPECT_EQ(Events("tryToUnlookHintSpot").back(),
              "tryToUnlookHintSpot indexInHintArray=0 level=7 by=gem gemNeeded=3 userGems=2");
    EXPECT_EQ(Gems(), 2);
    EXPECT_TRUE(SpotObject(0).activeSelf());

    // The program again, on the same saved data.
    NewWorld();
    StartWithTwoSpots(7);
    EXPECT_FALSE(SpotObject(1).activeSelf());
    EXPECT_TRUE(SpotObject(0).activeSelf());

    // The joined key keeps its saved form; the one-digit index is what keeps two spots apart.
    EXPECT_EQ(HintSpotController::SavedKey(11, 1), "HintSpotUnlocked111");
    // Level 11 with index 1 and level 1 with index 11 would both join to 111. With ten spots at
    // most, indexes run from 0 to 9, so the last digit is always the index and the rest the level.
    EXPECT_EQ(HintController::kMaxHintSpots, 10);
}

TEST_F(Offers, SpotsBeyondTheLimitOrWithoutAnIndexAreNeverSold) {
    Start(1);
    SetGems(20);
    // A holder of eleven spots: the eleventh would share its key with another level's spot.
    GameObject& panel = GameObject::Create("Big hint", GameObject::Find("Canvas"));
    // Inactive until the spots and their holder are in place, since the controller numbers the
    // spots when the panel is activated.
    panel.SetActive(false);
    GameObject& holder = GameObject::Create("Spots", &panel);
    for (int i = 0; i < 11; ++i)
        GameObject::Create("Big spot " + std::to_string(i), &holder).AddComponent<HintSpotController>();
    auto& hints = panel.AddComponent<HintController>();
    hints.hintSpotsHolder.Reset(&holder);
    // Capture has to begin before the activation, which is when the surplus spot is reported.
    Log::StartCapture();
    panel.SetActive(true);
    auto spot = [&](int i) { return holder.GetChild(i).GetComponent<HintSpotController>(); };
    // Index 9 is the last one handed out; the eleventh spot gets -1, which marks it as not for
    // sale.
    EXPECT_EQ(spot(9)->indexInHintArray, 9);
    EXPECT_EQ(spot(10)->indexInHintArray, -1);
    bool reported = false;
    for (const auto& line : Log::Captured()) reported = reported || line.find("11 hint spots") != std::string::npos;
    EXPECT_TRUE(reported);

    // An unaffordable press would still log an attempt, so an unchanged count shows that these
    // presses are turned away earlier, before any price is considered.
    const size_t logged = Events("tryToUnlookHintSpot").size();
    spot(10)->UnlockWithGem();
    spot(10)->UnlockWithVideo();
    EXPECT_EQ(Gems(), 20) << "nothing taken for an unlock that could not be saved";
    EXPECT_EQ(Events("tryToUnlookHintSpot").size(), logged);
    EXPECT_FALSE(spot(10)->Unlocked());
}

TEST_F(Offers, TheUnlockAlertMayBeClosedByThePlayerFirst) {
    Start(6);
    SetGems(3);
    Spot(0).UnlockWithGem();
    auto alerts = GameObject::Find("Canvas")->GetComponentsInChildren<AlertDialog>();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->CloseDialog();
    // Half a second for the dialog to go, still ahead of the timed close at one second; the next
    // run then carries time past that moment.
    Run(0.5);
    ASSERT_TRUE(GameObject::Find("Canvas")->GetComponentsInChildren<AlertDialog>().empty());
    Run(1);  // the alert's own close, one second after the unlock, finds nothing to close
    EXPECT_EQ(Secure("HintSpotUnlocked60"), "1");
}

TEST_F(Offers, WithoutALevelTheHintButtonHidesAndThePurchasesNameNoLevel) {
    Start(0);
    EXPECT_EQ(GameObject::Find("Hint"), nullptr);
    SetGems(0);
    VideoReady();
    // With no current level this win earns 0 gems, where a numbered level gives 2 for the same
    // result, so doubling it leaves the balance at 0.
    Complete(0);
    Control().ShowGameover();
    GameObject::Find("Level")->FindChild("Canvas/Results/Card/Earned/Double")->GetComponent<ProgressBar>()->ViewVideo();
    EXPECT_EQ(Events("tryToDoubleEarnedGems"),
              std::vector<std::string>{"tryToDoubleEarnedGems level=null by=video gameGems=0 userGems=0"});
    Answer(Answer::Reward);
    // Refused for lack of gems, yet logged, with both chapter and level written as null.
    Skip().UseGemToSkipLevel();
    EXPECT_EQ(Events("tryLevelSkip"),
              std::vector<std::string>{"tryLevelSkip chapter=null level=null by=gem userGems=0"});
}

}  // namespace
}  // namespace lumeko::test
