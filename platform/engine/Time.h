// Game time as the game code reads it. The engine advances it once a frame.
#pragma once

#include <cstdint>

namespace lumeko {

namespace Time {
/// Seconds of the current frame; inside FixedUpdate and the physics step, the fixed step.
float deltaTime();
/// Game seconds since the engine started, at the start of this frame.
float time();
double timeAsDouble();
/// The physics step: 0.02 s.
float fixedDeltaTime();
std::int64_t frameCount();
/// Seconds of frames run, counting those while game time is stopped (under a full-screen video).
float unscaledTime();
float unscaledDeltaTime();
/// Wall-clock seconds since the engine started (never scaled, never fixed).
float realtimeSinceStartup();
}  // namespace Time

/// Where frame lengths come from: the real clock clamps long frames (a stall must not become one huge
/// physics catch-up); the fixed clock gives the same step every frame, for headless, deterministic runs.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// Seconds since the previous call (the first call gives one nominal frame).
    virtual double NextFrame() = 0;
    /// After a wait that the engine was told of (Engine::SkipIdleTime): the next call gives one nominal
    /// frame again rather than the wait.
    virtual void Restart() {}
};

class RealClock final : public FrameClock {
public:
    explicit RealClock(double maxFrame = 0.1) : maxFrame_(maxFrame) {}
    double NextFrame() override;
    void Restart() override { last_ = -1; }

private:
    double maxFrame_;
    double last_ = -1;
};

class FixedClock final : public FrameClock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextFrame() override { return step_; }

private:
    double step_;
};

}  // namespace lumeko
