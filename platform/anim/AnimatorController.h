// An animator controller: the parameters, states and transitions an Animator runs. Content
// (content/anims/NAME.json with a "states" list; format in docs/content-format.md), parsed once and
// shared read-only by every Animator that names it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace lumeko {

enum class AnimatorParameterType { Bool, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    int defaultValue = 0;  // bools and triggers as 0 or 1
};

struct AnimatorCondition {
    enum class Op { If, IfNot, Equals, NotEquals, Greater, Less };
    int parameter = 0;  // index into the controller's parameters
    Op op = Op::If;
    int value = 0;
};

struct AnimatorTransition {
    int from = -1;  // a state index, or -1 for "any state"
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    std::optional<float> exitTime;              // normalised time of the source state from which it may fire
    bool toSelf = false;                        // "any state": may restart the state it is in
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that shows nothing
    float speed = 1;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // "any state" ones first, each group in content order
    int entry = 0;

    int FindParameter(const std::string& name) const;
    int FindState(const std::string& name) const;

    /// Looks a clip up by its content name for states that name one ("clip": "Alert/Open").
    using ClipLoader = std::function<AnimationClip::ParseResult(const std::string& name)>;
    struct ParseResult {
        std::shared_ptr<const AnimatorController> controller;
        std::optional<ContentError> error;
    };
    static ParseResult Parse(const Json& json, const std::string& file, std::string name, const ClipLoader& clips);

private:
    struct Parser;  // Parse's sections, one function each (AnimatorController.cpp)
    friend struct Parser;
    std::unordered_map<std::string, int> parameterIndex_;
    std::unordered_map<std::string, int> stateIndex_;
};

}  // namespace lumeko
