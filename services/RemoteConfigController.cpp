/*
 * Reads promotion settings from the remote configuration service and refreshes them. Once
 * configured, it starts a fetch; the end of the fetch is posted to the main thread, where
 * FetchComplete logs it and, if the service reports success, activates the fetched values. The
 * getters keep no copy: each call asks the service again, so a later read can see newly activated
 * values.
 */
#include "services/RemoteConfigController.h"

#include <ctime>

#include "platform/engine/Log.h"
#include "platform/services/MainThreadRelay.h"
#include "platform/services/ServiceLocator.h"

namespace lumeko {

bool RemoteConfigController::promoEnable() const { return ServiceLocator::RemoteConfig().GetBool("promoEnable"); }
std::string RemoteConfigController::productName() const {
    return ServiceLocator::RemoteConfig().GetString("productName");
}
std::string RemoteConfigController::productId() const { return ServiceLocator::RemoteConfig().GetString("productId"); }
std::string RemoteConfigController::promoUntil() const {
    return ServiceLocator::RemoteConfig().GetString("promoUntil");
}
std::string RemoteConfigController::promoDescription() const {
    return ServiceLocator::RemoteConfig().GetString("promoDescription");
}

void RemoteConfigController::OnRemoteConfigConfigured() {
    Log::Info("RemoteConfig configured and ready!");
    // Set before the fetch is even requested, so true means configured, not that fetched values
    // have arrived.
    isRemoteConfigInitialized_ = true;
    GetFetchDataAsync();
}

void RemoteConfigController::GetFetchDataAsync() {
    Log::Info("Fetching data...");
    std::shared_ptr<MainThreadRelay> relay = MainThreadRelay::Create();
    Ref<RemoteConfigController> self(this);
    ServiceLocator::RemoteConfig().FetchAsync(0, [relay, self](TaskEnd end) {
        relay->Post([self, end] {
            // The component may be gone when the fetch ends; its completion is then dropped, and
            // nothing is activated.
            if (RemoteConfigController* c = self.Get()) c->FetchComplete(end);
        });
    });
}

void RemoteConfigController::FetchComplete(TaskEnd fetchTask) {
    // This switch only logs how the task ended. What happens next depends on the status read from
    // the service below.
    switch (fetchTask) {
        case TaskEnd::Canceled:
            Log::Info("Fetch canceled.");
            break;
        case TaskEnd::Faulted:
            Log::Info("Fetch encountered an error.");
            break;
        case TaskEnd::Completed:
            Log::Info("Fetch completed successfully!");
            break;
    }
    IRemoteConfig& config = ServiceLocator::RemoteConfig();
    RemoteConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
        // The braces give relay its own scope; without them the later case labels would jump over
        // its initialisation, which C++ rejects.
        case LastFetchStatus::Success: {
            std::shared_ptr<MainThreadRelay> relay = MainThreadRelay::Create();
            config.ActivateFetchedAsync([relay](TaskEnd) {
                relay->Post([] {
                    // Read again because this runs later than the outer info was taken. The lambda
                    // uses no member, so it works even after the component is gone.
                    RemoteConfigInfo now = ServiceLocator::RemoteConfig().Info();
                    Log::Info("Remote data loaded and ready (last fetch time " + FormatTime(now.fetchTimeMs) + ").");
                });
            });
            break;
        }
        case LastFetchStatus::Failure:
            switch (info.failureReason) {
                case FetchFailureReason::Throttled:
                    Log::Info("Fetch throttled until " + FormatTime(info.throttledEndTimeMs));
                    break;
                case FetchFailureReason::Error:
                    Log::Info("Fetch failed for unknown reason");
                    break;
                // Other reasons add no line of their own; the task's end has already been logged
                // above.
                default:
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
    }
}

std::string RemoteConfigController::FormatTime(std::int64_t epochMs) {
    // Whole-number division drops the milliseconds: 1500 becomes second 1 and prints as
    // "1970-01-01 00:00:01 UTC".
    std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm utc{};
    // Fills the caller's own struct, so no static buffer is shared between threads as with gmtime.
    gmtime_r(&seconds, &utc);
    // A four-digit year needs 23 characters and the terminator, which leaves room to spare.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace lumeko
