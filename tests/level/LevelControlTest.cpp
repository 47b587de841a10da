// The level controller over one attempt: the coin budget, the timer, when the results open, and what a win
// or a loss awards, saves and reports.
#include "core/PlayMode.h"
#include "level/ButtonAddController.h"
#include "level/ItemPrice.h"
#include "level/ResultStars.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelFixture.h"
#include "ui/AlertDialog.h"

namespace lumeko::test {
namespace {

// Drives the controller of a loaded level through its public methods and by stepping frames, then
// checks its texts, animators, the saved catalogue and the event journal. A typical test calls
// Start, marks objectives with Complete and opens the results with ShowGameover, which skips the
// wait before the results. Tests that must change the scene before the controller's first frame
// call Load and run that frame themselves. The store and the journal last through a whole test, so
// later attempts build on earlier ones.
class LevelControl : public LevelFixture {
protected:
    // Gives "(none)" for an unset reference, so a missing text fails a comparison instead of being
    // dereferenced.
    std::string Shown(const Ref<Text>& t) { return t ? t->text : "(none)"; }
    /// An item template stand-in of the given price.
    ItemPrice* Priced(int price) {
        // The component belongs to the new game object, so the returned pointer must not be
        // deleted by the test.
        ItemPrice& p = GameObject::Create("Priced " + std::to_string(price)).AddComponent<ItemPrice>();
        p.Price = price;
        return &p;
    }
    void Run(double seconds) {
        // The 0.5 rounds to the nearest whole frame, so 1.9 s gives 114 frames even if the product
        // falls just below 114.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine->Frame(1.0 / 60);
    }
};

TEST_F(LevelControl, TheBudgetPaysSwapsAsOneChangeAndRefundsRemovals) {
    // Every row sets its own coins, so the rows are independent of each other although their
    // numbers read like one continuing purchase.
    const struct {
        int coins;
        int newPrice, oldPrice;  // 0: no item
        bool accepted;
        int coinsAfter;
    } cases[] = {
        {450, 100, 0, true, 350},    // a purchase
        {350, 150, 100, true, 300},  // a swap pays the difference
        {300, 0, 150, true, 450},    // a removal refunds
        {30, 150, 100, false, 30},   // the difference is more than is left
        {50, 150, 100, true, 0},     // exactly nothing left is allowed
        {0, 100, 100, true, 0},      // the same item again costs nothing net
    };
    Start();
    GameControl& c = Control();
    for (const auto& k : cases) {
        c.levelCoin = k.coins;
        // The panel and the animator are reset before the call, so what is found afterwards was
        // done by this change and not by an earlier row.
        c.getExtraCoinPanel->SetActive(false);
        c.CoinsAnimator->SetInteger("type", 0);
        const std::string label =
            std::to_string(k.coins) + ": " + std::to_string(k.newPrice) + " for " + std::to_string(k.oldPrice);
        // A price of 0 becomes a null item: no new item for a removal, no old one for a purchase.
        // In the row 100 for 100 the two items are different objects, so only their prices can
        // make the change free.
        EXPECT_EQ(c.ChangeItem(k.newPrice ? Priced(k.newPrice) : nullptr, k.oldPrice ? Priced(k.oldPrice) : nullptr),
                  k.accepted)
            << label;
        EXPECT_EQ(c.levelCoin, k.coinsAfter) << label;
        EXPECT_EQ(c.getExtraCoinPanel->activeSelf(), !k.accepted) << label << ": the extra-coins panel";
        if (k.accepted) {
            EXPECT_EQ(Shown(c.remainingMoney), std::to_string(k.coinsAfter)) << label;
            // The animator receives the signed change as one number: the swap of 100 for 150 gives
            // 300 - 350 = -50, the removal gives +150.
            EXPECT_EQ(c.CoinsAnimator->GetInteger("type"), k.coinsAfter - k.coins) << label;
        } else {
            EXPECT_EQ(c.CoinsAnimator->GetInteger("type"), 0) << label << ": a refusal animates nothing";
        }
    }
}

TEST_F(LevelControl, StartShowsTimeAndCoinsAndClaimsTheObjectives) {
    // The time is rounded to the nearest whole second, and a half goes to the even neighbour: 2.5
    // shows 2, while 3.5 shows 4.
    const struct {
        float gameTime;
        const char* shown;
    } cases[] = {{2.5f, "2"}, {3.5f, "4"}, {20, "20"}, {0.49f, "0"}};
    for (const auto& k : cases) {
        Load();
        // Changed between the load and the first frame, because the controller shows its starting
        // time in that frame.
        GameObject::Find("GameControl")->GetComponent<GameControl>()->GameTime = k.gameTime;
        engine->Frame(1.0 / 60);
        EXPECT_EQ(Shown(Control().remainingTime), k.shown) << k.gameTime;
        EXPECT_EQ(Control().timerAnimator->GetInteger("remainTime"), std::stoi(k.shown));
    }
    // From here on the checks look at the last of the four attempts, which is still loaded.
    EXPECT_EQ(Shown(Control().remainingMoney), "150") << "the level's own budget";
    for (Key* k : Keys()) EXPECT_EQ(k->gameControl(), &Control());
    for (TreasureBox* b : Boxes()) EXPECT_EQ(b->gameControl(), &Control());
    // Two keys: two of the three heads-up stars.
    EXPECT_TRUE(Control().stars[0]->activeSelf());
    EXPECT_TRUE(Control().stars[1]->activeSelf());
    EXPECT_FALSE(Control().stars[2]->activeSelf());
    // The journal gathers lines over all four loads, so one line is expected for every row of the
    // table.
    EXPECT_EQ(Events("levelOpened"), std::vector<std::string>(std::size(cases), "levelOpened chapter=1 level=1"))
        << "one a start";
    EXPECT_EQ(CatalogueLevel(1)->keysNumber, 2) << "the level's key count reaches the catalogue";
}

TEST_F(LevelControl, CanStartWithoutANecessarySlot) {
    Load();
    GameObject::Find("Slot")->GetComponent<ButtonAddController>()->isNecessary = false;
    engine->Frame(1.0 / 60);
    ASSERT_TRUE(Control().necessaryObjects().empty());
    int errorCode = -1;
    EXPECT_TRUE(Control().CanStart(errorCode));
    EXPECT_EQ(errorCode, 0);
}

TEST_F(LevelControl, WhenTheTimeRunsOutTheRequiredObjectivesAloneDecide) {
    const struct {
        const char* name;
        bool objectives;  // false: keys and boxes untagged, the level has none
        int keys;         // gotten of 2
        bool boxes;       // every box freed
        const char* result;
        const char* stars;
    } cases[] = {
        {"every box freed, a key missing", true, 1, true, "win", "1"},
        {"a box still closed", true, 2, false, "lose", "2"},
        {"a level without objectives", false, 0, false, "perfectWin", "0"},
    };
    for (const auto& k : cases) {
        Load();
        if (!k.objectives) {
            for (Key* key : Keys()) key->gameObject().SetTag("Untagged");
            for (TreasureBox* box : Boxes()) box->gameObject().SetTag("Untagged");
        }
        GameObject::Find("GameControl")->GetComponent<GameControl>()->GameTime = 3;
        engine->Frame(1.0 / 60);
        Complete(k.keys, k.boxes);  // not reported: the level runs on to the end of its time
        // Without gravity the world is settled from the start: the timer alone is under test here.
        GameControl::settledEnd = false;
        PlayMode::SetInPlayMode(true);
        Run(2.9);
        EXPECT_FALSE(Control()._LevelEnded()) << k.name << ": only the time ends it";
        Run(0.2);
        PlayMode::SetInPlayMode(false);
        GameControl::settledEnd = true;
        ASSERT_TRUE(Control().resultsShown()) << k.name;
        EXPECT_EQ(Events("levelEnded").back(), std::string("levelEnded chapter=1 level=1 result=") + k.result)
            << k.name;
        EXPECT_EQ(Shown(Control().gameOverStars), k.stars) << k.name;
    }
}

TEST_F(LevelControl, APerfectWinShowsOneOfTheLevelsPicturesInPlaceOfTheCaption) {
    Load();
    GameControl& c = *GameObject::Find("GameControl")->GetComponent<GameControl>();
    c.winImageSpriteList = {c.ReceivedStarSprite};
    engine->Frame(1.0 / 60);
    Complete(2);
    c.ShowGameover();
    ASSERT_TRUE(c.gameoverWinImage);
    EXPECT_TRUE(c.gameoverWinImage->gameObject().activeSelf());
    EXPECT_EQ(c.gameoverWinImage->sprite.name(), c.ReceivedStarSprite.name());
    EXPECT_FALSE(c.gameOverText->gameObject().activeSelf()) << "the picture stands for the caption";
    EXPECT_EQ(Events("levelEnded").back(), "levelEnded chapter=1 level=1 result=perfectWin");
}

TEST_F(LevelControl, ResultsOpenNoSoonerThanTwoSecondsAfterTheLastFreedBox) {
    enum Last { Box, KeyAfterBox, TimeUp };
    const struct {
        const char* name;
        Last last;
        double boxFreedBefore;  // seconds before the last objective
        double delay;           // when the results open after it (0: the same frame)
    } cases[] = {
        {"the last objective is a box", Box, 0, 2},
        {"a key, the box freed 3 s before", KeyAfterBox, 3, 0},
        {"a key, the box freed 1 s before", KeyAfterBox, 1, 2},
        {"the time runs out long after the start", TimeUp, 0, 0},
    };
    for (const auto& k : cases) {
        Load();
        if (k.last == TimeUp) GameObject::Find("GameControl")->GetComponent<GameControl>()->GameTime = 3;
        engine->Frame(1.0 / 60);
        GameControl& c = Control();
        auto keys = Keys();
        auto boxes = Boxes();
        if (k.last == TimeUp) {
            // Without gravity the world is settled from the start: the timer alone is under test here.
            GameControl::settledEnd = false;
            PlayMode::SetInPlayMode(true);
            Run(2.9);
            EXPECT_FALSE(c._LevelEnded()) << k.name;
            Run(0.2);
            EXPECT_TRUE(c.resultsShown()) << k.name;
            EXPECT_EQ(c.timerAnimator->GetInteger("remainTime"), 100);
            PlayMode::SetInPlayMode(false);
            GameControl::settledEnd = true;
            continue;
        }
        Run(3);  // well after the controller's start
        if (k.last == Box) {
            for (Key* key : keys) {
                key->SetIsCompleted(true);
                c.ObjectCompleted(ObjectiveTypes::Gem);
            }
            boxes[0]->SetIsCompleted(true);
            c.ObjectCompleted(ObjectiveTypes::Lumeko);
        } else {
            boxes[0]->SetIsCompleted(true);
            c.ObjectCompleted(ObjectiveTypes::Lumeko);
            keys[0]->SetIsCompleted(true);
            c.ObjectCompleted(ObjectiveTypes::Gem);
            Run(k.boxFreedBefore);
            EXPECT_FALSE(c._LevelEnded()) << k.name << ": a key is still open";
            keys[1]->SetIsCompleted(true);
            c.ObjectCompleted(ObjectiveTypes::Gem);
        }
        EXPECT_TRUE(c._LevelEnded()) << k.name;
        if (k.delay == 0) {
            EXPECT_TRUE(c.resultsShown()) << k.name;
            continue;
        }
        EXPECT_FALSE(c.resultsShown()) << k.name;
        Run(k.delay - 0.1);
        EXPECT_FALSE(c.resultsShown()) << k.name;
        Run(0.15);
        EXPECT_TRUE(c.resultsShown()) << k.name;
    }
}

TEST_F(LevelControl, GemsRewardTheFirstWinAndEveryKeyBeyondTheBest) {
    const struct {
        int keysInLevel, gotten;
        int earned;
        const char* shown;
        const char* result;
        int bestAfter;
    } attempts[] = {
        {3, 2, 4, "4", "win", 2},         // first win: 2 + 2 x 1
        {3, 3, 1, "1", "perfectWin", 3},  // later: only the key beyond the best
        {3, 2, 0, "0", "win", 3},         // fewer keys: nothing, the best stays
    };
    int gems = 0;
    for (const auto& a : attempts) {
        Load(7);
        // The scene has two keys; a copy of one makes three.
        if (a.keysInLevel == 3) GameObject::Instantiate(*GameObject::Find("Key 1"));
        engine->Frame(1.0 / 60);
        Complete(a.gotten);
        Control().ShowGameover();
        gems += a.earned;
        EXPECT_EQ(Control().earned(), a.earned);
        EXPECT_EQ(Gems(), gems);
        EXPECT_EQ(Shown(Control().gameoverEarnedText), a.shown);
        EXPECT_EQ(Shown(Control().gameOverStars), std::to_string(a.gotten));
        EXPECT_TRUE(Control().gameoverEarned->activeSelf());
        // Doubling nothing is no offer: a win that earns no gems shows none.
        EXPECT_EQ(Control().gameoverEarned->FindChild("Double")->activeSelf(), a.earned > 0) << a.earned;
        EXPECT_FALSE(Control().gameoverSkipButton->activeSelf());
        EXPECT_EQ(Events("levelEnded").back(), std::string("levelEnded chapter=1 level=7 result=") + a.result);
        EXPECT_EQ(CatalogueLevel(7)->receivedKeysNumber, a.bestAfter);
        EXPECT_TRUE(CatalogueLevel(7)->isUserWin);
        EXPECT_TRUE(CatalogueLevel(8)->isUnlocked) << "a win opens the next level";
    }
    // A level without keys is a perfect win whenever it is won: the caption is one of the seven words.
    Load(9);
    for (Key* k : Keys()) k->gameObject().SetTag("Untagged");
    engine->Frame(1.0 / 60);
    Complete(0);
    Control().ShowGameover();
    EXPECT_EQ(Events("levelEnded").back(), "levelEnded chapter=1 level=9 result=perfectWin");
    const std::string caption = Shown(Control().gameOverText);
    EXPECT_NE(std::find(GameControl::winStrings.begin(), GameControl::winStrings.end(), caption),
              GameControl::winStrings.end())
        << caption;
}

// The card comes in, the keys fill as stars one after another and the gems count up where the player
// sees them; the figures the game writes stay as they are from the first frame.
TEST_F(LevelControl, TheResultsCardComesInFillsItsStarsInTurnAndCountsTheGemsUp) {
    Start(1);
    Complete(2);
    Control().ShowGameover();
    ASSERT_EQ(Control().earned(), 4);
    auto* stars = engine->FindPath("Level/Canvas/Results/Card/Stars")->GetComponent<ResultStars>();
    Text* shown = engine->FindPath("Level/Canvas/Results/Card/Earned/Shown")->GetComponent<Text>();
    const GameObject* card = engine->FindPath("Level/Canvas/Results/Card");
    ASSERT_TRUE(stars && shown && card);
    std::vector<int> fills;  // the frames at which each star filled
    int lastFilled = 0;
    long lastCount = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        engine->Frame(1.0 / 60);
        EXPECT_EQ(Shown(Control().gameoverEarnedText), "4") << "frame " << frame;
        EXPECT_EQ(Shown(Control().gameOverStars), "2") << "frame " << frame;
        if (frame == 2) {
            EXPECT_LT(card->transform().localScale().x, 1.f) << "the card is still coming in";
        }
        if (frame == 30) {
            EXPECT_FLOAT_EQ(card->transform().localScale().x, 1.f) << "in after 0.3 s";
        }
        ASSERT_LE(stars->filled() - lastFilled, 1) << "two stars at once, frame " << frame;
        if (stars->filled() > lastFilled) fills.push_back(frame);
        lastFilled = stars->filled();
        const long count = shown->text.empty() ? 0 : std::stol(shown->text);
        EXPECT_GE(count, lastCount) << "the count went back at frame " << frame;
        lastCount = count;
    }
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_GE(fills[1] - fills[0], 10) << "the second star right after the first";
    EXPECT_EQ(shown->text, "4");
    EXPECT_FALSE(Control().gameoverEarnedText->enabled()) << "the figure drawn under its count";
}

TEST_F(LevelControl, ALossHidesNextOffersTheSkipAndSavesNothing) {
    Start(4);
    Complete(2, false);
    Control().ShowGameover();
    EXPECT_EQ(Shown(Control().gameOverText), "You Lose");
    EXPECT_FALSE(Control().gameOverNext->activeSelf());
    EXPECT_TRUE(Control().gameoverSkipButton->activeSelf());
    EXPECT_FALSE(Control().gameoverEarned->activeSelf());
    EXPECT_EQ(Control().gameoverBorder->sprite.name(), "UiPanelLose");
    EXPECT_EQ(Shown(Control().gameOverStars), "2") << "the keys this attempt got";
    EXPECT_EQ(Shown(Control().gameOverCoin), "150");
    EXPECT_EQ(Gems(), 0);
    EXPECT_FALSE(CatalogueLevel(4)->isUserWin);
    EXPECT_FALSE(CatalogueLevel(5)->isUnlocked);
    EXPECT_EQ(Events("levelEnded"), std::vector<std::string>{"levelEnded chapter=1 level=4 result=lose"});
}

TEST_F(LevelControl, AnObjectiveDestroyedCountsAsItWasWhenItWentAway) {
    const struct {
        const char* destroyed;
        bool completedFirst;
        const char* caption;  // "": a win of either kind
        const char* keys;
    } cases[] = {
        {"Treasure Box", false, "You Lose", "2"},  // a box gone unfreed is lost
        {"Treasure Box", true, "", "2"},           // freed, then blown away: still freed
        {"Key 2", false, "", "1"},
        {"Key 2", true, "", "2"},
    };
    for (const auto& c : cases) {
        Start(2);
        Collider2D& ball = *GameObject::Find("Ball")->GetComponent<Collider2D>();
        GameObject* doomed = GameObject::Find(c.destroyed);
        // As a contact reports it, through the objective's own trigger.
        auto touch = [&](GameObject& objective) {
            if (auto* key = objective.GetComponent<Key>()) ComponentHooks::TriggerEnter2D(*key, ball);
            if (auto* box = objective.GetComponent<TreasureBox>()) ComponentHooks::TriggerEnter2D(*box, ball);
        };
        if (c.completedFirst) touch(*doomed);
        GameObject::Destroy(doomed);
        engine->Frame(1.0 / 60);
        for (Key* k : Keys()) touch(k->gameObject());
        for (TreasureBox* b : Boxes()) touch(b->gameObject());
        Control().ShowGameover();
        const std::string label = std::string(c.destroyed) + (c.completedFirst ? " completed first" : " untouched");
        if (*c.caption)
            EXPECT_EQ(Shown(Control().gameOverText), c.caption) << label;
        else
            EXPECT_NE(Shown(Control().gameOverText), "You Lose") << label;
        EXPECT_EQ(Shown(Control().gameOverStars), c.keys) << label;
    }
}

TEST_F(LevelControl, TheLastLevelOfAChapterCelebratesItsFirstWinOnly) {
    // Both attempts share one store: the first win writes endeShow15, and the second finds it and
    // keeps the panel closed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Start(15);
        Complete(2);
        Control().ShowGameover();
        EXPECT_EQ(Control().endOfChapterPanel->activeSelf(), attempt == 0) << "attempt " << attempt;
        EXPECT_EQ(store().GetInt("endeShow15"), 1);
    }
}

