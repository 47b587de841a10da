// The settled end: an attempt whose outcome can no longer change runs its time out at once and ends as the
// time-up ends it, with the same results, saved data and journal; the settle test itself; the Stop control
// and the retry that puts the placement back.
#include "level/ButtonAddController.h"
#include "level/LastAttempt.h"
#include "level/Settle.h"
#include "level/StartControl.h"
#include "platform/anim/Animation.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/level/LevelFixture.h"

namespace lumeko::test {
namespace {

// The fixture's one slot: a ramp rolls the ball into the box past one key of two, a cup catches it at
// rest away from the box, a spring bounces it in place for ever.
constexpr int kRamp = 1, kCup = 2, kSpring = 3;

class SettledEnd : public LevelFixture {
protected:
    /// What the player and the saved data see of one attempt.
    struct Seen {
        bool win = false;
        std::string caption, keys, time, coins, earned;
        std::vector<std::string> saved, journal;
        double cardAt = -1;  // seconds from Play to the results card
    };

    /// A fresh program (store, services, catalogue) playing the fixture as level 7 with `code` in its slot.
    Seen Play(int code, bool settledEnd) {
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        engine.reset();
        RegisterAllTypes();
        engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR, 1, LUMEKO_DEVCONTENT_DIR});
        AnimationSystem::Of(*engine);
        InstallPhysics(*engine);
        Install();
        GameControl::settledEnd = settledEnd;
        PlayerStatus::Instance().SetCurrentLevel(CatalogueLevel(7));
        EXPECT_FALSE(engine->LoadSceneNow("SettleFixture").has_value());
        Run(2.0 / 60);
        EXPECT_EQ(SlotAt().selectElement(code), 1);
        Play().play();
        Seen seen;
        for (int frame = 1; frame <= 40 * 60 && seen.cardAt < 0; ++frame) {
            engine->Frame(1.0 / 60);
            if (Control().resultsShown()) seen.cardAt = frame / 60.0;
        }
        GameControl::settledEnd = true;
        GameControl& c = Control();
        seen.win = c.gameOverNext->activeSelf();
        seen.caption = c.gameOverText->text;
        seen.keys = c.gameOverStars->text;
        seen.time = c.gameOverTime->text;
        seen.coins = c.gameOverCoin->text;
        seen.earned = c.gameoverEarnedText->text;
        // Secure values read as their text: each write draws a fresh IV.
        const std::string pass = BuildSettings::Main().Get("securePrefsPass").value_or("");
        for (const auto& e : store().Entries()) {
            std::string value = e.kind == SettingsStore::Kind::Int ? std::to_string(e.intValue) : e.textValue;
            if (std::string plain; e.kind != SettingsStore::Kind::Int && SecureCipher().TryDecrypt(value, pass, plain))
                value = plain;
            seen.saved.push_back(e.key + "=" + value);
        }
        seen.journal = Journal();
        return seen;
    }

    ButtonAddController& SlotAt() { return *GameObject::Find("World/Slot")->GetComponent<ButtonAddController>(); }
    StartControl& Play() { return *GameObject::Find("Level/Canvas/Play")->GetComponent<StartControl>(); }
};

TEST_F(SettledEnd, EndsAsTheTimeUpWouldWithTheSameResultsSavedDataAndJournal) {
    struct Case {
        const char* what;
        int code;
        bool win;
        const char* keys;
        bool settles;  // false: the card opens at the time-up either way
    };
    const Case cases[] = {
        {"a win with a key missing", kRamp, true, "1", true},
        {"a loss at rest", kCup, false, "0", true},
        {"a loss bouncing in place for ever", kSpring, false, "0", false},
    };
    for (const Case& c : cases) {
        const Seen timeUp = Play(c.code, false);
        const Seen settled = Play(c.code, true);
        EXPECT_EQ(settled.win, c.win) << c.what;
        EXPECT_EQ(settled.keys, c.keys) << c.what;
        EXPECT_EQ(settled.time, "0") << c.what;
        // Everything but the moment is the time-up's.
        EXPECT_EQ(settled.win, timeUp.win) << c.what;
        EXPECT_EQ(settled.caption, timeUp.caption) << c.what;
        EXPECT_EQ(settled.keys, timeUp.keys) << c.what;
        EXPECT_EQ(settled.time, timeUp.time) << c.what;
        EXPECT_EQ(settled.coins, timeUp.coins) << c.what;
        EXPECT_EQ(settled.earned, timeUp.earned) << c.what;
        EXPECT_EQ(settled.saved, timeUp.saved) << c.what;
        EXPECT_EQ(settled.journal, timeUp.journal) << c.what;
        EXPECT_NEAR(timeUp.cardAt, 20, 0.05) << c.what;
        if (c.settles)
            EXPECT_LT(settled.cardAt, 6) << c.what;
        else
            EXPECT_EQ(settled.cardAt, timeUp.cardAt) << c.what;
    }
}

