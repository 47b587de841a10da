#include "services/ServiceAlerts.h"

#include "platform/engine/Log.h"

namespace lumeko {

namespace {

AlertPresenter& Presenter() {
    static AlertPresenter presenter;
    return presenter;
}

}  // namespace

void SetServiceAlertPresenter(AlertPresenter presenter) { Presenter() = std::move(presenter); }

void ShowServiceAlert(const std::string& message) {
    if (Presenter())
        Presenter()(message);
    else
        Log::Info("alert: " + message);
}

}  // namespace lumeko
