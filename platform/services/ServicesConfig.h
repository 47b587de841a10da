// How the local service stand-ins behave, from `<data-dir>/services.json` (docs/services.md lists every
// key). An absent file gives the defaults: everything available and succeeding.
//
// The file is outside input: a key of the wrong type or an unknown value keeps its default and adds a
// warning; nothing in it names a file or a command.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
        bool showFails = false;
        double videoSeconds = 5;
        double rewardAmount = 10;
        std::string rewardName = "gems";
    } ads;
    struct Games {
        bool signInSucceeds = true;
        double signInSeconds = 0.5;
        bool reportsSucceed = true;
        double reportSeconds = 0.3;
    } games;

    /// Reads the text of a services.json. Problems go to `warnings`, one line each.
    static ServicesConfig Parse(const std::string& text, std::vector<std::string>& warnings);
    /// Reads the file; an absent file is the defaults without a warning.
    static ServicesConfig Load(const std::filesystem::path& file, std::vector<std::string>& warnings);
};

}  // namespace lumeko
