/*
 * Holds one process-wide set of service pointers and hands out references into it, with do-nothing
 * classes wherever nothing was supplied. Current() owns the set, Install() replaces it after
 * filling the gaps, and Reset() replaces it with fresh inert services. The accessors dereference
 * without a null check, which holds because both ways of writing the set leave no pointer empty. A
 * returned reference does not keep its service alive, so fetch it again after Install or Reset.
 */
#include "platform/services/ServiceLocator.h"

namespace lumeko {

namespace {

class InertAnalytics final : public IAnalyticsService {
public:
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};

class InertAttribution final : public IAttributionService {
public:
    void TrackEvent(const std::string&, const EventValueMap*) override {}
};

class InertCloud final : public ICloudServices {
public:
    // Drops the callback uncalled, so a caller that waits for the answer goes on waiting.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override {}
    // There is no app here, so callers have to test the pointer before use.
    std::shared_ptr<const CloudApp> DefaultApp() override { return nullptr; }
    // The level is kept though nothing is logged, so logLevel() reads back what was set.
    void SetLogLevel(CloudLogLevel level) override { level_ = level; }
    CloudLogLevel logLevel() const override { return level_; }

private:
    CloudLogLevel level_ = CloudLogLevel::Info;
};

class InertRemoteConfig final : public IRemoteConfig {
public:
    bool GetBool(const std::string&) const override { return false; }
    std::string GetString(const std::string&) const override { return {}; }
    void FetchAsync(double, std::function<void(TaskEnd)>) override {}
    RemoteConfigInfo Info() const override { return {}; }
    void ActivateFetchedAsync(std::function<void(TaskEnd)>) override {}
};

class InertPush final : public IPushMessaging {
public:
    // Ids run 1, 2, 3 across both kinds of listener, so no two subscriptions share one. The
    // listener itself is dropped, which leaves Unsubscribe nothing to remove.
    int SubscribeTokenReceived(TokenListener) override { return ++last_; }
    int SubscribeMessageReceived(MessageListener) override { return ++last_; }
    void Unsubscribe(int) override {}

private:
    int last_ = 0;
};

class InertAds final : public IAdNetwork {
public:
    void RequestPermissions(std::shared_ptr<IAdPermissionListener>) override {}
    void SkipLocationPermissionCheck() override {}
    void CacheAutomatically(int, bool) override {}
    void SetRewardedVideoListener(std::shared_ptr<IRewardedVideoListener>) override {}
    void MuteVideosWhileCallsMuted(bool) override {}
    void Initialize(const std::string&, int) override {}
    bool IsLoaded(int) const override { return false; }
    void Show(int) override {}
};

class InertGames final : public IGamesService {
public:
    void Initialize(const GamesClientConfig&) override {}
    void Activate() override {}
    void Authenticate(std::function<void(bool)>) override {}
    bool IsAuthenticated() const override { return false; }
    void ReportProgress(const std::string&, double, std::function<void(bool)>) override {}
    void ShowAchievementsUI() override {}
};

ServiceSet Inert() {
    // The order must follow the members of ServiceSet, as the initialization is positional.
    return {std::make_shared<InertAnalytics>(),    std::make_shared<InertAttribution>(), std::make_shared<InertCloud>(),
            std::make_shared<InertRemoteConfig>(), std::make_shared<InertPush>(),        std::make_shared<InertAds>(),
            std::make_shared<InertGames>()};
}

ServiceSet& Current() {
    // Built on the first call, so the accessors work before any Install.
    static ServiceSet set = Inert();
    return set;
}

template <class T>
void Fill(std::shared_ptr<T>& slot, std::shared_ptr<T> fallback) {
    if (!slot) slot = std::move(fallback);
}

}  // namespace

namespace ServiceLocator {

// Replaces the whole set rather than merging: installing only ads and later only push leaves ads
// inert again.
void Install(ServiceSet services) {
    ServiceSet inert = Inert();
    Fill(services.analytics, inert.analytics);
    Fill(services.attribution, inert.attribution);
    Fill(services.cloud, inert.cloud);
    Fill(services.remoteConfig, inert.remoteConfig);
    Fill(services.push, inert.push);
    Fill(services.ads, inert.ads);
    Fill(services.games, inert.games);
    Current() = std::move(services);
}

void Reset() { Current() = Inert(); }

IAnalyticsService& Analytics() { return *Current().analytics; }
IAttributionService& Attribution() { return *Current().attribution; }
ICloudServices& Cloud() { return *Current().cloud; }
IRemoteConfig& RemoteConfig() { return *Current().remoteConfig; }
IPushMessaging& Push() { return *Current().push; }
IAdNetwork& Ads() { return *Current().ads; }
IGamesService& Games() { return *Current().games; }

}  // namespace ServiceLocator

}  // namespace lumeko
