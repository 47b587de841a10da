/*
 * Watches the component's own Text each frame and replays a change in it as a running count on
 * `shown`. OnEnable clears the state, so enabling again counts from 0 after the full delay. Update
 * picks up a new figure, sits out the wait, then advances the clock.
 */
#include "level/CountUp.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace lumeko {

namespace {
// Accepts digits with an optional minus; a plus sign, a space or a number too large for long long
// fails.
bool WholeNumber(const std::string& s, long long& value) {
    if (s.empty()) return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc{} && end == s.data() + s.size();
}
}  // namespace

void CountUp::Awake() {
    if (auto* own = GetComponent<Text>(); own && own != shown.Get()) own->SetEnabled(false);
}

void CountUp::OnEnable() {
    figure_.clear();
    from_ = to_ = showing_ = 0;
    counting_ = false;
    wait_ = delay;
    if (shown) shown->text.clear();
}

void CountUp::Update() {
    const Text* own = GetComponent<Text>();
    if (!own || !shown) return;
    if (own->text != figure_) {
        figure_ = own->text;
        long long value = 0;
        if (!WholeNumber(figure_, value)) {
            counting_ = false;
            shown->text = figure_;
            return;
        }
        // Starts from the number reached, so a change in mid-count does not jump: at 60 of 100, a
        // new 200 counts on from 60.
        from_ = showing_;
        to_ = value;
        clock_ = 0;
        counting_ = true;
    }
    if (!counting_) return;
    const float dt = Time::unscaledDeltaTime();
    if (wait_ > 0) {
        wait_ -= dt;
        shown->text = std::to_string(from_);
        return;
    }
    clock_ += dt;
    const float t = duration > 0 ? std::clamp(clock_ / duration, 0.f, 1.f) : 1.f;
    showing_ = from_ + static_cast<long long>(std::floor(static_cast<double>(to_ - from_) * t));
    if (t >= 1) {
        showing_ = to_;
        counting_ = false;
    }
    // The end shows the figure exactly as the game wrote it.
    shown->text = counting_ ? std::to_string(showing_) : figure_;
}

}  // namespace lumeko
