/*
 * Splits the start-up between two threads: Start requests the dependency check, the answer crosses
 * over through the relay, and OnDependenciesChecked finishes the work on the main thread.
 */
#include "services/ServicesInit.h"

#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/MainThreadRelay.h"
#include "platform/services/ServiceLocator.h"
#include "services/RemoteConfigController.h"

namespace lumeko {

void ServicesInit::Start() {
    try {
        // The callback holds the relay by shared_ptr, so it stays alive until the answer has been
        // posted, even long after Start returned.
        std::shared_ptr<MainThreadRelay> relay = MainThreadRelay::Create();
        Ref<ServicesInit> self(this);
        ServiceLocator::Cloud().CheckAndFixDependenciesAsync([relay, self](DependencyStatus status) {
            // On the services' thread: nothing here may touch the game; the Ref is only read on the main thread.
            relay->Post([self, status] {
                if (ServicesInit* s = self.Get()) s->OnDependenciesChecked(status);
            });
        });
    } catch (const std::exception&) {
        Log::Error("catch");
    } catch (...) {
        Log::Error("catch");
    }
}

void ServicesInit::OnDependenciesChecked(DependencyStatus status) {
    // Done before the status is looked at, so it also applies when the check failed.
    ServiceLocator::Analytics().SetAnalyticsCollectionEnabled(true);
    if (status != DependencyStatus::Available) {
        Log::Error("Could not resolve all cloud services dependencies: " + std::string(DependencyStatusName(status)));
        return;
    }
    app_ = ServiceLocator::Cloud().DefaultApp();
    RemoteConfigController::Instance().InitializeRemoteConfig();
    // Set after the application object is taken, so code that sees true finds app() filled.
    servicesAreReady = true;
    ServiceLocator::Cloud().SetLogLevel(CloudLogLevel::Debug);
}

}  // namespace lumeko
