// TapHandler: turns touches and primary-pointer presses into taps on scene objects. A tap is a touch that
// lasted at most tapTimeThreshold and never moved, or a press of the primary pointer button; the collider
// under it in the 2D world names the tapped object, and TapHappens tells the subscribers (the item slots).
//
// While tapBlocked is true taps are still recognised (and logged) but not delivered; the palette blocks taps
// while it is open. A tap made while the user interface has a selected element is dropped: the press
// belonged to a button. Finger ids 0 to kTrackedFingers - 1 are tracked; touches with other ids are ignored.
// Main thread only.
#pragma once

#include <array>

#include "core/Singleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace lumeko {

class TapHandler : public Singleton<TapHandler> {
public:
    static constexpr int kTrackedFingers = 10;

    /// The tapped scene object (the hit collider's object).
    Event<GameObject*> TapHappens;
    /// Recognised taps are not delivered while true.
    bool tapBlocked = false;
    /// The longest touch, in game seconds, that still counts as a tap.
    float tapTimeThreshold = 0.2f;

    /// Forgets every touch, unblocks and removes every handler of TapHappens (the home scene's start).
    void ResetTapHandler();
    /// Delivers one tap at a world point, as a recognised touch or press does.
    void TapHappen(Vec2 point);

protected:
    void Start() override;
    void Update() override;
    bool Resting() const override { return true; }  // acts on touches only

private:
    void ClearTouches();

    std::array<float, kTrackedFingers> timeTouchBegan{};
    std::array<bool, kTrackedFingers> touchDidMove{};
};

}  // namespace lumeko
