// Reflection: each component type describes itself once, by an explicit registration call, with its fields
// (name, type, default) and the methods that content may bind (buttons, animation events, delayed calls by
// name) with an optional int, float, string or object argument. The scene loader, template copies, the
// automation driver and the scene dump all work from this one description.
//
//   TypeRegistry::Global().Add<Spring>("Spring")
//       .Field("force", &Spring::force)
//       .Field("target", &Spring::target)      // a Ref<GameObject>: a path in content
//       .Method("Jump", &Spring::Jump);         // void Jump() or void Jump(int) ...
//
// Field value types are described by FieldTraits<T>; the engine provides them for bool, int, float, string,
// Vec2, Vec3, Color, enums declared with LUMEKO_ENUM_FIELD, Ref<T> and std::vector of any of these. Other
// libraries add their own specialisations (sprites, sounds) next to their types.
#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class Component;
class GameObject;
class Content;
using Json = nlohmann::json;

/// What a field's parser may ask of the loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Resolve `path` ("Canvas/Results/Next", or "Canvas/Results/Next:Button" for a component) once every
    /// object of the file exists. `bind` gets the object at the path and the component type named after
    /// ':' (empty when none), and returns an error message or nothing.
    using Binder = std::function<std::optional<std::string>(GameObject& found, std::string_view componentType)>;
    virtual void RequestReference(std::string path, Binder bind) = 0;
    /// A template by resource path ("Prefabs/Spring"), loaded once and cached; nullptr with `error` set when
    /// it cannot be loaded.
    virtual GameObject* LoadTemplate(std::string_view resourcePath, std::string& error) = 0;
    virtual const Content& content() const = 0;
};

/// What a field's copier may ask of a template copy.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    /// The copy of `original` when it lies inside the copied tree, else `original` itself.
    virtual Object* Map(Object* original) const = 0;
};

template <class T, class Enable = void>
struct FieldTraits;  // specialise: kind, ToJson, FromJson (error message or nothing), Copy

