/*
 * Runs the state machine one step at a time: Tick takes up the controller, starts the entry state
 * if none is playing, tries a single transition and then moves the clip player on. The setters
 * only write numbers into values_, which runs parallel to the controller's parameters, so
 * transitions see them at the next Tick. Setters, getters and Play go through Sync first, which
 * rebinds when the controller field has changed. EnterState, Holds and TryTransition use bound_
 * without a check and rely on Sync having found a controller.
 */
#include "platform/anim/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace lumeko {

namespace {
// The words match the type names that controller content uses, so a logged mismatch reads like the
// file.
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

void Animator::OnEnable() {
    // A component can be enabled many times, but one registration lasts for its whole life.
    if (registered_) return;
    registered_ = true;
    AnimationSystem::Of(Engine::Current()).Register(*this, *this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c, std::string name) {
    controller.controller = std::move(c);
    // Tests the field just assigned above: without a given name the new controller's own name is
    // used, and a null controller with no name leaves the name empty.
    controller.name = name.empty() && controller.controller ? controller.controller->name : std::move(name);
    Sync();
}

// Const because the getters and Resting need it too, which is why the fields it resets are
// mutable. Comparing pointers also catches a controller written straight into the public field.
// Setting the one already bound changes nothing: parameters and state stay.
const AnimatorController* Animator::Sync() const {
    if (bound_ != controller.controller) {
        bound_ = controller.controller;
        values_.clear();
        if (bound_)
            for (const auto& p : bound_->parameters) values_.push_back(p.defaultValue);
        // The old state index means nothing in the new controller; -1 makes the next Tick start
        // the entry state.
        state_ = -1;
        player_.Clear();
        reportedNoController_ = false;
    }
    // Sync runs at least once a step, so the flag keeps a missing controller from filling the log.
    // Binding another controller clears it, and a later loss is logged again.
    if (!bound_ && !reportedNoController_) {
        reportedNoController_ = true;
        Log::Error("Animator on \"" + gameObject().Path() + "\" has no controller");
    }
    return bound_.get();
}

// The index returned fits both the controller's parameters and values_. On -1 the setters do
// nothing and the getters give false or 0, so callers need no error handling of their own.
int Animator::Parameter(const std::string& name, int wanted, const char* operation) const {
    const AnimatorController* c = Sync();
    if (!c) return -1;
    const int i = c->FindParameter(name);
    if (i < 0) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": " + operation + ": controller \"" + c->name +
                   "\" has no parameter \"" + name + "\"");
        return -1;
    }
    const AnimatorParameterType type = c->parameters[static_cast<size_t>(i)].type;
    const auto want = static_cast<AnimatorParameterType>(wanted);
    // A trigger is a bool that transitions clear, so reading or writing it as a bool is fine.
    const bool fits = type == want || (want == AnimatorParameterType::Bool && type == AnimatorParameterType::Trigger);
    // The exception works one way only: SetBool accepts a trigger, but SetTrigger on a bool is
    // refused.
    if (!fits) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": " + operation + ": \"" + name + "\" is a " +
                   TypeName(type) + " parameter");
        return -1;
    }
    return i;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Bool), "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Int), "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)] = value;
}

void Animator::SetTrigger(const std::string& name) {
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "SetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "ResetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)] = 0;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Parameter(name, static_cast<int>(AnimatorParameterType::Bool), "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

int Animator::GetInteger(const std::string& name) const {
    int i = Parameter(name, static_cast<int>(AnimatorParameterType::Int), "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

// Called before the first step, this keeps the entry state from starting, as state_ is no longer
// -1. Triggers stay set, and the next Tick tries transitions before it moves the clip, so one that
// already holds can leave the new state at once.
void Animator::Play(const std::string& stateName) {
    const AnimatorController* c = Sync();
    if (!c) return;
    const int s = c->FindState(stateName);
    if (s < 0) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": Play: controller \"" + c->name + "\" has no state \"" +
                   stateName + "\"");
        return;
    }
    EnterState(s);
}

std::string Animator::currentState() const {
    const AnimatorController* c = bound_.get();
    // Does not call Sync: when a new controller waits in the field, state_ still belongs to the
    // old one, so the answer is empty until it is taken up.
    if (!c || state_ < 0 || bound_ != controller.controller) return {};
    return c->states[static_cast<size_t>(state_)].name;
}

// Needs a bound controller and a valid index. Entering the current state again restarts its clip,
// and exit times count from this moment.
void Animator::EnterState(int state) {
    state_ = state;
    player_.Start(bound_->states[static_cast<size_t>(state)].clip);
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // Normalised time keeps growing over loops, so an exit time of 1.5 on a looping clip is
    // reached halfway through its second run.
    if (t.exitTime && player_.normalizedTime() < *t.exitTime) return false;
    for (const AnimatorCondition& cond : t.conditions) {
        const int v = values_[static_cast<size_t>(cond.parameter)];
        bool ok = false;
        switch (cond.op) {
            case AnimatorCondition::Op::If:
                ok = v != 0;
                break;
            case AnimatorCondition::Op::IfNot:
                ok = v == 0;
                break;
            case AnimatorCondition::Op::Equals:
                ok = v == cond.value;
                break;
            case AnimatorCondition::Op::NotEquals:
                ok = v != cond.value;
                break;
            case AnimatorCondition::Op::Greater:
                ok = v > cond.value;
                break;
            case AnimatorCondition::Op::Less:
                ok = v < cond.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransition() {
    // "Any state" transitions come first in the list, then those of the current state, each in content order.
    for (const AnimatorTransition& t : bound_->transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        // Without this, a bool that stays true would restart its target state on each step.
        if (t.from < 0 && t.to == state_ && !t.toSelf) continue;
        if (!Holds(t)) continue;
        // Only the transition taken uses up its triggers. When two wait for the same trigger, the
        // earlier in the list gets it; triggers of transitions that did not hold stay set.
        for (const AnimatorCondition& cond : t.conditions)
            if (bound_->parameters[static_cast<size_t>(cond.parameter)].type == AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(cond.parameter)] = 0;
        EnterState(t.to);
        return true;
    }
    return false;
}

bool Animator::Resting() const {
    const AnimatorController* c = Sync();
    if (!c) return true;
    if (state_ < 0) return false;  // the entry state starts on the next step
    const AnimationClip* clip = player_.clip();
    // A looping clip never finishes, so a state that plays one never rests.
    if (clip && !player_.finished()) return false;
    // These two filters must match those in TryTransition, or an idle game could skip the frame in
    // which a transition is due. Holds only looks and clears no trigger.
    for (const AnimatorTransition& t : c->transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        if (t.from < 0 && t.to == state_ && !t.toSelf) continue;
        // One that waits for its exit time will hold, or not, as the time runs on; a finished clip's time
        // stands still, so what it has not reached it never will.
        if (!clip && t.exitTime && player_.normalizedTime() < *t.exitTime) return false;
        if (Holds(t)) return false;
    }
    return true;
}

void Animator::Tick(float dt) {
    if (!Sync()) return;
    if (state_ < 0) EnterState(bound_->entry);
    // One transition a step, as in a frame-by-frame state machine: a chain of them takes a frame each.
    TryTransition();
    // Read after the transition, so a state entered in this step already uses its own speed and
    // gets the whole dt. With dt 0.02, speed 2 and a state speed of 1.5 the clip moves 0.06
    // seconds.
    const float scaled = dt * speed * bound_->states[static_cast<size_t>(state_)].speed;
    // Stays last: events called from here may play another state or change the controller, and
    // nothing after it relies on the state.
    player_.Advance(gameObject(), *this, scaled);
}

}  // namespace lumeko
