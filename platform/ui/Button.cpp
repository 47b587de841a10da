/*
 * Carries a click from the pointer to the code it triggers, and keeps the bound calls loadable,
 * savable and copyable. A click passes the IsInteractable check, then Invoke runs the content's
 * calls and after them the callbacks added in code. Loading works in two stages: FromJson checks
 * the shape of the list at once, and the callbacks it hands to the LoadContext fill in targets and
 * arguments when their paths resolve. ToJson writes the same shape back, and Copy redirects the
 * references to the copied objects.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"

namespace lumeko {

void ClickEvent::AddListener(const Object* owner, std::function<void()> callback) {
    Listener l;
    // An empty weak pointer looks the same for "no owner" and "owner gone", so this flag records
    // which one it is. Invoke would otherwise have to drop ownerless callbacks as dead.
    l.owned = owner != nullptr;
    if (owner) l.owner = owner->LifeToken();
    l.call = std::move(callback);
    listeners_.push_back(std::move(l));
}

void ClickEvent::Invoke() const {
    // Copies: a call may change the bindings (a button that rebinds itself, a menu rebuilt by its click).
    std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& c : calls) {
        // An unset or vanished target is skipped silently, while a live target without the method
        // is logged. Neither stops the calls that follow.
        Component* target = c.target.Get();
        if (!target) continue;
        const MethodInfo* m = target->type().FindMethod(c.method);
        if (!m) {
            Log::Error("click: " + target->type().name + " has no method \"" + c.method + "\"");
            continue;
        }
        m->call(*target, c.argument);
    }
    // Copied only after the bound calls have run, so a callback that one of them adds still runs
    // in this click. One added by another callback waits for the next click.
    std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        if (l.owned) {
            auto life = l.owner.lock();
            // Checked right before each call, because an earlier callback in this loop may have
            // ended this owner's life.
            if (!life || !life->target) continue;
        }
        l.call();
    }
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the object itself, so a CanvasGroup beside the button counts too. One
    // locked group anywhere up the chain is enough; an interactable group nearer the button cannot
    // override it.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* group = g->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
    return true;
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed, so a button locked in the middle of a press shows disabledColor.
    // The tint is replaced rather than multiplied, so running this every frame does not
    // accumulate.
    g->tint_ = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnDisable() {
    // Without this reset the flag would stay set until the next OnPointerUp, and the element could
    // come back looking pressed. It has to precede UpdateTint, which reads it.
    pressed_ = false;
    UpdateTint();
}

void Button::OnPointerClick() {
    // The state is tested at the click itself, since it may have changed after the pointer went
    // down. Press relies on this test as well.
    if (IsInteractable()) onClick.Invoke();
}

void Button::Press() { OnPointerClick(); }

Json FieldTraits<ClickEvent>::ToJson(const ClickEvent& e) {
    Json list = Json::array();
    for (const PersistentCall& c : e.persistentCalls) {
        Json call{{"target", detail::RefToJson(c.target.Get())}, {"method", c.method}};
        switch (c.argument.kind) {
            case ArgKind::Int:
                call["argument"] = c.argument.i;
                break;
            case ArgKind::Float:
                call["argument"] = c.argument.f;
                break;
            case ArgKind::String:
                call["argument"] = c.argument.s;
                break;
            case ArgKind::Object:
                // The wrapping object lets FromJson tell a reference from a plain text argument,
                // as both hold a string. For None no "argument" key is written, and FromJson
                // accepts its absence.
                call["argument"] = Json{{"object", detail::RefToJson(c.argument.object.Get())}};
                break;
            case ArgKind::None:
                break;
        }
        list.push_back(std::move(call));
    }
    return list;
}

// Returns the first error, or nullopt when the list is well formed. By then `out` has already been
// cleared, so the previous calls are gone even on failure. Its vector must not be resized or moved
// from until the requested references have been resolved.
std::optional<std::string> FieldTraits<ClickEvent>::FromJson(const Json& j, ClickEvent& out, LoadContext& ctx) {
    if (!j.is_array()) return "expected a list of {\"target\", \"method\", \"argument\"}";
    out.persistentCalls.clear();
    out.persistentCalls.resize(j.size());  // sized first: the deferred bindings keep pointers to the elements
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        std::string at = "[" + std::to_string(i) + "]: ";
        if (!c.is_object()) return at + "expected {\"target\", \"method\", \"argument\"}";
        for (const auto& [key, value] : c.items())
            if (key != "target" && key != "method" && key != "argument") return at + "unknown key \"" + key + "\"";
        if (!c.contains("target") || !c["target"].is_string()) return at + "\"target\" must be a path";
        if (!c.contains("method") || !c["method"].is_string()) return at + "\"method\" must be a method name";
        PersistentCall* call = &out.persistentCalls[i];
        call->method = c["method"].get<std::string>();
        Json argument = c.contains("argument") ? c["argument"] : Json();
        bool objectArg = argument.is_object();
        if (objectArg) {
            if (!argument.contains("object") || !argument["object"].is_string() || argument.size() != 1)
                return at + "an object argument is written {\"object\": PATH}";
            // This callback sets only argument.object and the target's callback sets only
            // argument.kind, so the two may run in either order. A path without a type means the
            // GameObject itself.
            ctx.RequestReference(argument["object"].get<std::string>(),
                                 [call](GameObject& found, std::string_view type) -> std::optional<std::string> {
                                     Object* o = &found;
                                     if (!type.empty()) {
                                         o = found.GetComponent(type);
                                         if (!o) return "\"" + found.Path() + "\" has no " + std::string(type);
                                     }
                                     call->argument.object.Reset(o);
                                     return std::nullopt;
                                 });
        }
        // The loop's locals are captured by value because they are gone when a deferred callback
        // runs; only `call` points into the list.
        ctx.RequestReference(
            c["target"].get<std::string>(),
            [call, argument, objectArg, at](GameObject& found, std::string_view type) -> std::optional<std::string> {
                Component* target = nullptr;
                if (!type.empty()) {
                    target = found.GetComponent(type);
                    if (!target) return at + "\"" + found.Path() + "\" has no " + std::string(type);
                } else {
                    for (const auto& comp : found.components())
                        if (comp->type().FindMethod(call->method)) {
                            target = comp.get();
                            break;
                        }
                    if (!target)
                        return at + "no component of \"" + found.Path() + "\" has a method \"" + call->method + "\"";
                }
                // For a path with a type this is the first check that the component has the
                // method. The search above has already made sure of it for a path without one.
                const MethodInfo* m = target->type().FindMethod(call->method);
                if (!m) return at + target->type().name + " has no method \"" + call->method + "\"";
                call->target.Reset(target);
                if (objectArg) {
                    if (m->arg != ArgKind::Object) return at + call->method + " takes no object argument";
                    call->argument.kind = ArgKind::Object;
                    return std::nullopt;
                }
                // Parsed only here because the method decides the kind: 30 in the content may be
                // meant as an Int or a Float, and m->arg tells which.
                if (auto err = MethodArg::FromJson(argument, m->arg, call->argument))
                    return at + call->method + ": " + *err;
                return std::nullopt;
            });
    }
    return std::nullopt;
}

void FieldTraits<ClickEvent>::Copy(const ClickEvent& s, ClickEvent& d, const CopyContext& ctx) {
    d.persistentCalls = s.persistentCalls;
    for (PersistentCall& c : d.persistentCalls) {
        // The plain assignment above still points at the original's objects. Map returns a general
        // Object, and if that is no Component the cast gives null, which Invoke skips.
        c.target.Reset(dynamic_cast<Component*>(ctx.Map(c.target.Get())));
        if (c.argument.kind == ArgKind::Object) c.argument.object.Reset(ctx.Map(c.argument.object.Get()));
    }
    // Callbacks added in code belong to the original's owner; a copy starts without them.
}

}  // namespace lumeko
