// One rewarded video as the local ad network plays it: a countdown that either runs out (the reward is
// earned, then the video closes by itself) or is cut short by the close button (closed, no reward).
//
//   Playing --Advance() reaches the length--> Finished: onFinished(), then onClosed(true)
//   Playing --Close()-----------------------> Closed:   onClosed(false)
//
// Pure logic, driven by whoever owns the clock (ServiceOverlays, tests); no drawing, no threads.
#pragma once

#include <functional>
#include <string>

namespace lumeko {

class RewardedVideoPlayback {
public:
    enum class State { Playing, Finished, Closed };

    /// A video of `seconds` (at least one frame long: 0 finishes at the first Advance).
    explicit RewardedVideoPlayback(double seconds) : length_(seconds < 0 ? 0 : seconds) {}

    std::function<void()> onFinished;
    std::function<void(bool finished)> onClosed;

    /// Plays on for `dt` seconds; at the end runs onFinished then onClosed(true), once.
    void Advance(double dt);
    /// The close button: ends a playing video without its reward. False when it had already ended.
    bool Close();

    State state() const { return state_; }
    bool playing() const { return state_ == State::Playing; }
    double length() const { return length_; }
    double secondsLeft() const { return length_ > elapsed_ ? length_ - elapsed_ : 0; }
    /// Whole seconds left, rounded up, as the countdown shows them (5, 4, ... 1).
    int countdown() const;
    /// 0 at the start, 1 at the end.
    double progress() const { return length_ > 0 ? (elapsed_ < length_ ? elapsed_ / length_ : 1) : 1; }
    /// "Reward in 5 s" while playing.
    std::string CountdownText() const;

private:
    double length_;
    double elapsed_ = 0;
    State state_ = State::Playing;
};

}  // namespace lumeko
