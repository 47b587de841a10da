/*
 * Builds one set of local services from a data directory and shares it between the service
 * locator, which the game uses, and a keeper subsystem, which ties the set to the engine's life.
 * The worker is made before the services that take it, and the journal before the two services
 * that write to it. Everything found wrong on the way is gathered in one list and logged near the
 * end, so a bad file does not stop the installation. A second installation on the same engine
 * reuses the keeper and swaps the set inside it.
 */
#include "platform/services/LocalServices.h"

#include "platform/config/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Threads.h"
#include "platform/services/MainThreadRelay.h"

namespace lumeko {

namespace {

// Owns the stand-ins for the engine's life. The engine destroys its subsystems after its objects, so every
// game object has let go of its subscriptions when the workers stop here.
class LocalServicesKeeper final : public Subsystem {
public:
    explicit LocalServicesKeeper(std::shared_ptr<LocalServices> services) : services(std::move(services)) {}
    ~LocalServicesKeeper() override {
        // The worker stops before the locator is reset, so the services' source of callbacks ends
        // first.
        services->worker->Stop();
        ServiceLocator::Reset();
    }
    std::shared_ptr<LocalServices> services;
};

}  // namespace

CloudApp CloudAppFromSettings(const BuildSettings& settings, std::vector<std::string>& problems) {
    CloudApp app;
    app.name = "default";
    struct Key {
        const char* key;
        std::string CloudApp::*field;
    };
    // Each key is paired with a pointer to the field it fills. A missing key leaves its field
    // empty, and the problem line carries only the key's name.
    for (const Key& k :
         {Key{"cloudProjectId", &CloudApp::projectId}, Key{"cloudApplicationId", &CloudApp::applicationId},
          Key{"cloudApiKey", &CloudApp::apiKey}, Key{"cloudSenderId", &CloudApp::senderId}}) {
        if (auto v = settings.Get(k.key))
            app.*k.field = *v;
        else
            problems.push_back(std::string("build settings: no ") + k.key + " for the cloud services");
    }
    return app;
}

std::shared_ptr<LocalServices> InstallLocalServices(Engine& engine, LocalServicesOptions options) {
    auto s = std::make_shared<LocalServices>();
    const std::filesystem::path& dir = options.dataDir;
    // Made now, outside any frame step: it adds a subsystem, which must not happen while they run.
    MainThreadRelay::For(engine);

    std::string message;
    s->config = LoadServicesConfig(dir / "services.json", message);
    if (!message.empty()) s->problems.push_back(message);

    // Where the target has no threads (a browser page), the game-time worker serves a windowed run too.
    if (options.threaded && HelperThreads() > 0) {
        s->worker = std::make_shared<ThreadWorker>();
    } else {
        // Both pointers share one object here; on the threaded path gameTimeWorker stays null.
        s->gameTimeWorker = GameTimeWorker::Create(engine);
        s->worker = s->gameTimeWorker;
    }
    s->overlays = ServiceOverlays::Create(engine);
    s->journal = options.journalInMemory ? EventJournal::InMemory() : EventJournal::Open(dir / "events.jsonl");
    s->analytics = std::make_shared<LocalAnalyticsService>(s->journal);
    s->attribution = std::make_shared<LocalAttributionService>(s->journal);

    // Without main build settings the application object stays wholly empty, its name included,
    // and no problem is reported for it.
    CloudApp app;
    if (BuildSettings::HasMain()) {
        app = CloudAppFromSettings(BuildSettings::Main(), s->problems);
        for (const char* key : {"attributionDevKey", "attributionAppId"})
            if (!BuildSettings::Main().Get(key))
                s->problems.push_back(std::string("build settings: no ") + key + " for the attribution service");
    }
    s->cloud = std::make_shared<LocalCloudServices>(s->worker, s->config.cloud, std::move(app));
    s->remoteConfig = std::make_shared<LocalRemoteConfig>(s->worker, dir / "remote-config.json", s->problems);
    s->push = std::make_shared<LocalPushMessaging>(s->worker, dir, s->config.push);
    // A separate step because an object cannot obtain a shared pointer to itself inside its own
    // constructor.
    s->push->Start();
    s->ads = std::make_shared<LocalAdNetwork>(s->worker, s->config.ads, s->overlays);
    s->games = std::make_shared<LocalGamesService>(s->worker, s->config.games, std::move(options.achievements),
                                                   dir / "games-service.json", s->overlays, s->problems);

    // Logged only now, after the last constructor that may append to the list.
    for (const std::string& p : s->problems) Log::Error(p);

    ServiceLocator::Install({s->analytics, s->attribution, s->cloud, s->remoteConfig, s->push, s->ads, s->games});
    if (auto* old = engine.GetSubsystem<LocalServicesKeeper>()) {
        // The locator already holds the new set, so the old worker can stop. Keeping the one
        // keeper means teardown stops the worker of the latest set.
        old->services->worker->Stop();
        old->services = s;
    } else {
        engine.AddSubsystem(std::make_unique<LocalServicesKeeper>(s));
    }
    return s;
}

LocalServices* CurrentLocalServices() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    auto* keeper = engine->GetSubsystem<LocalServicesKeeper>();
    // A borrowed pointer: the keeper owns the set, and a later installation may free it.
    return keeper ? keeper->services.get() : nullptr;
}

}  // namespace lumeko
