// The machinery behind TypeRegistry.h: how a field's value type reads from content, writes to JSON and
// copies into a template copy. Component authors rarely need this file; they include TypeRegistry.h.
//
// A value type is described by a FieldTraits<T> specialisation with
//   kind       a short name of the value type ("int", "vec2", "ref"), for tools and messages;
//   ToJson     the value as content writes it;
//   FromJson   reads content into the value, or returns the error message (the caller adds file and path);
//   Copy       copies the value into a template copy, mapping references into the copied tree.
// The engine provides them for bool, int, float, string, Vec2, Vec3, Color, enums declared with
// LUMEKO_ENUM_FIELD, Ref<T> and std::vector of any of these. Other libraries add their own specialisations
// (sprites, sounds) next to their types.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

/// The value types an animation curve may write every frame, as up to four float channels, without the
/// round trip through JSON that content takes. Write gives the value what `FromJson` would give it from
/// the value's JSON with the keyed `channel` (or, when it is negative, the first `width` channels)
/// replaced by the sample `v`: a flag is on from 0.5, a whole number is rounded.
template <class M>
struct FieldChannels {
    static constexpr bool animatable = false;
};

template <>
struct FieldChannels<bool> {
    static constexpr bool animatable = true;
    static void Write(bool& m, const float* v, int, int) { m = v[0] >= 0.5f; }
};

template <>
struct FieldChannels<int> {
    static constexpr bool animatable = true;
    static void Write(int& m, const float* v, int, int) { m = static_cast<int>(std::lround(v[0])); }
};

template <>
struct FieldChannels<float> {
    static constexpr bool animatable = true;
    static void Write(float& m, const float* v, int, int) { m = v[0]; }
};

namespace detail {
// Vectors and colours: the keyed channel when it exists, else as many leading channels as the sample holds.
inline void WriteChannels(float* const* parts, int count, const float* v, int channel, int width) {
    if (channel >= 0) {
        if (channel < count) *parts[channel] = v[0];
        return;
    }
    for (int i = 0; i < count && i < width; ++i) *parts[i] = v[i];
}
}  // namespace detail

template <>
struct FieldChannels<Vec2> {
    static constexpr bool animatable = true;
    static void Write(Vec2& m, const float* v, int channel, int width) {
        float* parts[] = {&m.x, &m.y};
        detail::WriteChannels(parts, 2, v, channel, width);
    }
};

template <>
struct FieldChannels<Vec3> {
    static constexpr bool animatable = true;
    static void Write(Vec3& m, const float* v, int channel, int width) {
        float* parts[] = {&m.x, &m.y, &m.z};
        detail::WriteChannels(parts, 3, v, channel, width);
    }
};

template <>
struct FieldChannels<Color> {
    static constexpr bool animatable = true;
    static void Write(Color& m, const float* v, int channel, int width) {
        float* parts[] = {&m.r, &m.g, &m.b, &m.a};
        detail::WriteChannels(parts, 4, v, channel, width);
    }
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

}  // namespace lumeko
