// The two purchases of a level scene: the skip of a lost level and extra coins for the budget.
#include "level/GetExtraCoins.h"
#include "level/LevelEvents.h"
#include "level/LevelSkip.h"
#include "platform/engine/GameObject.h"
#include "progress/GameParametersController.h"
#include "progress/GemController.h"
#include "services/AnalyticsEvents.h"

namespace lumeko {

namespace {

int UserGems() { return GemController::Instance().GetGemNumbers(); }

// Null stands both for no controller and for a controller without a level.
const Level* LevelOf(const Ref<GameControl>& control) { return control ? control->_level().get() : nullptr; }

}  // namespace

// The zeros used without a level never leave in the event: WithLevelOrNone gets the same null
// pointer and clears both values.
AnalyticsEvent LevelSkip::Purchase(PayBy by, int userGems) const {
    const Level* l = LevelOf(gameControl);
    return WithLevelOrNone(
        AnalyticsEvents::TryLevelSkip(l ? l->chapterNumber : 0, l ? l->levelNumber : 0, by, userGems), l);
}

void LevelSkip::UseGemToSkipLevel() {
    const Level* l = LevelOf(gameControl);
    const int price = GameParametersController::Instance().GetGemNumbersToSkipLevels(l ? l->levelNumber : 0);
    // The event is built by a callback from the gem count PayWithGems hands in, whereas the video
    // path below builds it beforehand from the current balance.
    offer_.PayWithGems(price, [this](int userGems) { return Purchase(PayBy::Gem, userGems); });
}

void LevelSkip::ViewVideoToSkipLevel() { offer_.PayWithVideo(Purchase(PayBy::Video, UserGems())); }

void GetExtraCoins::Start() {
    const int amount = gameControl ? gameControl->levelEarnCoinAmount : 0;
    // Priced once and kept, so the gems named in the text are the gems charged later. With an
    // amount of 200 priced at 3, the text offers 3 gems for 200 coins.
    gemNumbers_ = GameParametersController::Instance().GetGemNumbersToGetCoins(amount);
    if (videoText) videoText->text = "You can earn " + std::to_string(amount) + " extra coins by watching a video.";
    if (gemText)
        gemText->text =
            "You can exchange " + std::to_string(gemNumbers_) + " gems for " + std::to_string(amount) + " coins.";
}

AnalyticsEvent GetExtraCoins::Purchase(PayBy by, int userGems) const {
    const Level* l = LevelOf(gameControl);
    return WithLevelOrNone(
        AnalyticsEvents::TryGetExtraCoins(l ? l->chapterNumber : 0, l ? l->levelNumber : 0, by, userGems), l);
}

void GetExtraCoins::UseGemToEarnExtraCoins() {
    // The gem animation is started only when PayWithGems returns true.
    const bool paid = offer_.PayWithGems(gemNumbers_, [this](int userGems) { return Purchase(PayBy::Gem, userGems); });
    if (paid && gemsLoseAnimation) gemsLoseAnimation->SetActive(true);
}

void GetExtraCoins::ViewVideoToEarnExtraCoins() { offer_.PayWithVideo(Purchase(PayBy::Video, UserGems())); }

void GetExtraCoins::EarnExtraCoins() {
    if (gameControl) gameControl->EarnExtraCoins();
    Close();
}

// Hides the parent, which takes this component's own object out of play along with the rest of the
// panel.
void GetExtraCoins::Close() {
    if (GameObject* panel = gameObject().parent()) panel->SetActive(false);
}

}  // namespace lumeko
