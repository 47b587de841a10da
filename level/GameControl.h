// GameControl: the level controller, one per level scene on the object "GameControl". It owns one attempt
// at one level: at its start it collects the keys and treasure boxes, takes its own copy of the level's
// catalogue record and shows the timer and the coin budget; while the player places items it keeps the
// budget and the slots that must be filled; in play it counts the time down and fills the heads-up stars;
// it ends the level when every objective is done or the time is up, and opens the results (win or loss,
// gems, saving, the way on: Retry, Next, Home, a skip after a loss).
//
// Without a current level (a scene opened without level launching) the attempt runs as usual but awards,
// saves and logs nothing, and the ways on that need a level go home. Main thread only.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Level.h"
#include "level/LastAttempt.h"
#include "level/Objective.h"
#include "level/Settle.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsEvents.h"

namespace lumeko {

class ButtonAddController;
class ItemPrice;
class SelectElement;

/// Empty event arguments.
struct EventArgs {};

class GameControl : public Component {
public:
    // Tuning, per level.
    float GameTime = 30;            ///< seconds left; counts down in play
    int levelCoin = 450;            ///< the coin budget still available
    int levelEarnCoinAmount = 500;  ///< coins one use of the extra-coins offer adds
    int levelRewardsAmount = 2;     ///< gems for the first win of the level
    int keysRewardsAmount = 1;      ///< gems for each key beyond the best earlier count

    // Scene references.
    Ref<SelectElement> selectElement;  ///< the scene's one palette
    SpriteRef ReceivedStarSprite;      ///< a heads-up star once its key is gotten
    std::vector<Ref<GameObject>> stars;
    Ref<Text> remainingTime;
    Ref<Text> remainingMoney;
    Ref<Text> gameOverText, gameOverStars, gameOverTime, gameOverCoin, gameoverEarnedText;
    Ref<GameObject> gameOver, gameOverNext, gameoverEarned, gameoverSkipButton;
    Ref<GameObject> getExtraCoinPanel;
    Ref<AudioSource> gameoverAudioSource;
    SoundAsset winClip, looseClip;
    Ref<Image> gameoverBorder;
    Ref<Image> gameoverWinImage;
    SpriteRef gameOverLoseBorderSprite;
    std::vector<SpriteRef> winImageSpriteList;
    Ref<Animator> CoinsAnimator;  ///< integer "type": the signed change just applied to the budget
    Ref<Animator> timerAnimator;  ///< integer "remainTime": whole seconds left, 100 once ended
    Ref<GameObject> endOfChapterPanel;

    Event<EventArgs> GameIsStarted;
    Event<EventArgs> gameEnded;

    /// The seven words a perfect win may show when there is no picture for it.
    static constexpr std::array<const char*, 7> winStrings = {"Perfect", "Incredible",  "Good Job", "Excellent",
                                                              "Great",   "Magnificent", "Admirable"};
    /// The saved flag (+ level number) that the end-of-chapter panel has been shown.
    static constexpr const char* kEndShownKey = "endeShow";
    static constexpr const char* kChooseObjectMessage = "Choose an object for the starting point.";
    static constexpr const char* kLevelLockedMessage = "Win previous levels to unlock this one.";
    static constexpr const char* kChapterLockedMessage = "For playing next level, first unlock the chapter ";
    /// What Next says after the last level released, when the next chapter is only announced.
    static constexpr const char* kMoreLevelsComingMessage =
        "You have played every level there is. More levels are coming soon!";

    const LevelRef& _level() const { return level_; }
    bool _LevelEnded() const { return levelEnded_; }
    int earned() const { return earned_; }
    int receivedKeys() const { return receivedKeys_; }
    int placedItems() const { return placedItems_; }
    int userKeysNumber() const { return userKeysNumber_; }
    /// The keys of the level, as collected at the start.
    int keysNumber() const { return static_cast<int>(_keys.size()); }
    const std::vector<ButtonAddController*> necessaryObjects() const;
    /// An objective the controller claimed at its start; one destroyed since reads as not done.
    struct ClaimedObjective {
        Ref<Component> component;  // an Objective
        bool required = false;     // as it was when claimed
        bool completed = false;    // reported completed while it still existed
    };

