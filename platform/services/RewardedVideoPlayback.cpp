#include "platform/services/RewardedVideoPlayback.h"

#include <cmath>

namespace lumeko {

void RewardedVideoPlayback::Advance(double dt) {
    if (state_ != State::Playing) return;
    elapsed_ += dt > 0 ? dt : 0;
    // The same slack as the engine's fixed steps: n frames of 1/60 s make n/60 s however the sum rounds.
    if (elapsed_ + 1e-9 < length_) return;
    state_ = State::Finished;
    if (onFinished) onFinished();
    if (onClosed) onClosed(true);
}

bool RewardedVideoPlayback::Close() {
    if (state_ != State::Playing) return false;
    state_ = State::Closed;
    if (onClosed) onClosed(false);
    return true;
}

int RewardedVideoPlayback::countdown() const {
    double left = secondsLeft();
    return left <= 1e-9 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

std::string RewardedVideoPlayback::CountdownText() const { return "Reward in " + std::to_string(countdown()) + " s"; }

}  // namespace lumeko
