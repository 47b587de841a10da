// The local cloud services' common start-up: a dependency check that answers on the worker after a short
// delay with the configured status, and the default application object built from the build settings.
#pragma once

#include <atomic>
#include <memory>

#include "platform/services/ICloudServices.h"
#include "platform/services/ServiceWorker.h"
#include "platform/services/ServicesConfig.h"

namespace lumeko {

class LocalCloudServices final : public ICloudServices {
public:
    LocalCloudServices(std::shared_ptr<ServiceWorker> worker, ServicesConfig::Cloud config, CloudApp app)
        : worker_(std::move(worker)), config_(config), app_(std::make_shared<const CloudApp>(std::move(app))) {}

    /// Throws std::runtime_error when set to fail to start.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    std::shared_ptr<const CloudApp> DefaultApp() override { return app_; }
    void SetLogLevel(CloudLogLevel level) override { level_ = level; }
    CloudLogLevel logLevel() const override { return level_; }

private:
    std::shared_ptr<ServiceWorker> worker_;
    ServicesConfig::Cloud config_;
    std::shared_ptr<const CloudApp> app_;
    std::atomic<CloudLogLevel> level_{CloudLogLevel::Info};
};

}  // namespace lumeko
