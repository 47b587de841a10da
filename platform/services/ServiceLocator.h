// Where the game finds the outside services in use. The program installs its set at start-up (the local
// stand-ins, see LocalServices.h); tests install their own, failing ones included.
//
// With nothing installed, every service is an inert one: events go nowhere, the dependency check and the
// sign-in never answer, no video ever loads. So code that logs an event works in any test.
// Main thread only. Install and Reset replace services that game objects may hold callbacks into: do it
// at start-up and teardown, not while a scene runs.
#pragma once

#include <memory>

#include "platform/services/IAdNetwork.h"
#include "platform/services/IAnalyticsService.h"
#include "platform/services/IAttributionService.h"
#include "platform/services/ICloudServices.h"
#include "platform/services/IGamesService.h"
#include "platform/services/IPushMessaging.h"
#include "platform/services/IRemoteConfig.h"

namespace lumeko {

/// One set of services. A member left empty is served by its inert stand-in.
struct ServiceSet {
    std::shared_ptr<IAnalyticsService> analytics;
    std::shared_ptr<IAttributionService> attribution;
    std::shared_ptr<ICloudServices> cloud;
    std::shared_ptr<IRemoteConfig> remoteConfig;
    std::shared_ptr<IPushMessaging> push;
    std::shared_ptr<IAdNetwork> ads;
    std::shared_ptr<IGamesService> games;
};

namespace ServiceLocator {

void Install(ServiceSet services);
/// Back to the inert services.
void Reset();

IAnalyticsService& Analytics();
IAttributionService& Attribution();
ICloudServices& Cloud();
IRemoteConfig& RemoteConfig();
IPushMessaging& Push();
IAdNetwork& Ads();
IGamesService& Games();

}  // namespace ServiceLocator

}  // namespace lumeko
