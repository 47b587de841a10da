/*
 * Converts JSON content into field values and method arguments, and keeps one record per component
 * type. Ensure creates a record keyed by C++ type, and Name then makes it reachable by its content
 * name, so a type that was only used stays invisible to content lookups. Content that does not fit
 * comes back as a message for the caller to report, while a registration fault ends the program.
 */
#include "platform/engine/TypeRegistry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/GameObject.h"

namespace lumeko {

std::optional<std::string> FieldTraits<int>::FromJson(const Json& j, int& out, LoadContext&) {
    // Apart from the signed case: read as a long long, 18446744073709551615 would pass as -1.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > INT32_MAX) return "the number is out of range";
        out = static_cast<int>(j.get<std::uint64_t>());
        return std::nullopt;
    }
    // Signed values, such as every parsed negative number, are range-checked here before
    // narrowing.
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return "the number is out of range";
        out = static_cast<int>(v);
        return std::nullopt;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // 3.0 is accepted as 3 and 3.5 is refused. The range test precedes the cast because
        // converting an out-of-range double to int is undefined; NaN fails the equality and
        // infinity the range.
        if (d == std::floor(d) && std::fabs(d) < 2147483647.0) {
            out = static_cast<int>(d);
            return std::nullopt;
        }
        return "expected a whole number";
    }
    return "expected a whole number";
}

