/*
 * Answers the dependency check from the configuration, by throwing at once or by reporting later
 * on the worker.
 */
#include "platform/services/LocalCloudServices.h"

#include <stdexcept>
#include <utility>

namespace lumeko {

void LocalCloudServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    if (config_.failToStart) throw std::runtime_error("the dependency check could not be started");
    // Copied so that the task needs nothing from this object.
    DependencyStatus status = config_.dependencies;
    worker_->After(config_.checkSeconds, [continuation = std::move(continuation), status] { continuation(status); });
}

}  // namespace lumeko
