// GameObject: a scene object with a name, a tag, an active flag, a transform, components and children.
//
// Ownership: the engine owns root objects; an object owns its children and its components. Objects are
// created in code (Create), copied from a template (Instantiate) or built by the scene loader, and are
// freed at the end of the frame in which they were destroyed (or after a delay). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/Assert.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace lumeko {

struct TypeInfo;

class GameObject : public Object {
public:
    ~GameObject() override;

    /// A new active object in the world, under `parent` (keeping local placement at the origin) or as a root.
    static GameObject& Create(std::string name = "GameObject", GameObject* parent = nullptr);

    /// A deep copy of `original` (children, components, every registered field; references inside the copy
    /// point into the copy), placed under `parent` or as a root of the active scene. The copy's hooks run as
    /// for any new object. `original` may be a template that is not in the world.
    static GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr,
                                   bool worldPositionStays = false);

    /// Destroys an object (with its children) or a component at the end of this frame, or once `delay`
    /// seconds of game time have passed. Destroying twice is harmless.
    static void Destroy(Object& object, float delay = 0);
    static void Destroy(Object* object, float delay = 0) {
        if (object) Destroy(*object, delay);
    }
    /// Keeps this root object (and its children) alive across scene loads. A child is moved to the roots first.
    static void DontDestroyOnLoad(GameObject& object);

    /// The first active object with this name, or, for a path "A/B/C", the object at that path from a root.
    /// Inactive objects are not found, as the game expects of a name search.
    static GameObject* Find(std::string_view nameOrPath);
    /// Every active object with this tag, in hierarchy order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static GameObject* FindWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs Awake/OnEnable or OnDisable at once for every component whose state changes.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world placement is kept, else the local one.
    /// nullptr makes it a root. Refuses (asserts) a cycle.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& GetChild(int index) const {
        LUMEKO_ASSERT(index >= 0 && index < childCount(), "GetChild: no child at that index",
                      "ask childCount() first; children are numbered from 0");
        return *children_.at(static_cast<size_t>(index));
    }
    /// A descendant by relative path, inactive ones included.
    GameObject* FindChild(std::string_view path) const;
    /// Names from the root joined by "/".
    std::string Path() const;
    /// Whether the object lives in the world (not a template or a half-built object), and not destroyed.
    bool inWorld() const { return inWorld_; }
    /// Whether Destroy has been called on it or an ancestor.
    bool destroyRequested() const;
    bool dontDestroyOnLoad() const;
    /// For a template kept by the engine, its resource path ("Prefabs/Alert"); else empty.
    const std::string& templatePath() const { return templatePath_; }

    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeOf<T>()));
    }
    /// Adds a component of a registered type. Its Awake and OnEnable run at once if the object is active.
    Component& AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            // A final type is found by its exact type, much cheaper than a cast on the paths that ask for it
            // every step (the physics looking for a collider's body).
            if constexpr (std::is_final_v<T>) {
                Component& candidate = *c;
                if (typeid(candidate) == typeid(T) && !c->destroying_) return static_cast<T*>(c.get());
            } else if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    /// Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(includeInactive, [&out](Component* c) {
            if (auto* t = ComponentCast<T>(c)) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// A component by registered type name (or a base type name), nullptr when absent.
    Component* GetComponent(std::string_view typeName) const;
    /// All components in order, including those about to be destroyed.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneBuilder;
    friend class SceneBuilderImpl;

    explicit GameObject(std::string name);
    // A detached object (templates, loader output): no hooks run until it is attached to the world.
    static std::unique_ptr<GameObject> MakeDetached(std::string name);

    template <class T>
    static const TypeInfo& TypeOf();

    Component& AddDetachedComponent(const TypeInfo& type);
    void AddChildDetached(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> TakeChild(GameObject& child);
    void UpdateActiveInHierarchy(bool parentActive);
    void CollectInChildren(bool includeInactive, const std::function<void(Component*)>& f) const;

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool destroyRequested_ = false;
    bool dontDestroyOnLoad_ = false;
    bool dying_ = false;  // its destroy hooks have begun
    std::string templatePath_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace lumeko

#include "platform/engine/TypeRegistry.h"

namespace lumeko {
template <class T>
const TypeInfo& GameObject::TypeOf() {
    return TypeRegistry::Global().Of<T>();
}
}  // namespace lumeko
