// Build settings: named text values of the build (the secure store's pass phrase, service keys, addresses).
//
// They come from a flat JSON object of strings, normally config/settings.json, and each can be overridden,
// or supplied when the file lacks it, by the environment variable LUMEKO_SETTING_<key> (key as written,
// case and all), so that a release build need not keep a secret in the repository. The environment is read
// once, when the settings are loaded.
// Values may be secrets: nothing here logs them or puts them in an error text.
// Threads: loading and SetMain at start-up; reading from any thread afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumeko {

class BuildSettings {
public:
    /// Prefix of the environment variables that override settings.
    static constexpr const char* kEnvironmentPrefix = "LUMEKO_SETTING_";

    /// The outcome of Load: settings, or an error naming the file and the problem (never a value).
    struct LoadResult {
        std::unique_ptr<BuildSettings> settings;  ///< null on error
        std::string error;                        ///< empty on success
        explicit operator bool() const { return settings != nullptr; }
    };

    /// Reads the file and applies the environment. Errors: the file cannot be read, it is not valid JSON,
    /// it is not an object, a key is given twice, or a value is not a string.
    static LoadResult Load(const std::filesystem::path& file);
    /// Settings with these values and the environment applied over them. For tests and tools.
    static std::unique_ptr<BuildSettings> FromValues(std::map<std::string, std::string> values);

    /// The value of the setting, or nothing when neither the file nor the environment gives one.
    std::optional<std::string> Get(std::string_view key) const;

    /// The process-wide settings. Aborts with a message when none have been set.
    static const BuildSettings& Main();
    /// Replaces the process-wide settings (nullptr removes them).
    static void SetMain(std::unique_ptr<BuildSettings> settings);
    static bool HasMain();

private:
    explicit BuildSettings(std::map<std::string, std::string> values);
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace lumeko
