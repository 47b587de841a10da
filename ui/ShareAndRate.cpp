/*
 * Handles the share, rate and other-games buttons and fills in the version label. Links come from
 * the build settings on each click, and the buttons log their analytics event before handing over
 * to the platform.
 */
#include "ui/ShareAndRate.h"

#include "platform/application/Application.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Log.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"

namespace lumeko {

namespace {
// If the main settings or the key are absent, the error is logged and an empty string returned, so
// callers carry on with empty text.
std::string Setting(const char* key) {
    if (BuildSettings::HasMain())
        if (auto value = BuildSettings::Main().Get(key)) return *value;
    Log::Error(std::string("the build setting \"") + key + "\" is missing");
    return {};
}
}  // namespace

std::string StorePageUrl() { return Setting("storePageUrl"); }
std::string DeveloperPageUrl() { return Setting("developerPageUrl"); }

std::string ShareTheGame::ShareText() {
    // The store link goes on its own line below the description.
    return std::string(AnalyticsEvents::kShareDescription) + "\n" + StorePageUrl();
}

void ShareTheGame::ShareIt() {
    EventHandler::Instance().logEvent(AnalyticsEvents::AfShare());
    Application::Share(kShareTitle, ShareText());
}

void RateUsButton::RateUs() {
    EventHandler::Instance().logEvent(AnalyticsEvents::AfRate());
    Application::OpenURL(StorePageUrl());
}

void RateUsButton::OtherGames() {
    EventHandler::Instance().logEvent(AnalyticsEvents::OpenOtherGames());
    Application::OpenURL(DeveloperPageUrl());
}

void VersionLabel::Start() {
    if (versionText) versionText->text = Application::version();
}

}  // namespace lumeko
