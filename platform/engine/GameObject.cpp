/*
 * Builds and edits the tree of scene objects: creating, copying, re-parenting, activating and
 * searching. Links and flags are changed here, while the current Engine holds the roots and is
 * called to enter objects into the world or to activate and deactivate them. Create and
 * Instantiate first attach a detached object, then enter it into the world if its parent is there
 * or it is a root. SetActive and SetParent share one pattern: remember activeInHierarchy_,
 * recompute it down the subtree, then tell the engine if it flipped.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneBuilder.h"

namespace lumeko {

namespace {

// Empty parts are kept: "A//B" gives "A", "", "B", and "A/" gives "A", "". The parts are views
// into `path`, so its text must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Visits an object before its children, depth first, and stops the whole walk as soon as `f`
// returns true.
template <class F>
bool Walk(const GameObject& g, F&& f) {
    if (f(g)) return true;
    for (const auto& c : g.children())
        if (Walk(*c, f)) return true;
    return false;
}

}  // namespace

// transform_ is declared before parent_, children_ and components_, so its constructor gets this
// object while those are still uninitialised and must not read them.
GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Left to the language, members would go in reverse order of declaration, components before
// children; clearing by hand puts the children first.
GameObject::~GameObject() {
    // Children and components go first, while their owner is still whole.
    children_.clear();
    components_.clear();
}

std::unique_ptr<GameObject> GameObject::MakeDetached(std::string name) {
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    Engine& engine = Engine::Current();
    auto object = MakeDetached(std::move(name));
    // Taken before the pointer is moved away; the object itself stays at the same address whoever
    // owns it.
    GameObject& ref = *object;
    if (parent)
        parent->AddChildDetached(std::move(object));
    else
        engine.AdoptRoot(std::move(object));
    if (!parent || parent->inWorld_) engine.EnterWorld(ref);
    return ref;
}

GameObject& GameObject::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    Engine& engine = Engine::Current();
    // The copy is complete before it is attached, so instantiating an object under itself does not
    // copy the copy.
    std::unique_ptr<GameObject> copy = SceneBuilder::CopyTree(original);
    GameObject& ref = *copy;
    Vec3 worldPos = original.transform_.position();
    Quat worldRot = original.transform_.rotation();
    if (parent)
        parent->AddChildDetached(std::move(copy));
    else
        engine.AdoptRoot(std::move(copy));
    // Without a parent the flag changes nothing. Position and rotation are carried over, but scale
    // is not, unlike in SetParent.
    if (worldPositionStays && parent) {
        ref.transform_.SetPosition(worldPos);
        ref.transform_.SetRotation(worldRot);
    }
    if (!parent || parent->inWorld_) engine.EnterWorld(ref);
    return ref;
}

void GameObject::Destroy(Object& object, float delay) { Engine::Current().RequestDestroy(object, delay); }

void GameObject::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    if (object.parent_) {
        // A scene load destroys the old scene root by root, so surviving is a property of a root and all
        // under it: a child kept alone would lose its parent halfway through the load. Lift it up first,
        // where it is in the world.
        object.SetParent(nullptr, true);
    }
    root->dontDestroyOnLoad_ = true;
}

// Reads the flag of the topmost ancestor, so a kept root that is later parented under another
// object follows its new root's flag.
bool GameObject::dontDestroyOnLoad() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->dontDestroyOnLoad_;
}

// Climbs the ancestors because a request marks just the object it was made on, yet its descendants
// go with it.
bool GameObject::destroyRequested() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g->destroyRequested_ || g->dying_) return true;
    return false;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& engine = Engine::Current();
    // A slash anywhere selects the path search, so an object whose own name contains one cannot be
    // found by that name here.
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* g = engine.FindPath(nameOrPath);
        return g && g->activeInHierarchy_ ? g : nullptr;
    }
    GameObject* found = nullptr;
    for (const auto& root : engine.roots()) {
        if (Walk(*root, [&](const GameObject& g) {
                if (g.activeInHierarchy_ && g.name_ == nameOrPath) {
                    found = const_cast<GameObject*>(&g);
                    return true;
                }
                return false;
            }))
            break;
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& root : Engine::Current().roots()) {
        // Returning false keeps the walk going, so matches are gathered from the whole tree in
        // hierarchy order.
        Walk(*root, [&](const GameObject& g) {
            if (g.activeInHierarchy_ && g.tag_ == tag) out.push_back(const_cast<GameObject*>(&g));
            return false;
        });
    }
    return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Activating a child of an inactive parent sets activeSelf_ but leaves activeInHierarchy_ false,
// so the engine is not called; that happens later, when the parent is activated.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool was = activeInHierarchy_;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    transform_.NoteWatchedChange();
    if (parent_) parent_->transform_.NoteWatchedChange();
    if (!inWorld_ || dying_) return;
    Engine& engine = Engine::Current();
    if (was && !activeInHierarchy_)
        engine.Deactivate(*this);
    else if (!was && activeInHierarchy_)
        engine.Activate(*this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // Outside the world this is false whatever activeSelf_ says. The parent's value must be
    // settled before the children's, since they are computed from it.
    activeInHierarchy_ = inWorld_ && parentActive && activeSelf_;
    for (auto& c : children_) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starting at `parent` itself also catches an attempt to parent an object to itself.
    for (GameObject* p = parent; p; p = p->parent_)
        LUMEKO_ASSERT(p != this, "SetParent would make an object its own ancestor",
                      "parent it to an object outside its own subtree, or move the subtree out first");
    // World placement depends on the current ancestors, so it has to be read before the object is
    // detached.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();

    // Holds ownership between the old parent and the new one; the object would be freed if this
    // went out of scope before being handed on.
    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->TakeChild(*this);
    else
        self = Engine::Current().ReleaseRoot(*this);
    LUMEKO_ASSERT(self, "SetParent: the object is not where its parent says",
                  "change parents only through SetParent, never by editing children lists");

    bool was = activeInHierarchy_;
    if (parent) {
        parent->children_.push_back(std::move(self));
        parent_ = parent;
        parent->transform_.NoteWatchedChange();
    } else {
        parent_ = nullptr;
        Engine::Current().AdoptRoot(std::move(self));
    }
    transform_.Touch();
    transform_.SetWatched(false);
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent's scale is 0 keeps the world value instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    if (!inWorld_) return;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    Engine& engine = Engine::Current();
    if (was && !activeInHierarchy_)
        engine.Deactivate(*this);
    else if (!was && activeInHierarchy_)
        engine.Activate(*this);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    if (path.empty() || path == ".") return const_cast<GameObject*>(this);
    // Takes the first child with a matching name at each level and does not backtrack: with two
    // children "A" where just the second has a "B", "A/B" gives nullptr.
    for (std::string_view part : SplitPath(path)) {
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    Component& c = AddDetachedComponent(type);
    if (inWorld_ && !dying_) {
        Engine& engine = Engine::Current();
        engine.RegisterComponent(c);
        if (activeInHierarchy_) {
            // Flags are set before their hooks run, so code called from a hook already sees them
            // set.
            c.awoken_ = true;
            c.Awake();
            // Checked again after Awake, which may have disabled the component, deactivated the
            // object or begun the component's destruction. `c` stays valid even if Awake adds
            // components, because the vector holds pointers.
            if (c.enabled_ && !c.enableSent_ && activeInHierarchy_ && !c.destroying_) {
                c.enableSent_ = true;
                engine.NoteEnabled();
                c.OnEnable();
            }
        }
    }
    transform_.NoteWatchedChange();
    return c;
}

Component& GameObject::AddDetachedComponent(const TypeInfo& type) {
    LUMEKO_ASSERT(type.make, "AddComponent: this type cannot be made",
                  "register it with TypeRegistry::Global().Add<T>(\"Name\") before adding it");
    std::unique_ptr<Component> c = type.make();
    // The owner is set after the component is made, so a component's constructor cannot use it.
    // The address of `type` is kept, so it must outlive the component.
    c->owner_ = this;
    c->type_ = &type;
    c->typeIndex_ = type.index;
    Component& ref = *c;
    components_.push_back(std::move(c));
    return ref;
}

// An unregistered type name gives nullptr, just like a missing component.
Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type) return nullptr;
    for (const auto& c : components_)
        if (!c->destroying_ && type->isInstance(*c)) return c.get();
    return nullptr;
}

// Links without running hooks or updating activeInHierarchy_; Create and Instantiate leave that to
// EnterWorld.
void GameObject::AddChildDetached(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->transform_.Touch();
    children_.push_back(std::move(child));
    transform_.NoteWatchedChange();
}

std::unique_ptr<GameObject> GameObject::TakeChild(GameObject& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == &child) {
            // Ownership moves out before the erase, which would otherwise destroy the child.
            std::unique_ptr<GameObject> out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            out->transform_.Touch();
            out->transform_.SetWatched(false);
            transform_.NoteWatchedChange();
            return out;
        }
    }
    return nullptr;
}

// An inactive object ends the search of its subtree, as nothing below it can be active. Templates
// outside the world count as inactive and need includeInactive. `f` must not add or remove
// components or children here, since these lists are being iterated.
void GameObject::CollectInChildren(bool includeInactive, const std::function<void(Component*)>& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (!c->destroying_) f(c.get());
    for (const auto& child : children_) child->CollectInChildren(includeInactive, f);
}

}  // namespace lumeko
