// The records the registry keeps of each component type: its fields and its bindable methods. The scene
// loader, template copies, the automation driver and the scene dump read them; component authors make them
// through TypeRegistry::Add (TypeRegistry.h) and never fill them by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace lumeko {

/// One registered field: how content names it and how the engine reads, writes and copies it.
struct FieldInfo {
    std::string name;  ///< the key in content ("springForce"); unique within its type
    std::string kind;  ///< its value type's FieldTraits::kind ("float", "ref", ...), for tools and messages
    /// The component's current value as content writes it.
    std::function<Json(const Component&)> get;
    /// Sets the value from content; the error message when the value does not fit (nothing is changed).
    std::function<std::optional<std::string>(Component&, const Json&, LoadContext&)> set;
    /// Copies the value from `src` to `dst` of the same type, references mapped into the copied tree.
    std::function<void(const Component& src, Component& dst, const CopyContext&)> copy;
    /// For the value types of FieldChannels (numbers, flags, vectors, colours): writes an animation sample
    /// as `set` would take the value with those channels replaced (FieldChannels::Write), straight into
    /// the component. Unset for other value types, which animation reaches through `get` and `set`.
    std::function<void(Component&, const float* v, int channel, int width)> animate;
};

/// What a bindable method takes: nothing, or one int, float, string or object.
enum class ArgKind { None, Int, Float, String, Object };

/// An argument on its way from content (a button, an animation event) to a bound method.
struct MethodArg {
    ArgKind kind = ArgKind::None;
    int i = 0;           ///< for Int
    float f = 0;         ///< for Float
    std::string s;       ///< for String
    Ref<Object> object;  ///< for Object; unset once its target is destroyed

    static MethodArg Int(int v) { return {ArgKind::Int, v, 0, {}, {}}; }
    static MethodArg Float(float v) { return {ArgKind::Float, 0, v, {}, {}}; }
    static MethodArg String(std::string v) { return {ArgKind::String, 0, 0, std::move(v), {}}; }
    static MethodArg ObjectArg(Object* o) { return {ArgKind::Object, 0, 0, {}, Ref<Object>(o)}; }
    /// From content: nothing, a number (int or float as the method needs), text, or a reference resolved
    /// by the caller. Returns an error message when the value cannot serve `kind`.
    static std::optional<std::string> FromJson(const Json& j, ArgKind kind, MethodArg& out);
};

/// One method that content may call by name.
struct MethodInfo {
    std::string name;                                        ///< as content names it ("Press"); unique within its type
    ArgKind arg = ArgKind::None;                             ///< what it takes
    std::function<void(Component&, const MethodArg&)> call;  ///< calls it on a component of the type
};

/// Everything the engine knows of one component type.
struct TypeInfo {
    /// The content name ("Spring") once the type is registered. A type that was only used, never
    /// registered, keeps its full C++ name here ("game::Spring") for messages, and content cannot name it.
    std::string name;
    std::string cppName;      ///< the full C++ name ("game::Spring"), for messages
    bool registered = false;  ///< whether TypeRegistry::Add gave it a content name
    std::type_index id{typeid(void)};
    /// Dense, from 0 in the order records are made: what per-type tables (ComponentCast) are indexed by.
    std::uint32_t index = 0;
    std::function<std::unique_ptr<Component>()> make;  ///< a new component with its defaults
    std::function<bool(const Component&)> isInstance;  ///< whether a component is of this type or derived from it
    std::vector<FieldInfo> fields;                     ///< in registration order, a base's first
    std::vector<MethodInfo> methods;                   ///< in registration order, a base's first

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    /// The C++ name without its namespaces ("Spring"), whether registered or not.
    std::string ShortCppName() const;
    /// The fields of a newly made component, by name.
    Json Defaults() const;
};

namespace detail {
template <class A>
struct ArgOf;
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const MethodArg& a) { return a.i; }
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const MethodArg& a) { return a.kind == ArgKind::Int ? static_cast<float>(a.i) : a.f; }
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string From(const MethodArg& a) { return a.s; }
};
template <>
struct ArgOf<Object*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Object* From(const MethodArg& a) { return a.object.Get(); }
};
template <>
struct ArgOf<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* From(const MethodArg& a);
};
}  // namespace detail

}  // namespace lumeko
