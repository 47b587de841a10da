/*
 * Enters the service components in the global TypeRegistry, each under a text name, some with
 * fields and methods that can then be found by name. The texts are separate from the C++
 * identifiers, so renaming a class or member does not change its registered name. A new component
 * needs its own entry here.
 */
#include "services/GameServicesTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "services/AchievementController.h"
#include "services/AdsHandler.h"
#include "services/AdsInit.h"
#include "services/EventHandler.h"
#include "services/GamesServiceController.h"
#include "services/PushMessageController.h"
#include "services/RemoteConfigController.h"
#include "services/RewardedVideoOffer.h"
#include "services/ServicesInit.h"

namespace lumeko {

void RegisterGameServicesTypes() {
    auto& r = TypeRegistry::Global();
    r.Add<EventHandler>("EventHandler");
    r.Add<ServicesInit>("ServicesInit").Field("servicesAreReady", &ServicesInit::servicesAreReady);
    r.Add<RemoteConfigController>("RemoteConfigController");
    r.Add<AdsHandler>("AdsHandler");
    r.Add<AchievementController>("AchievementController")
        .Field("localUserIsAuthenticated", &AchievementController::localUserIsAuthenticated);
    r.Add<AdsInit>("AdsInit");
    r.Add<PushMessageController>("PushMessageController");
    // The key need not match the member: "ShowAchivements" leads to ShowAchievements, and a lookup
    // must use the registered spelling.
    r.Add<GamesServiceController>("GamesServiceController")
        .Method("AuthenticateUser", &GamesServiceController::AuthenticateUser)
        .Method("ShowAchivements", &GamesServiceController::ShowAchievements);
    r.Add<RewardedVideoOffer>("RewardedVideoOffer")
        .Field("rewardsGranted", &RewardedVideoOffer::rewardsGranted)
        .Field("requests", &RewardedVideoOffer::requests)
        .Method("ViewVideo", &RewardedVideoOffer::ViewVideo);
}

}  // namespace lumeko
