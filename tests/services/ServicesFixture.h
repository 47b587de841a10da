// A game world with the local service stand-ins installed in their single-threaded form, the development
// build settings, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/LocalServices.h"
#include "services/AchievementController.h"
#include "services/AchievementIds.h"
#include "services/GameServicesTypes.h"
#include "services/ServiceAlerts.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempDir.h"

namespace lumeko::test {

// Gives the service tests a world with known settings, a captured log and a list of the alerts
// shown, and takes the global parts down again afterwards. A test calls Install, moves time with
// Run, then reads Journal, alerts or the log. Journal reads through the services pointer, so it
// needs Install, or an assignment to services, before it.
class ServicesFixture : public GameFixture {
protected:
    ServicesFixture() {
        auto settings = BuildSettings::Load(LUMEKO_CONFIG_DIR "/settings.json");
        EXPECT_TRUE(settings) << settings.error;
        BuildSettings::SetMain(std::move(settings.settings));
        RegisterGameServicesTypes();
        SetServiceAlertPresenter([this](const std::string& m) { alerts.push_back(m); });
        Log::SetEcho(false);
        Log::StartCapture();
    }
    ~ServicesFixture() override {
        Log::StopCapture();
        Log::SetEcho(true);
        // The presenter captured this fixture, so it is cleared before the fixture goes.
        SetServiceAlertPresenter(nullptr);
        AchievementController::SetCounterEvents(nullptr);
        // The engine is let go while the locator still holds the services; the locator is emptied
        // last.
        engine.reset();
        ServiceLocator::Reset();
    }

    /// Installs the stand-ins, with `servicesJson` as the data directory's services.json when given.
    LocalServices& Install(const std::string& servicesJson = "") {
        // Written before the services are installed, since they take their configuration from it.
        // The temporary stream closes at the end of the statement, so the text is on disk by then.
        if (!servicesJson.empty()) std::ofstream(dir.path() / "services.json") << servicesJson;
        services = InstallLocalServices(*engine, {dir.path(), false, AchievementIds::Definitions(), true});
        return *services;
    }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.6 s gives 36, and a product just below a whole
        // number does not lose one.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60);
    }

    /// The journal as "service name k=v k=v", a null value as k=null.
    std::vector<std::string> Journal() const {
        std::vector<std::string> out;
        for (const JournalEntry& e : services->journal->Entries()) {
            std::string line = e.service + " " + e.name;
            // Tells an absent map from an empty one: the first adds "(no map)", the second adds
            // nothing.
            if (e.parameters)
                for (const auto& [k, v] : *e.parameters) line += " " + k + "=" + (v ? *v : "null");
            else
                line += " (no map)";
            out.push_back(line);
        }
        return out;
    }

    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Declared before services, so it is destroyed after this fixture's hold on them has ended.
    lumeko::testing::TempDir dir;
    std::shared_ptr<LocalServices> services;
    std::vector<std::string> alerts;
};

}  // namespace lumeko::test
