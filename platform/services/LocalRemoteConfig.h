// The local remote configuration: values from `<data-dir>/remote-config.json`, a flat object of keys to
// booleans, texts or numbers. The file as it is at start-up gives the active values (as if fetched on an
// earlier run); a fetch reads it again, and an activation makes what was fetched the active values.
//
// A missing or bad file gives no values, so every key reads as its type's default; a bad file is reported
// once through `warnings`. Values are read defensively: a text reads as a bool only when it is "true" (any
// case) or "1"; a number reads as its decimal text.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/IRemoteConfig.h"
#include "platform/services/ServiceWorker.h"

namespace lumeko {

class LocalRemoteConfig final : public IRemoteConfig {
public:
    LocalRemoteConfig(std::shared_ptr<ServiceWorker> worker, std::filesystem::path file,
                      std::vector<std::string>& warnings);

    bool GetBool(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskEnd)> completion) override;
    RemoteConfigInfo Info() const override;
    void ActivateFetchedAsync(std::function<void(TaskEnd)> completion) override;

    /// The values of a remote-config.json text; nothing when it is not a JSON object.
    using Values = std::map<std::string, std::string, std::less<>>;
    static std::optional<Values> ParseValues(const std::string& text);

private:
    std::optional<Values> ReadFile() const;

    std::shared_ptr<ServiceWorker> worker_;
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    Values active_;
    std::optional<Values> fetched_;
    RemoteConfigInfo info_;
};

}  // namespace lumeko
