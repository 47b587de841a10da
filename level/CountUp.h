// CountUp: a figure that counts up to its value where the player sees it. The figure's own Text keeps the
// value the game wrote (what scripts and tests read) and is not drawn; `shown` draws the count, from 0 to the
// value after `delay` when it first appears, and from the number shown to the new value when it changes
// later (a reward doubled). Text that is not a whole number is shown as it is, at once.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace lumeko {

class CountUp : public Component {
public:
    Ref<Text> shown;        ///< draws the count; the figure's own Text is hidden
    float delay = 0.6f;     ///< seconds before the first count starts
    float duration = 0.6f;  ///< seconds a count lasts

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    bool Resting() const override { return !counting_; }

private:
    std::string figure_;  // the figure's text the count is heading for
    long long from_ = 0, to_ = 0, showing_ = 0;
    float clock_ = 0;
    float wait_ = 0;
    bool counting_ = false;
};

}  // namespace lumeko
