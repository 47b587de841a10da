// The game program: reads the command line, sets up the data directory, the log, the store and the engine,
// and runs one frame per call. The platform (a window's event loop, a headless loop, a browser page) owns the
// loop and calls Frame() until it answers false.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace lumeko {

class ScriptRunner;

struct AppOptions {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::filesystem::path configDir;
    std::string scene = "Home";
    bool headless = false;
    bool fixedStep = false;  // fixed 1/60 s frames in a window too (a window run that repeats a headless one)
    std::string script;
    std::string screenshot;
    std::uint64_t seed = 1;
    int width = 540;
    int height = 960;
    long long frames = -1;  // headless: stop after this many frames (-1: when the script ends or the game quits)
};

/// Parses the command line. Returns nothing and sets `exitCode` when the program should stop (help: 0,
/// bad arguments: 2) after printing to `out`/`err`.
std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode);

/// Hooks that the presentation layer fills in: opening a window or a headless surface, presenting frames,
/// window events, screenshots. Without them the program runs without pictures.
struct PresentationHooks {
    std::function<bool(Engine&, const AppOptions&, std::string& error)> install;
    std::function<void(ScriptRunner&)> addScriptCommands;
    std::function<bool()> windowClosed;  // the player closed the window
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};
PresentationHooks& Presentation();

class App {
public:
    explicit App(AppOptions options);
    ~App();

    /// Sets everything up and loads the first scene. Returns the exit code to stop with, or nothing to run.
    std::optional<int> Start();
    /// One frame; false when the program should end (then exitCode() says how).
    bool Frame();
    int exitCode() const { return exitCode_; }
    Engine& engine() { return *engine_; }

private:
    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<FrameClock> clock_;
    ScriptRunner* script_ = nullptr;
    int exitCode_ = 0;
    bool screenshotTaken_ = false;
};

/// The data directory when none is given: $XDG_DATA_HOME/lumeko, else $HOME/.local/share/lumeko, else the
/// account's home folder (from the user database)/.local/share/lumeko; relative values are ignored. Empty
/// when there is no such folder: the game then refuses to start rather than save anywhere else.
std::filesystem::path DefaultDataDir();

}  // namespace lumeko
