/*
 * Turns a controller's JSON into an immutable set of parameters, states and transitions, with
 * names resolved to indices so that running it needs no lookup per condition. Parsing goes in
 * dependency order: parameters and states fill the name maps first, then the entry state and the
 * transitions look names up in them. The first problem ends the parse with an error that names the
 * field, and no partly built controller gets out.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace lumeko {

// Returns the position in `parameters`, or -1 for an unknown name. Only Parse fills the map, so
// parameters pushed into the public list by other code would not be found by name.
int AnimatorController::FindParameter(const std::string& name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindState(const std::string& name) const {
    auto it = stateIndex_.find(name);
    return it == stateIndex_.end() ? -1 : it->second;
}

namespace {

// Stops at the first key outside `keys` and puts it in `unknown` for the message; `unknown` is
// left alone on success. This way a misspelt optional key is an error instead of being silently
// ignored.
bool HasOnly(const Json& j, std::initializer_list<std::string_view> keys, std::string& unknown) {
    for (const auto& [key, value] : j.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            unknown = key;
            return false;
        }
    return true;
}

}  // namespace

// Builds the controller in one pass. `file` only goes into errors and inline clips, `name` becomes
// the controller's name, and `clips` is called once for each state that names its clip by a
// string.
AnimatorController::ParseResult AnimatorController::Parse(const Json& json, const std::string& file, std::string name,
                                                          const ClipLoader& clips) {
    std::optional<ContentError> error;
    // Each failure returns through here or with a nested clip's own error, with a null controller
    // in both cases, so the caller can test either member of the result.
    auto fail = [&](const std::string& field, std::string message) {
        error = ContentError{file, "", field, std::move(message)};
        return ParseResult{nullptr, error};
    };
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    std::string unknown;

    // Presence is checked before each read, because operator[] on a const Json requires the key to
    // exist.
    if (!json.is_object() || !json.contains("states"))
        return fail("states", "expected a controller: an object with a \"states\" list");
    if (!HasOnly(json, {"parameters", "states", "transitions", "entry"}, unknown)) return fail(unknown, "unknown key");

    if (json.contains("parameters")) {
        const Json& params = json["parameters"];
        if (!params.is_object()) return fail("parameters", "expected {\"name\": \"bool\" | \"int\" | \"trigger\"}");
        for (const auto& [pname, declared] : params.items()) {
            const std::string field = "parameters." + pname;
            AnimatorParameter p;
            p.name = pname;
            // "name": "bool", or "name": {"type": "int", "default": 3}
            Json type = declared;
            if (declared.is_object()) {
                if (!HasOnly(declared, {"type", "default"}, unknown)) return fail(field + "." + unknown, "unknown key");
                // A missing "type" becomes a null value, which equals none of the three names
                // below and so ends in the same error as a wrong type.
                type = declared.contains("type") ? declared["type"] : Json();
            }
            if (type == "bool")
                p.type = AnimatorParameterType::Bool;
            else if (type == "int")
                p.type = AnimatorParameterType::Int;
            else if (type == "trigger")
                p.type = AnimatorParameterType::Trigger;
            else
                return fail(field, "expected the type \"bool\", \"int\" or \"trigger\"");
            if (declared.is_object() && declared.contains("default")) {
                const Json& d = declared["default"];
                if (p.type == AnimatorParameterType::Int) {
                    if (!d.is_number_integer()) return fail(field + ".default", "expected a whole number");
                    p.defaultValue = d.get<int>();
                } else if (p.type == AnimatorParameterType::Bool) {
                    if (!d.is_boolean()) return fail(field + ".default", "expected true or false");
                    p.defaultValue = d.get<bool>() ? 1 : 0;
                } else {
                    // A trigger starts out cleared; its default value stays 0.
                    return fail(field + ".default", "a trigger has no default");
                }
            }
            // The index is taken before the push, so it is the position the parameter is about to
            // get. States do the same below.
            c->parameterIndex_[p.name] = static_cast<int>(c->parameters.size());
            c->parameters.push_back(std::move(p));
        }
    }

    const Json& states = json["states"];
    if (!states.is_array() || states.empty()) return fail("states", "expected a list of at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string field = "states[" + std::to_string(i) + "]";
        const Json& s = states[i];
        if (!s.is_object()) return fail(field, "expected an object");
        if (!HasOnly(s, {"name", "clip", "speed"}, unknown)) return fail(field + "." + unknown, "unknown key");
        AnimatorState st;
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get_ref<const std::string&>().empty())
            return fail(field + ".name", "expected a state name");
        st.name = s["name"].get<std::string>();
        // Transitions and the entry refer to states by name, so a second state of the same name
        // could not be told apart from the first.
        if (c->stateIndex_.count(st.name)) return fail(field + ".name", "a second state \"" + st.name + "\"");
        if (s.contains("speed")) {
            // Zero is allowed and freezes the state's clip. The finite check runs on the float,
            // which catches numbers that are valid JSON but too large for a float.
            if (!s["speed"].is_number() || s["speed"].get<float>() < 0 || !std::isfinite(s["speed"].get<float>()))
                return fail(field + ".speed", "expected a number of 0 or more");
            st.speed = s["speed"].get<float>();
        }
        if (s.contains("clip")) {
            const Json& clip = s["clip"];
            // Stays empty when "clip" is null, which gives the same state without a clip as
            // leaving the key out.
            AnimationClip::ParseResult r;
            if (clip.is_string()) {
                r = clips(clip.get<std::string>());
                // The loader's error may concern another file, so it is folded into a message on
                // this state's field.
                if (r.error) return fail(field + ".clip", r.error->ToString());
            } else if (clip.is_object()) {
                // An inline clip sits in this same file and gets the field path as its prefix, so
                // its error already points to the right place and is returned as it is. In a
                // controller "Door", the clip of state "Open" is named "Door:Open".
                r = AnimationClip::Parse(clip, file, c->name + ":" + st.name, field + ".clip");
                if (r.error) {
                    error = r.error;
                    return ParseResult{nullptr, error};
                }
            } else if (!clip.is_null()) {
                return fail(field + ".clip", "expected a clip name or a clip");
            }
            st.clip = r.clip;
        }
        c->stateIndex_[st.name] = static_cast<int>(c->states.size());
        c->states.push_back(std::move(st));
    }

    // Without an "entry" key the index keeps its default 0, the first state listed. The list is
    // known not to be empty by now.
    if (json.contains("entry")) {
        if (!json["entry"].is_string()) return fail("entry", "expected a state name");
        c->entry = c->FindState(json["entry"].get<std::string>());
        if (c->entry < 0) return fail("entry", "no state \"" + json["entry"].get<std::string>() + "\"");
    }

    // Kept apart while reading so that they can be joined with the "any state" group in front.
    std::vector<AnimatorTransition> any, own;
    if (json.contains("transitions")) {
        const Json& ts = json["transitions"];
        if (!ts.is_array()) return fail("transitions", "expected a list");
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string field = "transitions[" + std::to_string(i) + "]";
            const Json& t = ts[i];
            if (!t.is_object()) return fail(field, "expected an object");
            if (!HasOnly(t, {"from", "to", "conditions", "exitTime", "toSelf"}, unknown))
                return fail(field + "." + unknown, "unknown key");
            AnimatorTransition tr;
            if (!t.contains("from") || !t["from"].is_string())
                return fail(field + ".from", "expected a state name or \"any\"");
            const std::string from = t["from"].get<std::string>();
            tr.from = from == "any" ? -1 : c->FindState(from);
            // FindState also answers -1 for an unknown name, the value that means "any state".
            // Without this check a misspelt source would become a transition from everywhere.
            if (from != "any" && tr.from < 0) return fail(field + ".from", "no state \"" + from + "\"");
            if (!t.contains("to") || !t["to"].is_string()) return fail(field + ".to", "expected a state name");
            tr.to = c->FindState(t["to"].get<std::string>());
            if (tr.to < 0) return fail(field + ".to", "no state \"" + t["to"].get<std::string>() + "\"");
            if (t.contains("exitTime")) {
                const Json& e = t["exitTime"];
                // There is no upper limit of 1, because a looping clip's normalised time keeps
                // growing: 3 means after three loops.
                if (!e.is_number() || e.get<float>() < 0 || !std::isfinite(e.get<float>()))
                    return fail(field + ".exitTime", "expected a normalised time of 0 or more");
                tr.exitTime = e.get<float>();
            }
            if (t.contains("toSelf")) {
                if (!t["toSelf"].is_boolean()) return fail(field + ".toSelf", "expected true or false");
                tr.toSelf = t["toSelf"].get<bool>();
            }
            if (t.contains("conditions")) {
                const Json& conds = t["conditions"];
                if (!conds.is_array()) return fail(field + ".conditions", "expected a list");
                for (size_t k = 0; k < conds.size(); ++k) {
                    const std::string cf = field + ".conditions[" + std::to_string(k) + "]";
                    const Json& cj = conds[k];
                    if (!cj.is_object()) return fail(cf, "expected an object");
                    if (!HasOnly(cj, {"param", "is", "op", "value"}, unknown))
                        return fail(cf + "." + unknown, "unknown key");
                    if (!cj.contains("param") || !cj["param"].is_string())
                        return fail(cf + ".param", "expected a parameter name");
                    AnimatorCondition cond;
                    cond.parameter = c->FindParameter(cj["param"].get<std::string>());
                    if (cond.parameter < 0)
                        return fail(cf + ".param", "no parameter \"" + cj["param"].get<std::string>() + "\"");
                    // The parameter's declared type decides which keys a condition may have. Keys
                    // of another type are refused, so an "is" on an int is reported and not
                    // dropped.
                    switch (c->parameters[static_cast<size_t>(cond.parameter)].type) {
                        case AnimatorParameterType::Trigger:
                            if (cj.contains("is") || cj.contains("op") || cj.contains("value"))
                                return fail(cf, "a trigger condition takes only \"param\"");
                            // A set trigger is stored as 1, so testing for non-zero is enough.
                            cond.op = AnimatorCondition::Op::If;
                            break;
                        case AnimatorParameterType::Bool:
                            if (cj.contains("op") || cj.contains("value"))
                                return fail(cf, "a bool condition takes \"is\": true or false");
                            if (cj.contains("is") && !cj["is"].is_boolean())
                                return fail(cf + ".is", "expected true or false");
                            // A missing "is" means true: {"param": "open"} gives If, and {"param":
                            // "open", "is": false} gives IfNot.
                            cond.op = !cj.contains("is") || cj["is"].get<bool>() ? AnimatorCondition::Op::If
                                                                                 : AnimatorCondition::Op::IfNot;
                            break;
                        case AnimatorParameterType::Int: {
                            if (cj.contains("is"))
                                return fail(cf + ".is", "an int condition takes \"op\" and \"value\"");
                            // A missing "op" compares for equality. There is no "at least", but
                            // with whole numbers "3 or more" can be written as "> 2". An "op" that
                            // is not a string matches nothing and fails below.
                            const Json op = cj.contains("op") ? cj["op"] : Json("==");
                            if (op == "==")
                                cond.op = AnimatorCondition::Op::Equals;
                            else if (op == "!=")
                                cond.op = AnimatorCondition::Op::NotEquals;
                            else if (op == ">")
                                cond.op = AnimatorCondition::Op::Greater;
                            else if (op == "<")
                                cond.op = AnimatorCondition::Op::Less;
                            else
                                return fail(cf + ".op", "expected \"==\", \"!=\", \">\" or \"<\"");
                            if (!cj.contains("value") || !cj["value"].is_number_integer())
                                return fail(cf + ".value", "expected a whole number");
                            cond.value = cj["value"].get<int>();
                            break;
                        }
                    }
                    tr.conditions.push_back(cond);
                }
            }
            // Without a condition or an exit time it would fire every frame.
            if (tr.conditions.empty() && !tr.exitTime)
                return fail(field, "a transition needs conditions or an exit time");
            (tr.from < 0 ? any : own).push_back(std::move(tr));
        }
    }
    // An Animator takes the first transition that holds, so this order is the priority. Content
    // listing A to B, any to C, B to A, any to D is stored as any to C, any to D, A to B, B to A.
    c->transitions = std::move(any);
    c->transitions.insert(c->transitions.end(), own.begin(), own.end());
    return ParseResult{std::move(c), std::nullopt};
}

}  // namespace lumeko
