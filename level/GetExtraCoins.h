// GetExtraCoins: the panel that adds levelEarnCoinAmount coins to the level's budget, for gems or a watched
// video. It opens when the budget cannot pay a chosen item.
#pragma once

#include "level/GameControl.h"
#include "platform/engine/Component.h"
#include "platform/ui/Text.h"
#include "progress/PaidOffer.h"

namespace lumeko {

class GetExtraCoins : public Component {
public:
    Ref<GameControl> gameControl;
    Ref<Text> videoText;
    Ref<Text> gemText;
    Ref<GameObject> gemsLoseAnimation;  ///< shown after a gem payment

    void UseGemToEarnExtraCoins();
    void ViewVideoToEarnExtraCoins();
    /// Hides the whole panel.
    void Close();
    int gemNumbers() const { return gemNumbers_; }

protected:
    void Start() override;
    void OnDestroy() override { offer_.Drop(); }

private:
    AnalyticsEvent Purchase(PayBy by, int userGems) const;
    void EarnExtraCoins();

    int gemNumbers_ = 0;
    PaidOffer offer_{[this] { EarnExtraCoins(); }};
};

}  // namespace lumeko