TEST_F(LevelControl, TheWaysOnWithoutALevelOrANextOneLeadHome) {
    // Without a level record: the results only show, Next and the skip go home, and the events that name the
    // level travel without its numbers.
    const struct {
        const char* name;
        // Level 150 is the last in the catalogue: (150 - 1) / 15 = 9 picks the tenth chapter and
        // 149 % 15 = 14 its last level.
        int level;  // 0: none
        void (GameControl::*step)();
    } cases[] = {
        {"Next without a level", 0, &GameControl::Next},
        {"a skip without a level", 0, &GameControl::SkipLevel},
        {"Next after the last level", 150, &GameControl::Next},
    };
    for (const auto& k : cases) {
        ASSERT_FALSE(engine->LoadSceneNow("Home").has_value());
        Start(k.level);
        Complete(2);
        Control().ShowGameover();
        (Control().*k.step)();
        // The step only asks for the change of scene; these two frames carry it out.
        engine->Frame(1.0 / 60);
        engine->Frame(1.0 / 60);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Home") << k.name;
    }
    Start(0);
    Control().levelCoin = 40;
    Control().EarnExtraCoins();
    EXPECT_EQ(Control().levelCoin, 540);
    EXPECT_EQ(Control().CoinsAnimator->GetInteger("type"), 500);
    Control().GoHome();
    // The event carries the balance before the gift, 40, while the level already holds 40 + 500 =
    // 540.
    EXPECT_EQ(Events("earnExtraCoins"),
              std::vector<std::string>{"earnExtraCoins chapter=null level=null levelCoin=40 levelEarnCoinAmount=500"});
    EXPECT_EQ(Events("playLevelCauseGoHome").back(),
              "playLevelCauseGoHome chapter=null level=null cause=homeButtonInTheScene");
    // Three attempts reached the results, but two of them had no level to name.
    EXPECT_TRUE(Events("levelEnded").size() == 1) << "only the attempt at the last level reports its end";
}

