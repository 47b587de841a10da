// The base of the game's long-lived services: exactly one instance per type, made on first use on a scene
// object of its own ("T (singleton)") that survives scene loads, and kept until the program ends.
//
// Instance never searches the scenes: a T placed in a scene is a separate object, not the instance.
// Main thread only; the first read makes the instance, and T's Awake has run when it returns.
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

template <class T>
class Singleton : public Component {
public:
    static T& Instance() {
        // The stored reference reads as unset when the engine that held it is gone (a new test, a new run).
        if (T* existing = LazyInstance.Get()) return *existing;
        // T's Awake may itself read Instance: answer with the component being made, never a second one.
        if (creating) return *creating->GetComponent<T>();
        const TypeInfo& type = TypeRegistry::Global().Of<T>();
        GameObject& holder = GameObject::Create(type.ShortCppName() + " (singleton)");
        GameObject::DontDestroyOnLoad(holder);
        creating = &holder;
        T& made = holder.AddComponent<T>();
        creating = nullptr;
        LazyInstance.Reset(&made);
        return made;
    }
    /// Whether the instance exists now (reading Instance would not make it).
    static bool Exists() { return LazyInstance.Get() != nullptr; }

private:
    static inline Ref<T> LazyInstance;
    static inline GameObject* creating = nullptr;
};

}  // namespace lumeko
