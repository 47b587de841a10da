// ProgressBar: a bar that fills (increasing) or drains (decreasing) over maximumTime seconds; it reports the
// end once per run and then hides closeOnTimeEnded. On the results panel it carries the offer to double the
// gems just won by watching a rewarded video.
#pragma once

#include <cstdint>

#include "level/GameControl.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "progress/PaidOffer.h"

namespace lumeko {

enum class ProgressBarType : std::int32_t { increasing = 0, decreasing = 1 };

class ProgressBar : public Component {
public:
    float maximumTime = 3;
    float currentTime = 0;
    Ref<RectTransform> burning;  ///< the fill; its right anchor follows currentTime / maximumTime
    ProgressBarType progressBarType = ProgressBarType::increasing;
    Ref<GameObject> closeOnTimeEnded;  ///< may be unset
    Ref<GameControl> gameControl;
    Ref<Animator> DoubleAnimation;  ///< bool "animate": the doubling celebration

    Event<float> progressTimeEnded;

    /// The doubling offer's button.
    void ViewVideo();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// At rest once full or empty.
    bool Resting() const override;
    void OnDestroy() override;

private:
    void OnTimeEnded(Object* sender, float finalTime);
    void SetFill();
    void DoubleTheReward();

    PaidOffer offer_{[this] { DoubleTheReward(); }};
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::ProgressBarType, "increasing", "decreasing");