TEST_F(LevelControl, NextAfterAWinPlaysTheFollowingLevelOrExplainsTheLock) {
    // Level 15's successor opens chapter 2, which is locked: the alert names it and the player goes home.
    Start(15);
    Complete(2);
    Control().ShowGameover();
    Control().Next();
    auto dialogs = GameObject::Find("Canvas")->GetComponentsInChildren<AlertDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->text->text, "For playing next level, first unlock the chapter 2");
    EXPECT_EQ(Events("playLevelCauseGoHome").back(), "playLevelCauseGoHome chapter=1 level=15 cause=chapterIsLocked");
    // Stops just short of the 2 s after which the player is sent home; the next run passes it.
    Run(1.9);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1") << "the alert is read first";
    Run(0.2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
}

// After the last level released the next chapter is only announced: no unlock to look for, so Next says
// that more levels are coming, and the banner names no level after it.
TEST_F(LevelControl, AfterTheLastLevelReleasedNextSaysMoreAreComingAndTheBannerNamesNone) {
    for (int number : {44, 45}) {
        SCOPED_TRACE("level " + std::to_string(number));
        NewWorld();
        Start(number);
        Run(0.2);  // the banner has been filled
        GameObject* next = engine->FindPath("Level/Canvas/Banner/Card/Next");
        ASSERT_TRUE(next);
        EXPECT_EQ(next->activeSelf(), number == 44) << "the banner's next level";
    }
    Complete(2);
    Control().ShowGameover();
    Control().Next();
    auto dialogs = GameObject::Find("Canvas")->GetComponentsInChildren<AlertDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->text->text, GameControl::kMoreLevelsComingMessage);
    Run(2.1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
}

TEST_F(LevelControl, PlacedItemsAreCountedOnceAnAttemptWhenPlayStarts) {
    Start();
    EventLog log;
    log.Watch(PlayerStatus::Instance().placedItemsNumbersIsChanged, "placed");
    GameControl& c = Control();
    Button& play = *GameObject::Find("Play")->GetComponent<Button>();
    c.ItemRemoved();  // never below 0
    EXPECT_EQ(c.placedItems(), 0);
    // Level 1's one slot is necessary: Play refuses while it is empty, and that press counts nothing.
    play.Press();
    EXPECT_FALSE(PlayMode::inPlayMode());
    EXPECT_TRUE(log.lines.empty()) << "a refused press";
    c.ItemPlaced();
    c.ItemPlaced();
    c.ItemRemoved();
    ASSERT_EQ(GameObject::Find("Slot")->GetComponent<ButtonAddController>()->selectElement(1), 1);
    play.Press();
    ASSERT_TRUE(PlayMode::inPlayMode());
    play.Press();  // Play pressed twice
    EXPECT_EQ(log.lines, std::vector<std::string>{"placed 2"});
    PlayMode::SetInPlayMode(false);
}

}  // namespace
}  // namespace lumeko::test
