/*
 * Reads a controller from JSON and turns its names into indices, so that a running Animator
 * compares numbers instead of strings. The sections are read in a fixed order, parameters, states,
 * entry, transitions, because the later ones look up names that the earlier ones entered in the
 * index maps. Each step returns the first content error or nothing, and an error ends the whole
 * parse: the half-filled controller is dropped and the caller gets a null one with the error.
 * Unknown keys count as errors too, so a misspelt option is reported rather than ignored.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace lumeko {

// Gives the position in the parameters list, or -1 for an unknown name. FindState does the same
// for states; callers must test for -1 before indexing.
int AnimatorController::FindParameter(const std::string& name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindState(const std::string& name) const {
    auto it = stateIndex_.find(name);
    return it == stateIndex_.end() ? -1 : it->second;
}

namespace {

// The callers make sure first that j is an object. The key is written to unknown only when the
// result is false.
bool HasOnly(const Json& j, std::initializer_list<std::string_view> keys, std::string& unknown) {
    for (const auto& [key, value] : j.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            unknown = key;
            return false;
        }
    return true;
}

// The names content gives parameter types and the comparisons of an int condition.
constexpr std::pair<std::string_view, AnimatorParameterType> kParameterTypes[] = {
    {"bool", AnimatorParameterType::Bool},
    {"int", AnimatorParameterType::Int},
    {"trigger", AnimatorParameterType::Trigger},
};
// If and IfNot are absent because content cannot spell them: Condition picks them itself for bools
// and triggers.
constexpr std::pair<std::string_view, AnimatorCondition::Op> kIntOps[] = {
    {"==", AnimatorCondition::Op::Equals},
    {"!=", AnimatorCondition::Op::NotEquals},
    {">", AnimatorCondition::Op::Greater},
    {"<", AnimatorCondition::Op::Less},
};

// Gives nothing both for a value that is not a string and for a word missing from the table, so
// the caller reports the two with one message. The type test must come first, as get_ref needs a
// string.
template <class T, size_t N>
std::optional<T> Named(const std::pair<std::string_view, T> (&table)[N], const Json& name) {
    if (!name.is_string()) return std::nullopt;
    for (const auto& [text, value] : table)
        if (name.get_ref<const std::string&>() == text) return value;
    return std::nullopt;
}

using Error = std::optional<ContentError>;

}  // namespace

// Each section of the controller, read into it: the first content error, or nothing.
struct AnimatorController::Parser {
    // Both references belong to Parse, so a parser must not outlive that call. The sections fill
    // the controller in place.
    const std::string& file;
    AnimatorController& c;
    std::string unknown;

    // Only builds the error; the caller has to return it for the parse to stop.
    Error Fail(const std::string& field, std::string message) const {
        return ContentError{file, "", field, std::move(message)};
    }
    // Names the offending key by its path: "spd" in the first state gives "states[0].spd", while
    // at the top level, where field is empty, it is just the key.
    Error Only(const Json& j, std::initializer_list<std::string_view> keys, const std::string& field) {
        if (HasOnly(j, keys, unknown)) return std::nullopt;
        return Fail(field.empty() ? unknown : field + "." + unknown, "unknown key");
    }

    Error Parameter(const std::string& pname, const Json& declared) {
        const std::string field = "parameters." + pname;
        AnimatorParameter p;
        p.name = pname;
        // "name": "bool", or "name": {"type": "int", "default": 3}
        Json type = declared;
        // Reduces both forms to the bare type. An object without "type" leaves a null here, which
        // fails the lookup below with the same message as a wrong type.
        if (declared.is_object()) {
            if (auto e = Only(declared, {"type", "default"}, field)) return e;
            type = declared.contains("type") ? declared["type"] : Json();
        }
        auto named = Named(kParameterTypes, type);
        if (!named) return Fail(field, "expected the type \"bool\", \"int\" or \"trigger\"");
        p.type = *named;
        if (declared.is_object() && declared.contains("default")) {
            const Json& d = declared["default"];
            // Defaults are kept as ints whatever the type: true becomes 1, false 0, a whole number
            // stays as it is and 2.5 is refused. A trigger starts unset, so giving it a default is
            // an error.
            if (p.type == AnimatorParameterType::Int) {
                if (!d.is_number_integer()) return Fail(field + ".default", "expected a whole number");
                p.defaultValue = d.get<int>();
            } else if (p.type == AnimatorParameterType::Bool) {
                if (!d.is_boolean()) return Fail(field + ".default", "expected true or false");
                p.defaultValue = d.get<bool>() ? 1 : 0;
            } else {
                return Fail(field + ".default", "a trigger has no default");
            }
        }
        // Must come before the push: the size is then the position the parameter will get, 0 for
        // the first, and the name has not been moved away yet.
        c.parameterIndex_[p.name] = static_cast<int>(c.parameters.size());
        c.parameters.push_back(std::move(p));
        return std::nullopt;
    }

    Error Parameters(const Json& json) {
        // The section may be missing. Conditions then have nothing to refer to, so transitions can
        // only use exit times.
        if (!json.contains("parameters")) return std::nullopt;
        const Json& params = json["parameters"];
        if (!params.is_object()) return Fail("parameters", "expected {\"name\": \"bool\" | \"int\" | \"trigger\"}");
        for (const auto& [pname, declared] : params.items())
            if (auto e = Parameter(pname, declared)) return e;
        return std::nullopt;
    }

    Error State(const Json& s, const std::string& field, const ClipLoader& clips) {
        if (!s.is_object()) return Fail(field, "expected an object");
        if (auto e = Only(s, {"name", "clip", "speed"}, field)) return e;
        AnimatorState st;
        // The order of the tests matters: a missing key must not be read from a const Json, and
        // the text can only be looked at once it is known to be a string.
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get_ref<const std::string&>().empty())
            return Fail(field + ".name", "expected a state name");
        st.name = s["name"].get<std::string>();
        // States come from a list, where a name can occur twice, and the index map holds one
        // position per name, so transitions could not tell the two apart.
        if (c.stateIndex_.count(st.name)) return Fail(field + ".name", "a second state \"" + st.name + "\"");
        if (s.contains("speed")) {
            // The finite test catches numbers too large for a float. A speed of 0 is allowed: the
            // state's clip stands still, so an exit time above 0 is never reached there.
            if (!s["speed"].is_number() || s["speed"].get<float>() < 0 || !std::isfinite(s["speed"].get<float>()))
                return Fail(field + ".speed", "expected a number of 0 or more");
            st.speed = s["speed"].get<float>();
        }
        if (s.contains("clip")) {
            const Json& clip = s["clip"];
            AnimationClip::ParseResult r;
            // A string is a clip name for the loader, whose error is wrapped so that it points at
            // this state. An object is a clip written in place; it is parsed with this file and
            // field, so its error is returned as it is. The clip of state "Open" in controller
            // "Alert" is named "Alert:Open". A null counts as no clip.
            if (clip.is_string()) {
                r = clips(clip.get<std::string>());
                if (r.error) return Fail(field + ".clip", r.error->ToString());
            } else if (clip.is_object()) {
                r = AnimationClip::Parse(clip, file, c.name + ":" + st.name, field + ".clip");
                if (r.error) return r.error;
            } else if (!clip.is_null()) {
                return Fail(field + ".clip", "expected a clip name or a clip");
            }
            st.clip = r.clip;
        }
        c.stateIndex_[st.name] = static_cast<int>(c.states.size());
        c.states.push_back(std::move(st));
        return std::nullopt;
    }

    // Reads "states" without a check because Parse has already made sure it is there. An empty
    // list is refused since entry defaults to 0 and an Animator indexes the states with it
    // directly.
    Error States(const Json& json, const ClipLoader& clips) {
        const Json& states = json["states"];
        if (!states.is_array() || states.empty()) return Fail("states", "expected a list of at least one state");
        for (size_t i = 0; i < states.size(); ++i)
            if (auto e = State(states[i], "states[" + std::to_string(i) + "]", clips)) return e;
        return std::nullopt;
    }

    Error Entry(const Json& json) {
        // Without an "entry" the index stays 0, so the first state in the list is the entry.
        if (!json.contains("entry")) return std::nullopt;
        if (!json["entry"].is_string()) return Fail("entry", "expected a state name");
        c.entry = c.FindState(json["entry"].get<std::string>());
        if (c.entry < 0) return Fail("entry", "no state \"" + json["entry"].get<std::string>() + "\"");
        return std::nullopt;
    }

    // The key check lets through the keys of all condition kinds; the type of the parameter then
    // decides which of them are allowed. Parameters must be read already, or the lookup would find
    // none.
    Error Condition(const Json& cj, const std::string& cf, AnimatorCondition& cond) {
        if (!cj.is_object()) return Fail(cf, "expected an object");
        if (auto e = Only(cj, {"param", "is", "op", "value"}, cf)) return e;
        if (!cj.contains("param") || !cj["param"].is_string()) return Fail(cf + ".param", "expected a parameter name");
        cond.parameter = c.FindParameter(cj["param"].get<std::string>());
        if (cond.parameter < 0) return Fail(cf + ".param", "no parameter \"" + cj["param"].get<std::string>() + "\"");
        switch (c.parameters[static_cast<size_t>(cond.parameter)].type) {
            case AnimatorParameterType::Trigger:
                if (cj.contains("is") || cj.contains("op") || cj.contains("value"))
                    return Fail(cf, "a trigger condition takes only \"param\"");
                cond.op = AnimatorCondition::Op::If;
                return std::nullopt;
            case AnimatorParameterType::Bool:
                if (cj.contains("op") || cj.contains("value"))
                    return Fail(cf, "a bool condition takes \"is\": true or false");
                if (cj.contains("is") && !cj["is"].is_boolean()) return Fail(cf + ".is", "expected true or false");
                // A bool condition without "is" means true: {"param": "open"} gives If, and adding
                // "is": false gives IfNot.
                cond.op = !cj.contains("is") || cj["is"].get<bool>() ? AnimatorCondition::Op::If
                                                                     : AnimatorCondition::Op::IfNot;
                return std::nullopt;
            case AnimatorParameterType::Int:
                break;
        }
        if (cj.contains("is")) return Fail(cf + ".is", "an int condition takes \"op\" and \"value\"");
        // A missing "op" means "==", so {"param": "count", "value": 3} holds at exactly 3. With
        // "op": ">" the same value holds from 4 up.
        auto op = Named(kIntOps, cj.contains("op") ? cj["op"] : Json("=="));
        if (!op) return Fail(cf + ".op", "expected \"==\", \"!=\", \">\" or \"<\"");
        cond.op = *op;
        if (!cj.contains("value") || !cj["value"].is_number_integer())
            return Fail(cf + ".value", "expected a whole number");
        cond.value = cj["value"].get<int>();
        return std::nullopt;
    }

    Error Transition(const Json& t, const std::string& field, AnimatorTransition& tr) {
        if (!t.is_object()) return Fail(field, "expected an object");
        if (auto e = Only(t, {"from", "to", "conditions", "exitTime", "toSelf"}, field)) return e;
        if (!t.contains("from") || !t["from"].is_string())
            return Fail(field + ".from", "expected a state name or \"any\"");
        const std::string from = t["from"].get<std::string>();
        // The word "any" becomes -1, which is also FindState's answer for an unknown name, so the
        // next line has to test the word as well as the index. A state named "any" can be a
        // target, but as a source the word means every state.
        tr.from = from == "any" ? -1 : c.FindState(from);
        if (from != "any" && tr.from < 0) return Fail(field + ".from", "no state \"" + from + "\"");
        if (!t.contains("to") || !t["to"].is_string()) return Fail(field + ".to", "expected a state name");
        tr.to = c.FindState(t["to"].get<std::string>());
        if (tr.to < 0) return Fail(field + ".to", "no state \"" + t["to"].get<std::string>() + "\"");
        // An exit time of 0 is valid: it holds from the start of the state and is enough to allow
        // a transition without conditions.
        if (t.contains("exitTime")) {
            const Json& e = t["exitTime"];
            if (!e.is_number() || e.get<float>() < 0 || !std::isfinite(e.get<float>()))
                return Fail(field + ".exitTime", "expected a normalised time of 0 or more");
            tr.exitTime = e.get<float>();
        }
        // An Animator looks at this only for transitions from any state. A state's own transition
        // back to itself restarts it without the flag.
        if (t.contains("toSelf")) {
            if (!t["toSelf"].is_boolean()) return Fail(field + ".toSelf", "expected true or false");
            tr.toSelf = t["toSelf"].get<bool>();
        }
        if (t.contains("conditions")) {
            const Json& conds = t["conditions"];
            if (!conds.is_array()) return Fail(field + ".conditions", "expected a list");
            for (size_t k = 0; k < conds.size(); ++k) {
                AnimatorCondition cond;
                if (auto e = Condition(conds[k], field + ".conditions[" + std::to_string(k) + "]", cond)) return e;
                tr.conditions.push_back(cond);
            }
        }
        // Without a condition or an exit time it would fire every frame.
        if (tr.conditions.empty() && !tr.exitTime) return Fail(field, "a transition needs conditions or an exit time");
        return std::nullopt;
    }

    // Transitions from any state come first: they are tried before a state's own.
    Error Transitions(const Json& json) {
        if (!json.contains("transitions")) return std::nullopt;
        const Json& ts = json["transitions"];
        if (!ts.is_array()) return Fail("transitions", "expected a list");
        // Two lists keep content order within each group: A to B, any to C, B to A ends up as any
        // to C, A to B, B to A. The order matters because an Animator takes the first transition
        // that holds.
        std::vector<AnimatorTransition> any, own;
        for (size_t i = 0; i < ts.size(); ++i) {
            AnimatorTransition tr;
            if (auto e = Transition(ts[i], "transitions[" + std::to_string(i) + "]", tr)) return e;
            (tr.from < 0 ? any : own).push_back(std::move(tr));
        }
        c.transitions = std::move(any);
        c.transitions.insert(c.transitions.end(), own.begin(), own.end());
        return std::nullopt;
    }
};

AnimatorController::ParseResult AnimatorController::Parse(const Json& json, const std::string& file, std::string name,
                                                          const ClipLoader& clips) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    Parser parser{file, *c, {}};
    // Checked before the sections because they read keys straight from the object, and States
    // expects its key to exist.
    if (!json.is_object() || !json.contains("states"))
        return {nullptr, parser.Fail("states", "expected a controller: an object with a \"states\" list")};
    // Each section runs only if those before it left no error, so the one reported is the first in
    // this order, not the first in the file.
    Error error = parser.Only(json, {"parameters", "states", "transitions", "entry"}, "");
    if (!error) error = parser.Parameters(json);
    if (!error) error = parser.States(json, clips);
    if (!error) error = parser.Entry(json);
    if (!error) error = parser.Transitions(json);
    if (error) return {nullptr, error};
    // Handed out as a pointer to const, so that many Animators can share one controller; values
    // that change are kept in each Animator.
    return {std::move(c), std::nullopt};
}

}  // namespace lumeko