template <>
struct FieldTraits<bool> {
    static constexpr const char* kind = "bool";
    static Json ToJson(bool v) { return v; }
    static std::optional<std::string> FromJson(const Json& j, bool& out, LoadContext&) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return std::nullopt;
    }
    static void Copy(const bool& s, bool& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<int> {
    static constexpr const char* kind = "int";
    static Json ToJson(int v) { return v; }
    static std::optional<std::string> FromJson(const Json& j, int& out, LoadContext&);
    static void Copy(const int& s, int& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<float> {
    static constexpr const char* kind = "float";
    static Json ToJson(float v) { return v; }
    static std::optional<std::string> FromJson(const Json& j, float& out, LoadContext&) {
        if (!j.is_number()) return "expected a number";
        out = j.get<float>();
        return std::nullopt;
    }
    static void Copy(const float& s, float& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kind = "string";
    static Json ToJson(const std::string& v) { return v; }
    static std::optional<std::string> FromJson(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return std::nullopt;
    }
    static void Copy(const std::string& s, std::string& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<Vec2> {
    static constexpr const char* kind = "vec2";
    static Json ToJson(Vec2 v) { return Json::array({v.x, v.y}); }
    static std::optional<std::string> FromJson(const Json& j, Vec2& out, LoadContext&);
    static void Copy(const Vec2& s, Vec2& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
    static constexpr const char* kind = "vec3";
    static Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
    static std::optional<std::string> FromJson(const Json& j, Vec3& out, LoadContext&);
    static void Copy(const Vec3& s, Vec3& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<Color> {
    static constexpr const char* kind = "color";
    static Json ToJson(Color c);
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    static std::optional<std::string> FromJson(const Json& j, Color& out, LoadContext&);
    static void Copy(const Color& s, Color& d, const CopyContext&) { d = s; }
};

namespace detail {
std::optional<std::string> BindGameObject(GameObject& found, std::string_view componentType, Object*& out);
std::optional<std::string> BindComponent(GameObject& found, std::string_view componentType,
                                         const std::function<Object*(Component*)>& cast,
                                         const std::function<Component*(GameObject&)>& firstOfType, Object*& out);
Json RefToJson(const Object* target);
GameObject* AsTemplate(Object* o);
}  // namespace detail

/// A reference: JSON null or "" for none; a path for an object or component of the file; for a
/// Ref<GameObject>, {"template": "Prefabs/Name"} for a template resource.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* kind = "ref";
    static Json ToJson(const Ref<T>& r) { return detail::RefToJson(r.Get()); }
    static std::optional<std::string> FromJson(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            out.Reset();
            return std::nullopt;
        }
        if (j.is_object() && j.contains("template")) {
            if constexpr (std::is_same_v<T, GameObject>) {
                if (!j["template"].is_string()) return "expected a template resource path";
                std::string error;
                GameObject* t = ctx.LoadTemplate(j["template"].get<std::string>(), error);
                if (!t) return error;
                out.Reset(t);
                return std::nullopt;
            } else {
                return "a template can only be referenced by a scene object field";
            }
        }
        if (!j.is_string()) return "expected a path (text) or null";
        Ref<T>* target = &out;
        ctx.RequestReference(j.get<std::string>(),
                             [target](GameObject& found, std::string_view comp) -> std::optional<std::string> {
                                 Object* o = nullptr;
                                 std::optional<std::string> err;
                                 if constexpr (std::is_same_v<T, GameObject>) {
                                     err = detail::BindGameObject(found, comp, o);
                                 } else {
                                     err = detail::BindComponent(
                                         found, comp, [](Component* c) -> Object* { return dynamic_cast<T*>(c); },
                                         [](auto& g) -> Component* { return g.template GetComponent<T>(); }, o);
                                 }
                                 if (err) return err;
                                 target->Reset(dynamic_cast<T*>(o));
                                 return std::nullopt;
                             });
        return std::nullopt;
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CopyContext& ctx) {
        d.Reset(dynamic_cast<T*>(ctx.Map(s.Get())));
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* kind = "list";
    static Json ToJson(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::ToJson(e));
        return a;
    }
    static std::optional<std::string> FromJson(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) return "expected a list";
        out.clear();
        out.resize(j.size());  // sized first: deferred references keep pointers to the elements
        for (size_t i = 0; i < j.size(); ++i)
            if (auto err = FieldTraits<T>::FromJson(j[i], out[i], ctx)) return "[" + std::to_string(i) + "]: " + *err;
        return std::nullopt;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(s[i], d[i], ctx);
    }
};

/// Names of an enum's values, in the order of their numbers from 0; see LUMEKO_ENUM_FIELD.
template <class E>
struct EnumNames;

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kind = "enum";
    static Json ToJson(E v) {
        auto i = static_cast<size_t>(v);
        const auto& names = EnumNames<E>::names;
        return i < std::size(names) ? Json(names[i]) : Json(static_cast<int>(v));
    }
    static std::optional<std::string> FromJson(const Json& j, E& out, LoadContext&) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            for (size_t i = 0; i < std::size(names); ++i)
                if (j.get_ref<const std::string&>() == names[i]) {
                    out = static_cast<E>(i);
                    return std::nullopt;
                }
        }
        std::string all;
        for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        return "expected one of " + all;
    }
    static void Copy(const E& s, E& d, const CopyContext&) { d = s; }
};

/// Declares the content names of an enum, in order: LUMEKO_ENUM_FIELD(BodyType, "Dynamic", "Kinematic").
#define LUMEKO_ENUM_FIELD(E, ...)                             \
    template <>                                               \
    struct lumeko::EnumNames<E> {                             \
        static constexpr const char* names[] = {__VA_ARGS__}; \
    }

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<Json(const Component&)> get;
    std::function<std::optional<std::string>(Component&, const Json&, LoadContext&)> set;
    std::function<void(const Component& src, Component& dst, const CopyContext&)> copy;
};

enum class ArgKind { None, Int, Float, String, Object };

struct MethodArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    std::string s;
    Ref<Object> object;

    static MethodArg Int(int v) { return {ArgKind::Int, v, 0, {}, {}}; }
    static MethodArg Float(float v) { return {ArgKind::Float, 0, v, {}, {}}; }
    static MethodArg String(std::string v) { return {ArgKind::String, 0, 0, std::move(v), {}}; }
    static MethodArg ObjectArg(Object* o) { return {ArgKind::Object, 0, 0, {}, Ref<Object>(o)}; }
    /// From content: nothing, a number (int or float as the method needs), text, or a reference resolved
    /// by the caller. Returns an error message when the value cannot serve `kind`.
    static std::optional<std::string> FromJson(const Json& j, ArgKind kind, MethodArg& out);
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index id{typeid(void)};
    std::function<std::unique_ptr<Component>()> make;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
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

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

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
        Put(info_.fields, std::move(f));
        return *this;
    }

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

    /// Registers T under `name` (or returns its registration to extend it). The name is what content uses.
    template <class T>
    TypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        TypeInfo& info = Ensure(
            std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        Rename(info, std::move(name));
        return TypeBuilder<T>(info);
    }

    /// T's registration; a type used before it was registered gets one under its C++ name, with no fields.
    template <class T>
    const TypeInfo& Of() {
        if (const TypeInfo* t = Find(std::type_index(typeid(T)))) return *t;
        TypeInfo& info = Ensure(
            std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return info;
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index id) const;
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Ensure(std::type_index id, std::function<std::unique_ptr<Component>()> make,
                     std::function<bool(const Component&)> isInstance);
    void Rename(TypeInfo& info, std::string name);

    std::map<std::type_index, std::unique_ptr<TypeInfo>> byId_;
    std::unordered_map<std::string, TypeInfo*> byName_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* base = TypeRegistry::Global().Find(std::type_index(typeid(B)));
    assert(base && "register the base type before the types derived from it");
    for (const FieldInfo& f : base->fields) Put(info_.fields, FieldInfo(f));
    for (const MethodInfo& m : base->methods) Put(info_.methods, MethodInfo(m));
    return *this;
}

}  // namespace lumeko