TEST_F(SettledEnd, TheTimerVisiblyRunsOutInAboutHalfASecond) {
    Play(kCup, true);
    // Played again, watched: from the first frame of the run-out to the card.
    GameControl::settledEnd = true;
    engine->LoadSceneNow("SettleFixture");
    Run(2.0 / 60);
    SlotAt().selectElement(kCup);
    Play().play();
    int runOutFrames = 0;
    std::vector<std::string> shown;
    while (!Control().resultsShown() && runOutFrames < 600) {
        engine->Frame(1.0 / 60);
        if (!Control().runningOut() || Control()._LevelEnded()) continue;
        ++runOutFrames;
        const std::string t = Control().remainingTime->text;
        if (shown.empty() || shown.back() != t) shown.push_back(t);
    }
    EXPECT_NEAR(runOutFrames / 60.0, GameControl::kRunOutSeconds, 2.0 / 60);
    EXPECT_GT(shown.size(), 5u) << "the seconds count down on screen";
    // Behind the card the HUD has come down to 0, as the card's time left says.
    EXPECT_EQ(Control().remainingTime->text, "0");
}

TEST_F(SettledEnd, TheSettleTestWaitsForEveryBodyEveryDelayedCallAndEveryClip) {
    Start();
    Physics2D::SetGravity({0, 0});
    GameObject& ball = GameObject::Create("Ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>();
    struct Case {
        const char* what;
        std::function<void()> make;
        bool settled;
        double wait = 1.5;  // long enough for a body at rest to fall asleep
    };
    GameObject* fuse = nullptr;
    const Case cases[] = {
        {"a body moving",
         [&] {
             body.SetVelocity({1, 0});
         },
         false},
        {"every body at rest and asleep",
         [&] {
             body.SetVelocity({0, 0});
         },
         true},
        {"a delayed destruction to come", [&] { fuse = &GameObject::Create("Fuse"), GameObject::Destroy(fuse, 5); },
         false},
        {"the delayed destruction done", [&] { Run(5.1); }, true},
        {"a clip playing",
         [&] {
             std::string error;
             GameObject& spring = GameObject::Instantiate(*engine->LoadTemplate("Prefabs/Items/Spring", error));
             spring.transform().SetPosition({30, 30, 0});  // out of everybody's way
             spring.GetComponentInChildren<Animation>()->Play();
         },
         false, 0.1},
        {"the clip at its end", [&] {}, true, 0.5},
    };
    for (const Case& c : cases) {
        c.make();
        Run(c.wait);
        EXPECT_EQ(IsSettled(*engine), c.settled) << c.what;
    }
}

TEST_F(SettledEnd, ABodyKeptAwakeButStillSettlesAfterHalfASecondAndACreepingOneNever) {
    Start();
    Physics2D::SetGravity({0, 0});
    GameObject& ball = GameObject::Create("Ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>();
    Run(3);  // the level's own bodies asleep, its banner gone
    struct Case {
        const char* what;
        Vec2 velocity;
        bool settles;
    };
    const Case cases[] = {{"awake, not moving", {0, 0}, true}, {"creeping at 0.2 units a second", {0.2f, 0}, false}};
    for (const Case& c : cases) {
        SettleWatch watch;
        double settledAt = -1;
        for (int frame = 1; frame <= 60 && settledAt < 0; ++frame) {
            body.SetVelocity(c.velocity);
            body.WakeUp();  // as a body the physics never lets sleep
            engine->Frame(1.0 / 60);
            EXPECT_FALSE(IsSettled(*engine)) << c.what << ": awake";
            if (watch.Settled(*engine)) settledAt = frame / 60.0;
        }
        if (c.settles)
            EXPECT_NEAR(settledAt, SettleWatch::kStillSeconds, 2.0 / 60) << c.what;
        else
            EXPECT_LT(settledAt, 0) << c.what;
    }
}

// Level 1 as a player meets it: one slot offering a ramp (1) and a cup (2), a budget of 150.
class StopAndRetry : public LevelFixture {
protected:
    ButtonAddController& Slot() { return *GameObject::Find("World/Slot")->GetComponent<ButtonAddController>(); }
    StartControl& PlayButton() { return *GameObject::Find("Level/Canvas/Play")->GetComponent<StartControl>(); }
    int Coins() { return Control().levelCoin; }
    /// The frames a scene load takes to run the new scene's first frames.
    void Reloaded() { Run(3.0 / 60); }
};

TEST_F(StopAndRetry, StopAndRetryLoadTheLevelAgainWithThePlacementBoughtAgainAndTheTrail) {
    Start();
    Run(0.2);
    ASSERT_TRUE(GameObject::Find("Level/Canvas/Banner")) << "the banner opens the first load";
    ASSERT_EQ(Slot().selectElement(1), 1);
    const int coins = Coins();
    PlayButton().play();
    Run(1);
    PlayButton().play();  // Stop
    EXPECT_EQ(store().GetInt("winWithoutLoos", -1), 0) << "a stop counts as a loss for the run of wins";
    EXPECT_EQ(store().GetInt("tryInLevel", 0), 1) << "a try of the same level";
    Reloaded();
    auto putBack = [&](const char* how) {
        EXPECT_FALSE(PlayMode::inPlayMode()) << how;
        EXPECT_EQ(Slot().placedCode(), 1) << how;
        EXPECT_EQ(Coins(), coins) << how << ": bought again from the fresh budget";
        EXPECT_EQ(Control().placedItems(), 1) << how;
        EXPECT_EQ(Control().remainingMoney->text, std::to_string(coins)) << how;
        Run(0.2);
        EXPECT_FALSE(GameObject::Find("Level/Canvas/Banner")) << how << ": no banner on a retry";
        GameObject* trail = GameObject::Find("Last Try");
        ASSERT_TRUE(trail) << how;
        EXPECT_GT(trail->childCount(), 3) << how << ": the ball's path, dot by dot";
    };
    putBack("after Stop");

    // Played to its results, then Retry.
    PlayButton().play();
    Run(0.1);
    EXPECT_FALSE(GameObject::Find("Last Try")) << "the trail goes at Play";
    Run(40);
    ASSERT_TRUE(Control().resultsShown());
    Control().Retry();
    Reloaded();
    putBack("after Retry");
}

TEST_F(StopAndRetry, AnItemTheFreshBudgetCannotPayStaysOutWithoutTheCoinsOffer) {
    Start();
    Control().EarnExtraCoins();
    ASSERT_EQ(Slot().selectElement(2), 1);  // the cup: dearer than the budget without the extra coins
    PlayButton().play();
    Run(0.5);
    PlayButton().play();
    Reloaded();
    EXPECT_EQ(Slot().placedCode(), 0);
    EXPECT_EQ(Coins(), 150);
    EXPECT_FALSE(Control().getExtraCoinPanel->activeSelf());
}

TEST_F(StopAndRetry, StopDoesNothingOnceTheLevelHasEnded) {
    Start();
    ASSERT_EQ(Slot().selectElement(1), 1);
    PlayButton().play();
    Complete(2);
    Control().ObjectCompleted(ObjectiveTypes::Lumeko);  // won: the results open 2 s later
    PlayButton().play();
    Reloaded();
    EXPECT_TRUE(PlayMode::inPlayMode()) << "still the same scene";
    Run(2);
    EXPECT_TRUE(Control().resultsShown());
    EXPECT_EQ(Control().gameOverText->text.rfind("You Lose", 0), std::string::npos);
}

}  // namespace
}  // namespace lumeko::test