    /// Whether the results have opened in this attempt.
    bool resultsShown() const { return resultsShown_; }
    /// Whether this load of the level is a retry of the attempt before it (its placement put back).
    bool isRetry() const { return retry_.has_value(); }
    /// Whether the attempt has settled and its remaining time is running out on screen.
    bool runningOut() const { return runningOut_; }

    /// How long a settled attempt takes to run its remaining time out on screen.
    static constexpr float kRunOutSeconds = 0.5f;
    /// Whether a settled attempt ends at once (true), or only as the timer runs out (the solver's comparison).
    static inline bool settledEnd = true;

    void AddToNecessaryObjects(ButtonAddController* bac);
    /// Whether play may start: false with errorCode 1 at the first necessary slot without an item.
    bool CanStart(int& errorCode) const;
    /// The necessary slots still without an item, the ones a refused Play points at.
    std::vector<ButtonAddController*> EmptyNecessarySlots() const;
    void GameStarted();
    /// Pays for putting newItem where oldItem was (either may be null) as one change of the budget; false,
    /// with the extra-coins panel opened and nothing changed, when the budget cannot pay it.
    bool ChangeItem(const ItemPrice* newItem, const ItemPrice* oldItem);
    void ItemPlaced();
    void ItemRemoved();
    /// Adds this attempt's placed items to the player's lifetime count; only the first call of an attempt
    /// counts, so binding it to a control that is pressed twice does not count the items twice.
    void SavePlacedItems();
    void userGetNewKey();
    void ObjectCompleted(ObjectiveTypes objectiveType);

    // The results and the ways on.
    void ShowGameover();
    void Retry();
    void Next();
    /// The scene's home button.
    void GoHome();
    void Home();
    /// The lost level counts as won (paid for elsewhere), and the player moves on.
    void SkipLevel();
    /// Adds levelEarnCoinAmount coins to the budget (paid for elsewhere).
    void EarnExtraCoins();
    /// The Stop control during play: ends the attempt as Retry does. Without a level record (a scene opened
    /// by name) the scene is loaded again, so that a designer can stop too.
    void StopAttempt();

protected:
    void Start() override;
    void Update() override;
    /// The timer counts only during play.
    bool Resting() const override;

private:
    void LevelEnded(ObjectiveTypes objectiveType);
    bool IsObjectiveCompleted() const;
    bool isRequierObjectiveIsComplete();
    void ShowGetCoinPanel();
    void GoHome(GoHomeCause cause);
    void ShowChapterEndMessage();
    SpriteRef GetPerfectSprite() const;
    std::string GetPerfectText() const;
    void ShowTime();
    void ShowCoins(int change);
    LevelResult Win();
    void Lose();
    void ShowResultFigures();
    std::vector<ButtonAddController*> Slots() const;
    void PutBackPlacement();
    void DrawLastTrail();
    void RecordTrail();
    void RememberAttempt();

    LevelRef level_;
    std::vector<Ref<GameObject>> _keys;
    std::vector<Ref<GameObject>> _treasureBox;
    std::vector<ClaimedObjective> _objective;
    int receivedKeys_ = 0;
    int placedItems_ = 0;
    bool placedItemsSaved_ = false;
    bool playStarted_ = false;
    std::vector<Ref<ButtonAddController>> necessaryObjects_;
    int userKeysNumber_ = 0;
    double lastLumekoTime = 0;  // game seconds: a paused game (a video) does not age it
    bool levelEnded_ = false;
    bool resultsShown_ = false;
    int earned_ = 0;
    SettleWatch settle_;
    bool runningOut_ = false;
    int shownTime_ = std::numeric_limits<int>::min();  // the whole seconds the timer shows
    float runOutSpeed_ = 1;
    std::optional<LastAttempt::Record> retry_;  // what this load puts back, until its first frame of play
    bool placementPutBack_ = false;
    Ref<GameObject> trail_;                  // the dots of the last try, shown until Play
    LastAttempt::Record attempt_;            // this attempt's placement and paths, from Play on
    std::vector<Ref<GameObject>> movables_;  // the bodies whose paths are recorded
};

/// Whole seconds as the displays show them: to the nearest, halves to the even neighbour (2.5 -> 2).
int RoundHalfEven(float seconds);

}  // namespace lumeko
