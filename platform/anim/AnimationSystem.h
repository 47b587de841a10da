// The animation step of the frame (after Update and the delayed calls, before LateUpdate): every active
// and enabled animation component moves its time on, writes its pose and calls its events.
//
// Components register themselves when they are first enabled; the system is added to the engine on that
// first use if the program did not install it. Players enabled during the step wait for the next one, and
// destroyed ones drop out. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"

namespace lumeko {

/// What the animation step drives: Animator and Animation.
class AnimationPlayer {
public:
    virtual ~AnimationPlayer() = default;
    /// One step of `dt` game seconds. Called only while the component is active and enabled.
    virtual void Tick(float dt) = 0;
    /// Whether further steps would change nothing until the game sets something (a parameter, a Play):
    /// what lets an idle game skip frames.
    virtual bool Resting() const = 0;
    /// Whether a clip is still on its way to an end (a state machine idles in its states: never).
    virtual bool PlayingClip() const { return false; }
};

class AnimationSystem final : public Subsystem {
public:
    /// The engine's animation system, added on first use. Install it before the first frame (the program
    /// does) rather than from inside another subsystem's step.
    static AnimationSystem& Of(Engine& engine);

    /// Adds a player; once is enough for its whole life.
    void Register(Component& component, AnimationPlayer& player);
    size_t playerCount() const { return players_.size(); }
    /// Whether an active clip player is still playing: its pose and its events are yet to come.
    bool AnyClipPlaying() const;

    void Animate(float dt) override;
    /// Busy while an active player is not resting.
    double IdleSeconds() const override;

private:
    struct Entry {
        Ref<Component> component;
        AnimationPlayer* player = nullptr;  // the same object as `component`, valid while it is
    };
    std::vector<Entry> players_;
};

}  // namespace lumeko
