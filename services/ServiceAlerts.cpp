#include "services/ServiceAlerts.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

namespace {

AlertPresenter& Presenter() {
    static AlertPresenter presenter;
    return presenter;
}

// Setting a text field needs no reference or template: a context that has none is enough.
class PlainValueContext final : public LoadContext {
public:
    explicit PlainValueContext(const Content& content) : content_(content) {}
    void RequestReference(std::string, Binder) override {}
    GameObject* LoadTemplate(std::string_view, std::string& error) override {
        error = "no templates here";
        return nullptr;
    }
    const Content& content() const override { return content_; }

private:
    const Content& content_;
};

void ShowWithTemplate(const std::string& message) {
    Engine& engine = Engine::Current();
    GameObject* canvas = GameObject::Find("Canvas");
    bool hasTemplate = engine.content().Find("resources", "Prefabs/Alert").has_value();
    GameObject* prefab = canvas && hasTemplate ? Resources::Load("Prefabs/Alert") : nullptr;
    if (!prefab) {
        Log::Info("alert: " + message);
        return;
    }
    GameObject& alert = GameObject::Instantiate(*prefab, canvas);
    Component* dialog = alert.GetComponent("AlertDialog");
    const FieldInfo* text = dialog ? dialog->type().FindField("text") : nullptr;
    PlainValueContext context(engine.content());
    if (!text || text->set(*dialog, Json(message), context)) Log::Error("the alert template has no AlertDialog text");
}

}  // namespace

void SetServiceAlertPresenter(AlertPresenter presenter) { Presenter() = std::move(presenter); }

void ShowServiceAlert(const std::string& message) {
    if (Presenter()) Presenter()(message);
    else ShowWithTemplate(message);
}

}  // namespace lumeko
