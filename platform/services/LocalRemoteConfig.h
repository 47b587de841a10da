// The local remote configuration: values from `<data-dir>/remote-config.json`, a flat object of keys to
// booleans, texts or numbers. The file as it is at start-up gives the active values (as if fetched on an
// earlier run); a fetch reads it again, and an activation makes what was fetched the active values.
//
// A missing or bad file gives no values, so every key reads as its type's default; a bad file is reported
// once through `warnings`, naming what was wrong. Values are read defensively: a text reads as a bool only when it is
// "true" (any case) or "1"; a number reads as its decimal text.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/IRemoteConfig.h"
#include "platform/services/ServiceWorker.h"

namespace lumeko {

/// Remote values by key, each as its text ("true", "12", "Spring sale").
using RemoteConfigValues = std::map<std::string, std::string, std::less<>>;

/// The values of a remote-config.json text, or why it was refused.
struct RemoteConfigResult {
    std::optional<RemoteConfigValues> values;
    std::string error;  ///< empty on success
    explicit operator bool() const { return values.has_value(); }
};

/// Parses a flat JSON object of keys to booleans, texts or numbers; keys whose value is an object, a list
/// or null are skipped (the service would serve nothing for them). Any text is safe to pass (fuzzed).
RemoteConfigResult ParseRemoteConfig(std::string_view text);

class LocalRemoteConfig final : public IRemoteConfig {
public:
    LocalRemoteConfig(std::shared_ptr<ServiceWorker> worker, std::filesystem::path file,
                      std::vector<std::string>& warnings);

    bool GetBool(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskEnd)> completion) override;
    RemoteConfigInfo Info() const override;
    void ActivateFetchedAsync(std::function<void(TaskEnd)> completion) override;

private:
    std::optional<RemoteConfigValues> ReadFile(std::string& error) const;

    std::shared_ptr<ServiceWorker> worker_;
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    RemoteConfigValues active_;
    std::optional<RemoteConfigValues> fetched_;
    RemoteConfigInfo info_;
};

}  // namespace lumeko
