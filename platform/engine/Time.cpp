/*
 * Passes the current engine's clock readings to game code and measures real frame lengths.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/Engine.h"

namespace lumeko {

namespace Time {
float deltaTime() { return Engine::Current().deltaTime(); }
float time() { return static_cast<float>(Engine::Current().time()); }
// For long runs: past 131072 s, neighbouring float values lie 1/64 s apart.
double timeAsDouble() { return Engine::Current().time(); }
float unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
float fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
std::int64_t frameCount() { return Engine::Current().frameCount(); }
float realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
}  // namespace Time

double RealClock::NextFrame() {
    using namespace std::chrono;
    double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    double dt = last_ < 0 ? 1.0 / 60.0 : now - last_;
    last_ = now;
    // With the default maximum a 2 s stall counts as 0.1 s; the rest is dropped, as `last_` has
    // already moved on.
    return std::clamp(dt, 0.0, maxFrame_);
}

}  // namespace lumeko
