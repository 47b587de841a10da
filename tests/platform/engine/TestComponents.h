// Components that write what happens to them into a shared journal, for lifecycle tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace lumeko::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Component {
public:
    std::string label = "r";
    int count = 0;
    float speed = 1.5f;
    Ref<GameObject> target;
    Ref<Recorder> peer;
    std::vector<int> numbers;
    // Test hooks: what to do inside a given hook.
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy, onEnable, onDisable;

    void Ping() { Journal().push_back(label + ".Ping"); }
    void Add(int n) { count += n; }
    void Say(std::string text) { Journal().push_back(label + ".Say " + text); }

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void(Recorder&)>& f) {
        Journal().push_back(label + "." + hook);
        if (f) f(*this);
    }
};

inline void RegisterTestTypes() {
    TypeRegistry::Global()
        .Add<Recorder>("Recorder")
        .Field("label", &Recorder::label)
        .Field("count", &Recorder::count)
        .Field("speed", &Recorder::speed)
        .Field("target", &Recorder::target)
        .Field("peer", &Recorder::peer)
        .Field("numbers", &Recorder::numbers)
        .Method("Ping", &Recorder::Ping)
        .Method("Add", &Recorder::Add)
        .Method("Say", &Recorder::Say);
}

/// Journal entries without the Update noise (and without Start, when asked).
inline std::vector<std::string> Hooks(bool withStart = true) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.find(".Update") == std::string::npos && (withStart || e.find(".Start") == std::string::npos))
            out.push_back(e);
    return out;
}

inline Recorder& AddRecorder(GameObject& g, std::string label) {
    // Set the label before the hooks run: add to a detached copy is not possible in code, so the label
    // is set right after; Awake/OnEnable of a new component are journaled under the default label.
    auto& r = g.AddComponent<Recorder>();
    r.label = std::move(label);
    return r;
}

}  // namespace lumeko::test
