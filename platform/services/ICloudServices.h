// The family of cloud services with a common start-up: the dependency check, the default application
// object, the common log level. Its members (analytics, remote configuration, push messaging) have their
// own interfaces.
//
// Threads: called from the main thread; the dependency check completes on a thread of the service.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumeko {

enum class DependencyStatus {
    Available,
    Disabled,
    Invalid,
    Missing,
    PermissionDenied,
    UpdateRequired,
    Updating,
    Other,
};

/// "Available", "Missing", ...
std::string_view DependencyStatusName(DependencyStatus status);
/// The status of a name as DependencyStatusName writes it, or as services.json abbreviates it ("missing",
/// "updateRequired"); false when the name is none of them.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

/// The family's default application object: which project the services talk to. The values are build
/// settings; none of them is ever logged.
struct CloudApp {
    std::string name;
    std::string projectId;
    std::string applicationId;
    std::string apiKey;
    std::string senderId;
};

enum class CloudLogLevel { Debug, Info, Warning, Error };

class ICloudServices {
public:
    virtual ~ICloudServices() = default;

    /// Checks (and fixes where it can) what the services need on the device; `continuation` gets the status
    /// on a thread of the service. May throw when the check cannot be started.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    virtual std::shared_ptr<const CloudApp> DefaultApp() = 0;
    virtual void SetLogLevel(CloudLogLevel level) = 0;
    virtual CloudLogLevel logLevel() const = 0;
};

}  // namespace lumeko
