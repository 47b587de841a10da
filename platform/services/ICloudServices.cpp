/*
 * Translates dependency statuses to text and back. Both directions search the same table, so a
 * status added there can at once be printed and parsed.
 */
#include "platform/services/ICloudServices.h"

#include <array>

namespace lumeko {

namespace {

struct StatusName {
    DependencyStatus status;
    std::string_view name;    // the service's own name
    std::string_view short_;  // how services.json writes it
};

constexpr std::array<StatusName, 8> kStatusNames{{
    {DependencyStatus::Available, "Available", "available"},
    {DependencyStatus::Disabled, "Disabled", "disabled"},
    {DependencyStatus::Invalid, "Invalid", "invalid"},
    {DependencyStatus::Missing, "Missing", "missing"},
    {DependencyStatus::PermissionDenied, "PermissionDenied", "permission"},
    {DependencyStatus::UpdateRequired, "UpdateRequired", "updateRequired"},
    {DependencyStatus::Updating, "Updating", "updating"},
    {DependencyStatus::Other, "Other", "other"},
}};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& s : kStatusNames)
        if (s.status == status) return s.name;
    return "Other";
}

// The comparison is exact, case included: "permission" and "PermissionDenied" both give
// PermissionDenied, while "Permission" returns false and leaves `out` as it was.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (const auto& s : kStatusNames)
        if (name == s.name || name == s.short_) {
            out = s.status;
            return true;
        }
    return false;
}

}  // namespace lumeko
