// Reflection: each component type describes itself once, by an explicit registration call, with its fields
// (name, type, default) and the methods that content may bind (buttons, animation events, delayed calls by
// name) with an optional int, float, string or object argument. The scene loader, template copies, the
// automation driver and the scene dump all work from this one description.
//
// This is the header component authors include. A library registers all its types in one function of its
// <Folder>Types.cpp (RegisterPhysicsTypes() in platform/physics/PhysicsTypes.cpp), which the program calls
// at start-up:
//
//   TypeRegistry::Global().Add<Spring>("Spring")
//       .Field("force", &Spring::force)
//       .Field("target", &Spring::target)      // a Ref<GameObject>: a path in content
//       .Method("Jump", &Spring::Jump);         // void Jump() or void Jump(int) ...
//
// Enums are content fields once their names are declared: LUMEKO_ENUM_FIELD(BodyType, "Dynamic", "Kinematic").
// Field value types and how to add one: FieldTraits.h. The records kept of each type: TypeInfo.h.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/TypeInfo.h"

namespace lumeko {

namespace detail {
/// Stops the program with `message` on standard error: a registration fault is a programming error that no
/// run of the game may carry on with, in any build type.
[[noreturn]] void RegistrationFault(const std::string& message);
}  // namespace detail

/// Adds fields and methods to one type's registration; what TypeRegistry::Add returns. A name given twice
/// within a type replaces the earlier entry (a derived type overriding what Base<B>() brought).
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A public data member as a content field: `Field("force", &Spring::force)`. Its type needs a
    /// FieldTraits (FieldTraits.h); the member's value after construction is the field's default.
    template <class B, class M>
    TypeBuilder& Field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or one of its bases");
        FieldInfo f;
        f.name = name;
        f.kind = FieldTraits<M>::kind;
        f.get = [member](const Component& c) { return FieldTraits<M>::ToJson(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Json& j, LoadContext& ctx) {
            return FieldTraits<M>::FromJson(j, static_cast<T&>(c).*member, ctx);
        };
        f.copy = [member](const Component& s, Component& d, const CopyContext& ctx) {
            FieldTraits<M>::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, ctx);
        };
        if constexpr (FieldChannels<M>::animatable)
            f.animate = [member](Component& c, const float* v, int channel, int width) {
                FieldChannels<M>::Write(static_cast<T&>(c).*member, v, channel, width);
            };
        Put(info_.fields, std::move(f));
        return *this;
    }

    /// A field read and written through accessors: `Property("enabled", &C::enabled, &C::SetEnabled)`.
    template <class B, class V, class G>
    TypeBuilder& Property(std::string name, G (B::*getter)() const, void (B::*setter)(V)) {
        using M = std::decay_t<V>;
        FieldInfo f;
        f.name = name;
        f.kind = FieldTraits<M>::kind;
        f.get = [getter](const Component& c) { return FieldTraits<M>::ToJson((static_cast<const T&>(c).*getter)()); };
        f.set = [setter](Component& c, const Json& j, LoadContext& ctx) -> std::optional<std::string> {
            M v{};
            if (auto err = FieldTraits<M>::FromJson(j, v, ctx)) return err;
            (static_cast<T&>(c).*setter)(v);
            return std::nullopt;
        };
        f.copy = [getter, setter](const Component& s, Component& d, const CopyContext& ctx) {
            M v{};
            M src = (static_cast<const T&>(s).*getter)();
            FieldTraits<M>::Copy(src, v, ctx);
            (static_cast<T&>(d).*setter)(v);
        };
        if constexpr (FieldChannels<M>::animatable)
            f.animate = [getter, setter](Component& c, const float* v, int channel, int width) {
                M value = (static_cast<const T&>(c).*getter)();
                FieldChannels<M>::Write(value, v, channel, width);
                (static_cast<T&>(c).*setter)(value);
            };
        Put(info_.fields, std::move(f));
        return *this;
    }

    /// A method content may call by name: void M(), or void M(A) with A one of int, float, std::string,
    /// Object*, GameObject*.
    template <class B>
    TypeBuilder& Method(std::string name, void (B::*method)()) {
        static_assert(std::is_base_of_v<B, T>);
        Put(info_.methods, MethodInfo{std::move(name), ArgKind::None,
                                      [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    template <class B, class A>
    TypeBuilder& Method(std::string name, void (B::*method)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        using Arg = detail::ArgOf<std::remove_cvref_t<A>>;
        Put(info_.methods, MethodInfo{std::move(name), Arg::kind, [method](Component& c, const MethodArg& a) {
                                          (static_cast<T&>(c).*method)(Arg::From(a));
                                      }});
        return *this;
    }

    /// Takes over the fields and methods registered for base B (register B first).
    template <class B>
    TypeBuilder& Base();

private:
    template <class V>
    static void Put(std::vector<V>& list, V item) {
        for (auto& existing : list)
            if (existing.name == item.name) {
                existing = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }

    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    /// Registers T under the content name `name`, or returns T's registration to extend it (a second Add
    /// of T under another name renames it). A name already given to another type stops the program with
    /// a message naming both types: two types cannot answer to one name in content.
    template <class T>
    TypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        TypeInfo& info = Ensure(
            std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        Name(info, std::move(name));
        return TypeBuilder<T>(info);
    }

    /// T's record. A type used before (or without) its registration gets a record with no fields under its
    /// full C++ name, which content cannot name: only Add gives a content name.
    template <class T>
    const TypeInfo& Of() {
        if (const TypeInfo* t = Find(std::type_index(typeid(T)))) return *t;
        TypeInfo& info = Ensure(
            std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return info;
    }

    /// The registered type of content name `name`; nullptr when no registered type has it.
    const TypeInfo* Find(std::string_view name) const;
    /// The record of a C++ type, registered or only used; nullptr when neither.
    const TypeInfo* Find(std::type_index id) const;
    /// Every registered type (what content can name), sorted by name.
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Ensure(std::type_index id, std::function<std::unique_ptr<Component>()> make,
                     std::function<bool(const Component&)> isInstance);
    void Name(TypeInfo& info, std::string name);

    std::map<std::type_index, std::unique_ptr<TypeInfo>> byId_;
    std::unordered_map<std::string, TypeInfo*> byName_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* base = TypeRegistry::Global().Find(std::type_index(typeid(B)));
    if (!base || !base->registered)
        detail::RegistrationFault("TypeRegistry: " + info_.name +
                                  " takes over the fields of a base type that is not registered yet: register "
                                  "the base type before the types derived from it");
    for (const FieldInfo& f : base->fields) Put(info_.fields, FieldInfo(f));
    for (const MethodInfo& m : base->methods) Put(info_.methods, MethodInfo(m));
    return *this;
}

}  // namespace lumeko
