// ServicesInit: the cloud services' common start-up. On its first frame it asks the services to check (and
// fix) what they need on the device; when the answer is "available" it takes the default application
// object, creates the remote settings and sets servicesAreReady, after which analytics events also reach
// the analytics service.
//
// The start-up runs once a run, also when the check fails (servicesAreReady then stays false and only the
// attribution service hears of events). The check answers on a thread of the services; the answer is
// handled on the main thread. Main thread only.
#pragma once

#include <memory>

#include "core/Singleton.h"
#include "platform/services/ICloudServices.h"

namespace lumeko {

class ServicesInit : public Singleton<ServicesInit> {
public:
    /// The family's default application object; empty until the dependencies are available.
    const std::shared_ptr<const CloudApp>& app() const { return app_; }
    /// True once the analytics service may be used; never goes back to false.
    bool servicesAreReady = false;

protected:
    void Start() override;

private:
    void OnDependenciesChecked(DependencyStatus status);

    std::shared_ptr<const CloudApp> app_;
};

}  // namespace lumeko
