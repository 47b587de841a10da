/*
 * Routes alerts through replaceable functions held in function-local statics, which exist from
 * their first use, so setters may run at any point of start-up. A game alert prefers its show
 * hook, then the presenter, then the log.
 */
#include "services/ServiceAlerts.h"

#include "platform/engine/Log.h"

namespace lumeko {

namespace {

AlertPresenter& Presenter() {
    static AlertPresenter presenter;
    return presenter;
}

GameAlertHooks& Hooks() {
    static GameAlertHooks hooks;
    return hooks;
}

}  // namespace

void SetGameAlertHooks(GameAlertHooks hooks) { Hooks() = std::move(hooks); }

Object* ShowGameAlert(const std::string& message) {
    if (Hooks().show) return Hooks().show(message);
    ShowServiceAlert(message);
    return nullptr;
}

void CloseGameAlert(Object* alert) {
    if (alert && Hooks().close) Hooks().close(alert);
}

// An empty hook counts as no open alert and gives false.
bool CloseNewestGameAlert() { return Hooks().closeNewest && Hooks().closeNewest(); }

void SetServiceAlertPresenter(AlertPresenter presenter) { Presenter() = std::move(presenter); }

void ShowServiceAlert(const std::string& message) {
    if (Presenter())
        Presenter()(message);
    else
        Log::Info("alert: " + message);
}

}  // namespace lumeko
