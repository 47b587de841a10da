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
    /// The development set (demo and test scenes) to add to the content; empty: the shipping content alone.
    std::filesystem::path devContentDir;
    std::string scene = "Home";
    bool headless = false;
    bool fixedStep = false;  // fixed 1/60 s frames in a window too (a window run that repeats a headless one)
    std::string script;
    std::string screenshot;
    std::uint64_t seed = 1;
    int width = 540;
    int height = 960;
    long long frames = -1;      // headless: stop after this many frames (-1: when the script ends or the game quits)
    bool debugPhysics = false;  // draw the physics overlay from the start (F3 toggles it in a window)
    bool watch = false;         // reload the scene when a content file changes, keeping the last good one
    bool validate = false;      // check the content folder and stop: 0 when it is sound, 1 with a table of errors
    bool listTypes = false;     // print the component types content may name, with their fields, and stop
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
    /// Between two frames: waits until the next frame is due and, when the game will be idle for
    /// `idleSeconds` (more than a frame; infinity: until something happens), until input or posted work
    /// arrives or that time passes, never less than a frame's time. Returns the seconds it waited beyond
    /// one frame (0 without a window): what the engine skips before the next frame adds its own step.
    /// Unset: frames follow each other at once.
    std::function<double(double idleSeconds)> wait;
};
PresentationHooks& Presentation();

class App {
public:
    explicit App(AppOptions options);
    ~App();

    /// Sets everything up and loads the first scene. Returns the exit code to stop with, or nothing to run.
    std::optional<int> Start();
    /// One frame; false when the program should end (then exitCode() says how). A browser page calls it
    /// from its own loop; a desktop loop calls WaitForNextFrame between two.
    bool Frame();
    /// The desktop's wait between frames: the window's pacing, and while nothing is going on no frames at
    /// all until input, posted work or the next due time (the engine is told how long it waited). A run
    /// with a fixed step (headless, --fixed-step) never skips a frame.
    void WaitForNextFrame();
    int exitCode() const { return exitCode_; }
    Engine& engine() { return *engine_; }

private:
    int RunContentTool();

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
