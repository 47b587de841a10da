// Animator: an animation state machine on a scene object. It runs the states of its controller (each plays
// a clip on the object and its children), moving between them when the parameters that the game sets
// (bools, whole numbers, triggers) meet a transition's conditions.
//
// The machine starts in the controller's entry state on its first animation step. A disabled animator (or
// one on a hidden object) is frozen: time stands still, nothing is written, parameters may still be set and
// take effect once it runs again. A trigger stays set until a transition uses it or ResetTrigger clears it.
// Parameter names that the controller lacks are logged and ignored, as is everything on an animator
// without a controller. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationAssets.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Component.h"

namespace lumeko {

class Animator : public Component, public AnimationPlayer {
public:
    /// The controller, by content name ("Alert" is content/anims/Alert.json).
    ControllerAsset controller;
    /// Multiplies every state's speed; 0 holds the pose while transitions still run.
    float speed = 1;

    /// Uses `c` from now on: parameters go back to their defaults and the entry state starts next step.
    void SetController(std::shared_ptr<const AnimatorController> c, std::string name = {});

    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    /// Jumps to a state and plays it from its start (no transition is needed). An unknown name is logged.
    void Play(const std::string& stateName);

    /// The state being played (empty before the first step or without a controller).
    std::string currentState() const;
    /// Whether the current state's name is `name`.
    bool IsInState(const std::string& name) const { return currentState() == name; }
    /// Time in the current state as a fraction of its clip's length.
    float normalizedTime() const { return player_.normalizedTime(); }

    void Tick(float dt) override;
    /// At rest in a state whose clip has ended (or has none) with no transition that holds or waits for
    /// its exit time.
    bool Resting() const override;

protected:
    void OnEnable() override;

private:
    // The parameter `name` of `type` (a trigger may also be read as a bool), or -1 after logging why not.
    int Parameter(const std::string& name, int wanted, const char* operation) const;
    // The controller in use, after taking up a new one set through the field (parameters to defaults).
    const AnimatorController* Sync() const;
    void EnterState(int state);
    bool Holds(const AnimatorTransition& t) const;
    bool TryTransition();

    mutable std::shared_ptr<const AnimatorController> bound_;  // the controller `values_` belong to
    mutable std::vector<int> values_;
    mutable int state_ = -1;
    mutable ClipPlayer player_;
    bool registered_ = false;
    mutable bool reportedNoController_ = false;
};

}  // namespace lumeko
