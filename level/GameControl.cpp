#include "level/GameControl.h"

#include <algorithm>
#include <cmath>

#include "core/PlayMode.h"
#include "core/PlayerStatus.h"
#include "level/ButtonAddController.h"
#include "level/ItemPrice.h"
#include "level/LevelEvents.h"
#include "level/SelectElement.h"
#include "level/TapHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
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

const Color kWinColour{50 / 255.f, 1, 50 / 255.f, 1};
const Color kLoseColour{1, 50 / 255.f, 50 / 255.f, 1};

const Objective* AsObjective(const GameControl::ClaimedObjective& c) {
    return dynamic_cast<const Objective*>(c.component.Get());
}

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

int RoundHalfEven(float seconds) { return static_cast<int>(std::nearbyint(seconds)); }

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
}

void GameControl::ShowTime() {
    const int t = RoundHalfEven(GameTime);
    SetText(remainingTime, std::to_string(t));
    SetParameter(timerAnimator, "remainTime", t);
}

void GameControl::Update() {
    if (!PlayMode::inPlayMode() || levelEnded_) return;
    GameTime -= Time::deltaTime();
    if (GameTime <= 0) {
        LevelEnded(ObjectiveTypes::None);
        return;
    }
    ShowTime();
}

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

void GameControl::GameStarted() {
    playStarted_ = true;
    GameIsStarted.Raise(this, {});
}

void GameControl::ShowCoins(int change) {
    SetParameter(CoinsAnimator, "type", change);
    SetText(remainingMoney, std::to_string(levelCoin));
}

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
        if (auto* image = stars[i]->GetComponent<Image>()) image->sprite = RecievedStarSprite;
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
    levelEnded_ = true;
    SetParameter(timerAnimator, "remainTime", 100);
    const float delay = GameParametersController::Instance().GetShowGameOverDelay();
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
    gameEnded.Raise(this, {});
    SetShown(gameOver, true);
    LevelResult result = LevelResult::Lose;
    if (isRequierObjectiveIsComplete())
        result = Win();
    else
        Lose();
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

    PlayerStatus::Instance().WinHappend(level_);
    if (!level_->isUserWin) earned_ += levelRewardsAmount;
    const int best = level_->receivedKeysNumber;
    if (receivedKeys_ > best) earned_ += (receivedKeys_ - best) * keysRewardsAmount;
    level_->isUserWin = true;
    level_->receivedKeysNumber = std::max(receivedKeys_, best);
    if (earned_ > 0) GemController::Instance().EarnGems(earned_);
    SetText(gameoverEarnedText, std::to_string(earned_));
    SetShown(gameoverEarned, true);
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
    ShowResultFigures();
    return result;
}

void GameControl::ShowResultFigures() {
    SetText(gameOverStars, std::to_string(receivedKeys_));
    SetText(gameOverCoin, std::to_string(levelCoin));
    SetText(gameOverTime, std::to_string(std::max(0, RoundHalfEven(GameTime))));
}

void GameControl::Lose() {
    if (PlayerStatus::Instance().sfx() && gameoverAudioSource) gameoverAudioSource->clip = looseClip;
    SetShown(gameOverNext, false);
    if (gameoverBorder) gameoverBorder->sprite = gameOverLoseBorderSprite;
    SetText(gameOverText, "You Lose");
    if (gameOverText) gameOverText->SetColor(kLoseColour);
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
    if (next->isUnlook) {
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        const auto index = static_cast<size_t>(next->chapterNumber - 1);
        if (index < chapters.size() && chapters[index]->isUnlook) {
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
    level_->isUserWin = true;
    LevelChapterController::Instance().UpdateLevelData(level_);
    PlayerStatus::Instance().AddSkipsNumbers();
    EventHandler::Instance().logEvent(AnalyticsEvents::LevelSkiped(level_->chapterNumber, level_->levelNumber));
    Next();
}

void GameControl::EarnExtraCoins() {
    const Level* l = level_.get();
    EventHandler::Instance().logEvent(
        WithLevelOrNone(AnalyticsEvents::EarnExtraCoins(l ? l->chapterNumber : 0, l ? l->levelNumber : 0, levelCoin,
                                                        levelEarnCoinAmount),
                        l));
    levelCoin += levelEarnCoinAmount;
    ShowCoins(levelEarnCoinAmount);
}

}  // namespace lumeko