namespace {
// Writes elements as it goes, so a bad later element leaves earlier ones already overwritten;
// callers therefore pass a local array and assign the field only on success. `out` needs room for
// `maxCount` floats, and slots beyond the list's length keep the caller's defaults.
std::optional<std::string> Floats(const Json& j, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        return "expected a list of " + std::to_string(minCount) +
               (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers";
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected numbers in the list";
        out[i] = j[i].get<float>();
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> FieldTraits<Vec2>::FromJson(const Json& j, Vec2& out, LoadContext&) {
    float v[2];
    if (auto err = Floats(j, v, 2, 2)) return err;
    out = {v[0], v[1]};
    return std::nullopt;
}

std::optional<std::string> FieldTraits<Vec3>::FromJson(const Json& j, Vec3& out, LoadContext&) {
    // A list of two numbers is accepted and leaves z at 0.
    float v[3] = {0, 0, 0};
    if (auto err = Floats(j, v, 2, 3)) return err;
    out = {v[0], v[1], v[2]};
    return std::nullopt;
}

Json FieldTraits<Color>::ToJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

std::optional<std::string> FieldTraits<Color>::FromJson(const Json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        if (Color::FromHex(j.get_ref<const std::string&>().c_str(), out)) return std::nullopt;
        return "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"";
    }
    // Alpha stays 1 when only three numbers are given, so [0.5, 0.5, 0.5] is opaque.
    float v[4] = {1, 1, 1, 1};
    // Replaces the message from Floats, which would not mention the text form.
    if (auto err = Floats(j, v, 3, 4)) return "expected a colour as \"#RRGGBB\" or a list of 3 or 4 numbers";
    out = {v[0], v[1], v[2], v[3]};
    return std::nullopt;
}

namespace detail {

void RegistrationFault(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    // Flushed explicitly because abort does not promise to write out buffered streams.
    std::fflush(stderr);
    std::abort();
}

std::optional<std::string> BindGameObject(GameObject& found, std::string_view componentType, Object*& out) {
    if (!componentType.empty()) return "a scene object field takes a path without a component type";
    out = &found;
    return std::nullopt;
}

// Without a component type in the reference, the field's own type selects the component through
// `firstOfType`. With one, the component is looked up by that name and `cast` decides whether it
// fits the field; on a mismatch `out` is left null along with the message.
std::optional<std::string> BindComponent(GameObject& found, std::string_view componentType,
                                         const std::function<Object*(Component*)>& cast,
                                         const std::function<Component*(GameObject&)>& firstOfType, Object*& out) {
    if (componentType.empty()) {
        Component* c = firstOfType(found);
        if (!c) return "\"" + found.Path() + "\" has no component of the field's type";
        out = c;
        return std::nullopt;
    }
    Component* c = found.GetComponent(componentType);
    if (!c) return "\"" + found.Path() + "\" has no " + std::string(componentType);
    out = cast(c);
    if (!out) return std::string(componentType) + " does not fit the field's type";
    return std::nullopt;
}

// Writes a reference as content: a template object as {"template": path}, another scene object as
// its path, and a component as path, colon and type name, for example "Panel/Title:Spring". The
// template test comes first, since such an object is named by its template path rather than its
// scene path.
Json RefToJson(const Object* target) {
    if (!target) return nullptr;
    if (auto* g = dynamic_cast<const GameObject*>(target)) {
        if (!g->templatePath().empty()) return Json{{"template", g->templatePath()}};
        return g->Path();
    }
    if (auto* c = dynamic_cast<const Component*>(target)) return c->gameObject().Path() + ":" + c->type().name;
    return nullptr;
}

// Gives null when the target is unset or is not a GameObject, so bound methods must expect null.
GameObject* ArgOf<GameObject*>::From(const MethodArg& a) { return dynamic_cast<GameObject*>(a.object.Get()); }

}  // namespace detail

std::optional<std::string> MethodArg::FromJson(const Json& j, ArgKind kind, MethodArg& out) {
    // Clears values from earlier use, even when the conversion then fails.
    out = MethodArg{};
    out.kind = kind;
    switch (kind) {
        case ArgKind::None:
            if (!j.is_null()) return "the method takes no argument";
            return std::nullopt;
        case ArgKind::Int:
            // Stricter than an int field: 3.0 is stored as a float and is refused here.
            if (!j.is_number_integer()) return "the method takes a whole number";
            if (j.is_number_unsigned() ? j.get<std::uint64_t>() > INT32_MAX
                                       : j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX)
                return "the number is out of range";  // get<int> would keep only the low bits
            out.i = j.get<int>();
            return std::nullopt;
        case ArgKind::Float:
            if (!j.is_number()) return "the method takes a number";
            out.f = j.get<float>();
            return std::nullopt;
        case ArgKind::String:
            if (!j.is_string()) return "the method takes a text";
            out.s = j.get<std::string>();
            return std::nullopt;
        case ArgKind::Object:
            // References need resolving against objects, which this function has no access to, so
            // the caller must handle this kind itself.
            return "an object argument must be given as a reference";
    }
    return "unknown argument kind";
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

std::string TypeInfo::ShortCppName() const {
    // For "game::Spring" the last "::" is at 4, so the text from 6 on, "Spring", is returned.
    auto pos = cppName.rfind("::");
    return pos == std::string::npos ? cppName : cppName.substr(pos + 2);
}

Json TypeInfo::Defaults() const {
    Json out = Json::object();
    if (!make) return out;
    // Defaults are read from a throwaway component, so they follow whatever its constructor sets.
    // A record without `make` gives an empty object.
    std::unique_ptr<Component> fresh = make();
    for (const auto& f : fields) out[f.name] = f.get(*fresh);
    return out;
}

TypeRegistry& TypeRegistry::Global() {
    // Built on the first call, so registration can run during static initialisation whatever the
    // order of source files.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Ensure(std::type_index id, std::function<std::unique_ptr<Component>()> make,
                               std::function<bool(const Component&)> isInstance) {
    auto it = byId_.find(id);
    // An existing record is returned unchanged and the functions passed in are dropped. A type
    // used before its registration thus keeps the same record and index once Add names it.
    if (it != byId_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->id = id;
    // The size before insertion gives 0, 1, 2 and so on; the numbers stay dense and unique only as
    // long as records are never erased.
    info->index = static_cast<std::uint32_t>(byId_.size());
    info->make = std::move(make);
    info->isInstance = std::move(isInstance);
    int status = 0;
    char* demangled = abi::__cxa_demangle(id.name(), nullptr, nullptr, &status);
    info->cppName = status == 0 && demangled ? demangled : id.name();
    // The demangled text is allocated with malloc and was copied into cppName above; free accepts
    // the null left by a failure.
    std::free(demangled);
    // Only for messages: content finds types by the names Add gives, never by C++ names, so an unregistered
    // game::Spring cannot answer to the "Spring" of another type.
    info->name = info->cppName;
    // Taken before the pointer is moved into the map; the record stays at its heap address, so the
    // reference remains valid.
    TypeInfo& ref = *info;
    byId_.emplace(id, std::move(info));
    return ref;
}

void TypeRegistry::Name(TypeInfo& info, std::string name) {
    // Adding a type again under its own name is allowed, which lets later calls extend it.
    if (info.registered && info.name == name) return;
    if (name.empty())
        detail::RegistrationFault("TypeRegistry: " + info.cppName +
                                  " is registered without a name: give Add<T>() the name content uses");
    auto taken = byName_.find(name);
    if (taken != byName_.end() && taken->second != &info)
        detail::RegistrationFault("TypeRegistry: the content name \"" + name + "\" is taken by " +
                                  taken->second->cppName + "; " + info.cppName +
                                  " cannot have it too. Register one of them under another name.");
    // Must run before the name is overwritten, since the old name is the key: after a rename from
    // "A" to "B", "A" finds nothing.
    if (info.registered) byName_.erase(info.name);
    info.name = std::move(name);
    info.registered = true;
    byName_[info.name] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [id, info] : byId_)
        if (info->registered) out.push_back(info.get());
    // The map is ordered by type_index, which varies between implementations; names are unique, so
    // sorting by them gives a stable order.
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

}  // namespace lumeko
