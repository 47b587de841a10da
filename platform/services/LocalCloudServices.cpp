#include "platform/services/LocalCloudServices.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace lumeko {

namespace {

struct StatusName {
    DependencyStatus status;
    std::string_view name;   // the service's own name
    std::string_view short_; // how services.json writes it
};

constexpr std::array<StatusName, 8> kStatusNames{{
    {DependencyStatus::Available, "Available", "available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled", "disabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid", "invalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing", "missing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission", "permission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdaterequired", "updateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating", "updating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther", "other"},
}};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& s : kStatusNames)
        if (s.status == status) return s.name;
    return "UnavailableOther";
}

bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (const auto& s : kStatusNames)
        if (name == s.name || name == s.short_) {
            out = s.status;
            return true;
        }
    return false;
}

void LocalCloudServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    if (config_.failToStart) throw std::runtime_error("the dependency check could not be started");
    DependencyStatus status = config_.dependencies;
    worker_->After(config_.checkSeconds, [continuation = std::move(continuation), status] { continuation(status); });
}

}  // namespace lumeko
