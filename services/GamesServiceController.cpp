/*
 * Passes the sign-in result from the service's callback through a relay to a flag on the
 * AchievementController singleton, while the button path asks the games service itself and does
 * not read that flag.
 */
#include "services/GamesServiceController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/MainThreadRelay.h"
#include "platform/services/ServiceLocator.h"
#include "services/AchievementController.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"

namespace lumeko {

void GamesServiceController::Start() {
    AuthenticateUser();
    Log::Info(AchievementController::Instance().gameObject().name());
}

void GamesServiceController::AuthenticateUser() {
    IGamesService& games = ServiceLocator::Games();
    games.Initialize(GamesClientConfig::Default());
    games.Activate();
    // The callbacks hold the shared relay and the result, not this, so a late answer touches no
    // destroyed component.
    std::shared_ptr<MainThreadRelay> relay = MainThreadRelay::Create();
    // The answer matters after this scene has gone too: it concerns the run, not the component.
    games.Authenticate([relay](bool success) {
        relay->Post([success] {
            if (!success) {
                Log::Error("Sign-in to the games service failed");
                return;
            }
            AchievementController::Instance().localUserIsAuthenticated = true;
            Log::Info("Logged in to the games service");
            ServiceLocator::Attribution().TrackEvent(AnalyticsEvents::kAfLogin, nullptr);
        });
    });
}

void GamesServiceController::ShowAchievements() {
    IGamesService& games = ServiceLocator::Games();
    // Checked before logEvent, so a press by a signed-out player is not reported as an opened
    // screen.
    if (!games.IsAuthenticated()) return;
    EventHandler::Instance().logEvent(AnalyticsEvents::OpenAchievements());
    games.ShowAchievementsUI();
}

}  // namespace lumeko
