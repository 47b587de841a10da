#include "level/GameControl.h"

#include <algorithm>
#include <cmath>

#include "core/PlayMode.h"
#include "core/PlayerStatus.h"
#include "level/ButtonAddController.h"
#include "level/ItemPrice.h"
#include "level/LevelEvents.h"
#include "level/SelectElement.h"
#include "level/Settle.h"
#include "level/TapHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "progress/GameParametersController.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"
#include "services/ServiceAlerts.h"

namespace lumeko {

namespace {

// The trail of the last try: a dot each time a body has gone this far, at most this many dots a body.
constexpr float kTrailSpacing = 0.7f;
constexpr size_t kTrailDots = 300;
constexpr float kTrailDotSize = 0.28f;
const Color kTrailColour{1, 1, 1, 0.45f};

// A green and a red deep enough to read on the card (4.5:1 or better on its cream), where the bright
// (50, 255, 50) and (255, 50, 50) of old were 1.3:1 and 3.4:1.
const Color kWinColour{24 / 255.f, 122 / 255.f, 51 / 255.f, 1};
const Color kLoseColour{198 / 255.f, 40 / 255.f, 40 / 255.f, 1};

const Objective* AsObjective(const GameControl::ClaimedObjective& c) {
    return ComponentCast<Objective>(c.component.Get());
}

// This helper and the two below skip an unset reference, so a scene may leave out a label, panel
// or animator.
void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetParameter(const Ref<Animator>& animator, const char* name, int value) {
    if (animator) animator->SetInteger(name, value);
}

}  // namespace

// In the default rounding mode std::nearbyint takes halves to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
int RoundHalfEven(float seconds) { return static_cast<int>(std::nearbyint(seconds)); }

// Slots destroyed since they registered are dropped, so no pointer in the result is null.
const std::vector<ButtonAddController*> GameControl::necessaryObjects() const {
    std::vector<ButtonAddController*> out;
    for (const auto& slot : necessaryObjects_)
        if (slot) out.push_back(slot.Get());
    return out;
}

void GameControl::Start() {
    lastLumekoTime = Time::timeAsDouble();
    _keys.clear();
    _treasureBox.clear();
    _objective.clear();
    for (GameObject* key : GameObject::FindGameObjectsWithTag("key")) _keys.emplace_back(key);
    for (GameObject* box : GameObject::FindGameObjectsWithTag("treasureBox")) _treasureBox.emplace_back(box);

    for (size_t i = 0; i < stars.size() && i < _keys.size(); ++i) SetShown(stars[i], true);

    auto claim = [this](const std::vector<Ref<GameObject>>& objects) {
        for (const auto& object : objects) {
            Objective* objective = object->GetComponent<Objective>();
            if (!objective) continue;
            objective->SetGameControl(this);
            _objective.push_back({Ref<Component>(dynamic_cast<Component*>(objective)), objective->isRequierd()});
        }
    };
    claim(_keys);
    claim(_treasureBox);

    LevelChapterController& catalogue = LevelChapterController::Instance();
    level_ = catalogue.CloneLevel(PlayerStatus::Instance().currentLevel());
    if (level_) {
        level_->keysNumber = static_cast<int>(_keys.size());
        catalogue.UpdateLevelData(level_);
        EventHandler::Instance().logEvent(AnalyticsEvents::LevelOpened(level_->chapterNumber, level_->levelNumber));
    }
    ShowTime();
    SetText(remainingMoney, std::to_string(levelCoin));
    TapHandler::Instance().tapBlocked = false;
    retry_ = LastAttempt::Take(SceneManager::ActiveSceneName());
}

void GameControl::ShowTime() {
    const int t = RoundHalfEven(GameTime);
    // Every frame of play, but the timer's text and animation change once a second.
    if (t == shownTime_) return;
    shownTime_ = t;
    SetText(remainingTime, std::to_string(t));
    SetParameter(timerAnimator, "remainTime", t);
}

void GameControl::Update() {
    // The first frame: every slot of the scene has started and found this controller.
    if (!placementPutBack_) {
        placementPutBack_ = true;
        if (retry_) {
            PutBackPlacement();
            DrawLastTrail();
        }
    }
    if (!PlayMode::inPlayMode() || levelEnded_) return;
    RecordTrail();
    // Nothing can change the outcome any more: the rest of the time runs out on screen, quickly, and the
    // level ends as the time-up ends it.
    if (!runningOut_ && settledEnd && settle_.Settled(Engine::Current())) {
        runningOut_ = true;
        runOutSpeed_ = std::max(1.f, GameTime / kRunOutSeconds);
    }
    GameTime -= Time::deltaTime() * (runningOut_ ? runOutSpeed_ : 1.f);
    if (GameTime <= 0) {
        // The HUD reads 0 behind the results, as the card does: a fast run-out can step past the last
        // second's rounding in one frame.
        GameTime = 0;
        ShowTime();
        LevelEnded(ObjectiveTypes::None);
        return;
    }
    ShowTime();
}

bool GameControl::Resting() const { return !PlayMode::inPlayMode() || levelEnded_; }

void GameControl::AddToNecessaryObjects(ButtonAddController* bac) { necessaryObjects_.emplace_back(bac); }

bool GameControl::CanStart(int& errorCode) const {
    for (const auto& slot : necessaryObjects_) {
        // A slot that left the scene can no longer be filled; it no longer holds play back either.
        if (slot && !slot->isElementPlaced()) {
            errorCode = 1;
            return false;
        }
    }
    errorCode = 0;
    return true;
}

std::vector<ButtonAddController*> GameControl::EmptyNecessarySlots() const {
    std::vector<ButtonAddController*> out;
    for (const auto& slot : necessaryObjects_)
        if (slot && !slot->isElementPlaced()) out.push_back(slot.Get());
    return out;
}

void GameControl::GameStarted() {
    if (trail_) GameObject::Destroy(trail_.Get());
    trail_.Reset();
    attempt_ = {};
    attempt_.scene = SceneManager::ActiveSceneName();
    for (ButtonAddController* slot : Slots()) attempt_.codes.push_back(slot->placedCode());
    movables_.clear();
    for (GameObject* body : GameObject::FindGameObjectsWithTag("movable")) {
        movables_.emplace_back(body);
        const Vec3 p = body->transform().position();
        attempt_.paths.push_back({{p.x, p.y}});
    }
    playStarted_ = true;
    GameIsStarted.Raise(this, {});
}

std::vector<ButtonAddController*> GameControl::Slots() const {
    std::vector<ButtonAddController*> slots;
    for (const auto& root : Engine::Current().roots())
        for (ButtonAddController* slot : root->GetComponentsInChildren<ButtonAddController>(true))
            slots.push_back(slot);
    return slots;
}

void GameControl::PutBackPlacement() {
    const std::vector<ButtonAddController*> slots = Slots();
    for (size_t i = 0; i < slots.size() && i < retry_->codes.size(); ++i) {
        const int code = retry_->codes[i];
        ButtonAddController& slot = *slots[i];
        const auto index = static_cast<size_t>(code - 1);
        if (code < 1 || index >= slot.elements.size() || !slot.elements[index]) continue;
        // An item the fresh budget cannot pay (the last try had extra coins) stays out, rather than the
        // restoring opening the coins offer the player did not ask for.
        const ItemPrice* price = slot.elements[index]->GetComponent<ItemPrice>();
        if (price && price->Price > levelCoin) continue;
        slot.selectElement(code);  // bought as a choice on the palette buys it
    }
}

void GameControl::DrawLastTrail() {
    GameObject& trail = GameObject::Create("Last Try");
    trail_.Reset(&trail);
    const Sprite& dot = DefaultParticleSprite();
    const float scale = dot.size().x > 0 ? kTrailDotSize / dot.size().x : 1;
    for (const auto& path : retry_->paths) {
        for (const Vec2& p : path) {
            GameObject& d = GameObject::Create("Dot", &trail);
            d.transform().SetPosition({p.x, p.y, 0});
            d.transform().SetLocalScale({scale, scale, 1});
            auto& picture = d.AddComponent<SpriteRenderer>();
            picture.sprite = dot;
            picture.SetColor(kTrailColour);
            picture.sortingOrder = -50;  // under the bodies and the pieces
        }
    }
}

void GameControl::RecordTrail() {
    for (size_t i = 0; i < movables_.size() && i < attempt_.paths.size(); ++i) {
        if (!movables_[i]) continue;
        auto& path = attempt_.paths[i];
        const Vec3 p = movables_[i]->transform().position();
        const Vec2 at{p.x, p.y};
        if (path.size() < kTrailDots && (path.empty() || Vec2::Distance(at, path.back()) >= kTrailSpacing))
            path.push_back(at);
    }
}

void GameControl::RememberAttempt() {
    if (!playStarted_) {
        // Not played yet: what the slots hold now.
        attempt_.scene = SceneManager::ActiveSceneName();
        for (ButtonAddController* slot : Slots()) attempt_.codes.push_back(slot->placedCode());
    }
    LastAttempt::Remember(attempt_);
}

void GameControl::StopAttempt() {
    // Once the level has ended its results are on their way (a win among them): they are not thrown away.
    if (levelEnded_) return;
    if (level_) {
        Retry();
        return;
    }
    RememberAttempt();
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

// The change is signed: a dearer item sends the animator a negative value, a refund or extra coins
// a positive one. levelCoin must already be updated, since the label shows the balance as it
// stands.
void GameControl::ShowCoins(int change) {
    SetParameter(CoinsAnimator, "type", change);
    SetText(remainingMoney, std::to_string(levelCoin));
}

// Charges the difference, or changes no coins when it refuses. With 50 coins, swapping an item of
// 30 for one of 70 gives delta -40 and leaves 10; one of 90 gives -60, which would leave -10, so
// the extra coin panel opens and the result is false. A null item costs 0, which lets first
// purchases and removals use the same sum.
bool GameControl::ChangeItem(const ItemPrice* newItem, const ItemPrice* oldItem) {
    const int pNew = newItem ? newItem->Price : 0;
    const int pOld = oldItem ? oldItem->Price : 0;
    const int delta = pOld - pNew;
    if (levelCoin + delta < 0) {
        ShowGetCoinPanel();
        return false;
    }
    levelCoin += delta;
    ShowCoins(delta);
    return true;
}

void GameControl::ShowGetCoinPanel() { SetShown(getExtraCoinPanel, true); }

void GameControl::ItemPlaced() { ++placedItems_; }

void GameControl::ItemRemoved() { placedItems_ = std::max(0, placedItems_ - 1); }

void GameControl::SavePlacedItems() {
    // Bound after Play on the same button: a press that Play refused (a necessary slot empty) must not spend
    // the attempt's one count before the press that really starts play.
    if (!playStarted_ || placedItemsSaved_) return;
    placedItemsSaved_ = true;
    PlayerStatus::Instance().AddPlacedItemsNumbers(placedItems_);
}

void GameControl::userGetNewKey() {
    ++userKeysNumber_;
    for (size_t i = 0; i < stars.size() && static_cast<int>(i) < userKeysNumber_; ++i) {
        if (!stars[i]) continue;
        if (auto* image = stars[i]->GetComponent<Image>()) image->sprite = ReceivedStarSprite;
    }
}

void GameControl::ObjectCompleted(ObjectiveTypes objectiveType) {
    if (objectiveType == ObjectiveTypes::Lumeko) lastLumekoTime = Time::timeAsDouble();
    // Remembered here, as reported: an objective destroyed later (a freed box blown away) stays done.
    for (auto& c : _objective)
        if (const Objective* o = AsObjective(c); o && o->isCompleted()) c.completed = true;
    if (IsObjectiveCompleted()) LevelEnded(objectiveType);
}

bool GameControl::IsObjectiveCompleted() const {
    return std::all_of(_objective.begin(), _objective.end(), [](const ClaimedObjective& c) {
        const Objective* o = AsObjective(c);
        return c.completed || (o && o->isCompleted());
    });
}

void GameControl::LevelEnded(ObjectiveTypes objectiveType) {
    // A key touched again after the end repeats the end check; the level ends once.
    if (levelEnded_) return;
    // Set before the delay starts, so the clock stops and further completions are ignored while
    // the panel is pending.
    levelEnded_ = true;
    SetParameter(timerAnimator, "remainTime", 100);
    const float delay = GameParametersController::Instance().GetShowGameOverDelay();
    // With a delay of 2 and a Lumeko completion at 10, an end at 11 waits a full 2 from then,
    // while a timeout at 13 shows the panel at once.
    if (objectiveType == ObjectiveTypes::Lumeko || Time::timeAsDouble() < lastLumekoTime + delay)
        Invoke(&GameControl::ShowGameover, delay);
    else
        ShowGameover();
}

bool GameControl::isRequierObjectiveIsComplete() {
    receivedKeys_ = 0;
    for (const auto& c : _objective) {
        const Objective* o = AsObjective(c);
        // Destroyed with its object (a bomb, a breaking piece): done if it was completed before, else never
        // done, and a box that is gone unfreed is lost.
        const bool completed = c.completed || (o && o->isCompleted());
        const bool required = o ? o->isRequierd() : c.required;
        if (completed && !required) ++receivedKeys_;
        if (!completed && required) return false;
    }
    return true;
}

void GameControl::ShowGameover() {
    if (resultsShown_) return;
    resultsShown_ = true;
    earned_ = 0;
    // Raised ahead of Win and Lose, so before the record and the gems change.
    gameEnded.Raise(this, {});
    SetShown(gameOver, true);
    LevelResult result = LevelResult::Lose;
    if (isRequierObjectiveIsComplete())
        result = Win();
    else
        Lose();
    // Playing comes after Win or Lose because they choose the clip.
    if (PlayerStatus::Instance().sfx() && gameoverAudioSource) gameoverAudioSource->Play();
    if (level_)
        EventHandler::Instance().logEvent(
            AnalyticsEvents::LevelEnded(level_->chapterNumber, level_->levelNumber, result));
}

LevelResult GameControl::Win() {
    SetText(gameOverText, "You Win");
    if (gameOverText) gameOverText->SetColor(kWinColour);
    if (PlayerStatus::Instance().sfx() && gameoverAudioSource) gameoverAudioSource->clip = winClip;
    LevelResult result = LevelResult::Win;
    if (!level_) return result;

    // The reward with what it is for: the win counters, the gems, the win and its keys, the chapter's end,
    // saved together, so that no replay pays the first win twice and no gems are lost.
    SettingsStore::Transaction saved;
    PlayerStatus::Instance().WinHappend(level_);
    if (!level_->isUserWin) earned_ += levelRewardsAmount;
    const int best = level_->receivedKeysNumber;
    if (receivedKeys_ > best) earned_ += (receivedKeys_ - best) * keysRewardsAmount;
    level_->isUserWin = true;
    level_->receivedKeysNumber = std::max(receivedKeys_, best);
    if (earned_ > 0) GemController::Instance().EarnGems(earned_);
    SetText(gameoverEarnedText, std::to_string(earned_));
    SetShown(gameoverEarned, true);
    // A win that earns nothing (a replay no better than the best) has nothing for a video to double.
    if (gameoverEarned && earned_ == 0)
        if (GameObject* offer = gameoverEarned->FindChild("Double")) offer->SetActive(false);
    SetShown(gameoverSkipButton, false);
    LevelChapterController& catalogue = LevelChapterController::Instance();
    catalogue.UpdateLevelData(level_);

    if (static_cast<int>(_keys.size()) == receivedKeys_) {
        SpriteRef picture = GetPerfectSprite();
        if (!picture) {
            SetText(gameOverText, GetPerfectText());
        } else {
            if (gameoverWinImage) {
                gameoverWinImage->sprite = picture;
                gameoverWinImage->gameObject().SetActive(true);
            }
            if (gameOverText) gameOverText->gameObject().SetActive(false);
        }
        result = LevelResult::PerfectWin;
    }

    const std::string shownKey = kEndShownKey + std::to_string(level_->levelNumber);
    SettingsStore& store = SettingsStore::Main();
    if (level_->indexInChapterLevels + 1 == catalogue.chaptersLevelsNumbers() && !store.HasKey(shownKey)) {
        store.SetInt(shownKey, 1);
        ShowChapterEndMessage();
    }
    saved.Commit();
    ShowResultFigures();
    return result;
}

void GameControl::ShowResultFigures() {
    SetText(gameOverStars, std::to_string(receivedKeys_));
    SetText(gameOverCoin, std::to_string(levelCoin));
    // A long last frame can take GameTime well below zero: -0.7 rounds to -1 and is shown as 0.
    SetText(gameOverTime, std::to_string(std::max(0, RoundHalfEven(GameTime))));
}

void GameControl::Lose() {
    if (PlayerStatus::Instance().sfx() && gameoverAudioSource) gameoverAudioSource->clip = looseClip;
    SetShown(gameOverNext, false);
    if (gameoverBorder) gameoverBorder->sprite = gameOverLoseBorderSprite;
    SetText(gameOverText, "You Lose");
    if (gameOverText) gameOverText->SetColor(kLoseColour);
    // Only an attempt with a record counts as a loss for the player and offers the skip button.
    if (level_) {
        PlayerStatus::Instance().LoseHappend(level_);
        SetShown(gameoverSkipButton, true);
        // The panel's figures tell this attempt, lost or won, never the placeholders of the scene.
        ShowResultFigures();
    }
}

SpriteRef GameControl::GetPerfectSprite() const {
    if (winImageSpriteList.empty()) return {};
    return winImageSpriteList[static_cast<size_t>(Random::Range(0, static_cast<int>(winImageSpriteList.size())))];
}

std::string GameControl::GetPerfectText() const {
    return winStrings[static_cast<size_t>(Random::Range(0, static_cast<int>(winStrings.size())))];
}

void GameControl::ShowChapterEndMessage() { SetShown(endOfChapterPanel, true); }

void GameControl::Retry() {
    RememberAttempt();
    PlayController::Instance().PlayLevel(level_);
    if (level_) PlayerStatus::Instance().LoseHappend(level_);
}

void GameControl::Next() {
    // Without a record there is nothing to follow; after the catalogue's last level there is no next one.
    LevelRef next =
        level_ ? LevelChapterController::Instance().GetNextLevel(level_->chapterNumber, level_->indexInChapterLevels)
               : nullptr;
    if (!next) {
        Home();
        return;
    }
    const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
    const auto index = static_cast<size_t>(next->chapterNumber - 1);
    if (index < chapters.size() && chapters[index]->isComingSoon) {
        // An announced chapter cannot be unlocked: telling the player to unlock it would send them looking.
        ShowGameAlert(kMoreLevelsComingMessage);
        GoHome(GoHomeCause::ChapterIsLocked);
        return;
    }
    if (next->isUnlocked) {
        if (index < chapters.size() && chapters[index]->isUnlocked) {
            PlayController::Instance().PlayLevel(next);
        } else {
            ShowGameAlert(kChapterLockedMessage + std::to_string(next->chapterNumber));
            GoHome(GoHomeCause::ChapterIsLocked);
        }
    } else {
        ShowGameAlert(kLevelLockedMessage);
        GoHome(GoHomeCause::LevelIsLocked);
    }
}

void GameControl::GoHome(GoHomeCause cause) {
    EventHandler::Instance().logEvent(
        AnalyticsEvents::PlayLevelCauseGoHome(PlayerStatus::Instance().currentLevel().get(), cause));
    // Home follows after a delay of 2, which leaves time for the alert from Next; the overload for
    // the home button leaves at once.
    Invoke(&GameControl::Home, 2);
}

void GameControl::GoHome() {
    EventHandler::Instance().logEvent(AnalyticsEvents::PlayLevelCauseGoHome(
        PlayerStatus::Instance().currentLevel().get(), GoHomeCause::HomeButtonInTheScene));
    Home();
}

void GameControl::Home() { PlayController::Instance().GoHome(); }

void GameControl::SkipLevel() {
    if (!level_) {
        // A skip paid for without a record cannot be saved; the player goes home rather than nowhere.
        Log::Error("level skip without a current level: nothing to mark as won");
        Home();
        return;
    }
    {
        SettingsStore::Transaction saved;  // the skip and its count: together
        level_->isUserWin = true;
        LevelChapterController::Instance().UpdateLevelData(level_);
        PlayerStatus::Instance().AddSkipsNumbers();
        saved.Commit();
    }
    EventHandler::Instance().logEvent(AnalyticsEvents::LevelSkipped(level_->chapterNumber, level_->levelNumber));
    Next();
}

void GameControl::EarnExtraCoins() {
    const Level* l = level_.get();
    // Logged before the coins are added, so the event carries the earlier balance. Without a
    // record both level figures are 0 and WithLevelOrNone receives null.
    EventHandler::Instance().logEvent(
        WithLevelOrNone(AnalyticsEvents::EarnExtraCoins(l ? l->chapterNumber : 0, l ? l->levelNumber : 0, levelCoin,
                                                        levelEarnCoinAmount),
                        l));
    levelCoin += levelEarnCoinAmount;
    ShowCoins(levelEarnCoinAmount);
}

}  // namespace lumeko
