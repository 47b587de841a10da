// How the local service stand-ins behave, from `<data-dir>/services.json` (docs/services.md lists every
// key). An absent file gives the defaults: everything available and succeeding.
//
// The file is outside input. It is taken whole or not at all: a key of the wrong type, a value out of range,
// an unknown key or section is an error that names the section and key, and the defaults are used instead,
// so that a typo never leaves a tester believing a setting took effect. Nothing in the file names a file,
// a folder or a command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/ICloudServices.h"

namespace lumeko {

struct ServicesConfig {
    struct Cloud {
        DependencyStatus dependencies = DependencyStatus::Available;
        double checkSeconds = 0.5;
        bool failToStart = false;  ///< the check throws when started
    } cloud;
    struct Push {
        double pollSeconds = 0.5;
        double tokenSeconds = 0.5;
    } push;
    struct Ads {
        bool permissionsGranted = true;
        enum class Load { Fill, NoFill, Error } load = Load::Fill;
        double loadSeconds = 3;
        /// After a failed load the network tries again this much later (it caches on its own).
        double retrySeconds = 30;
        bool showFails = false;
        double videoSeconds = 5;
        double rewardAmount = 10;
        std::string rewardName = "gems";
        /// The order of a watched video's last two callbacks: the reward then the close, or the close
        /// (with "finished") then the reward, as some networks do on some devices.
        enum class Order { RewardFirst, CloseFirst } callbackOrder = Order::RewardFirst;
    } ads;
    struct Games {
        bool signInSucceeds = true;
        double signInSeconds = 0.5;
        bool reportsSucceed = true;
        double reportSeconds = 0.3;
    } games;
};

/// A parsed services.json, or why it was refused ("services.json: ads.videoSeconds: expected seconds
/// between 0 and 3600").
struct ServicesConfigResult {
    std::optional<ServicesConfig> config;
    std::string error;  ///< empty on success
    explicit operator bool() const { return config.has_value(); }
};

/// Parses the text of a services.json. Any text is safe to pass (fuzzed).
ServicesConfigResult ParseServicesConfig(std::string_view text);

/// Reads the file. An absent file gives the defaults and no message; a file that cannot be read or is
/// refused gives the defaults and sets `message` to the reason, for the log.
ServicesConfig LoadServicesConfig(const std::filesystem::path& file, std::string& message);

}  // namespace lumeko
