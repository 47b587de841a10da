// LevelSkip: on the results of a lost level, counts the level as won and moves on, paid with gems or a
// watched video.
#pragma once

#include "level/GameControl.h"
#include "platform/engine/Component.h"
#include "progress/PaidOffer.h"

namespace lumeko {

class LevelSkip : public Component {
public:
    Ref<GameControl> gameControl;

    void UseGemToSkipLevel();
    void ViewVideoToSkipLevel();

protected:
    void OnDestroy() override { offer_.Drop(); }

private:
    AnalyticsEvent Purchase(PayBy by, int userGems) const;
    void Skip() {
        if (gameControl) gameControl->SkipLevel();
    }

    PaidOffer offer_{[this] { Skip(); }};
};

}  // namespace lumeko
