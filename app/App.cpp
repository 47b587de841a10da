/*
 * Turns the command line into options, builds the engine with its subsystems and runs the game one
 * frame at a time. ParseCommandLine settles the folders and the screen size before an App exists.
 * Start then opens the log, the build settings and the store, in that order, creates the engine
 * and loads the first scene, while the two content tools branch off before the data directory is
 * created. After that the caller alternates Frame and WaitForNextFrame until Frame answers false.
 * Pictures, window events and pacing go through the one shared PresentationHooks object, where an
 * empty hook means that step is skipped or reported.
 */
#include "app/App.h"

#include <CLI/CLI.hpp>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/ContentCheck.h"
#include "app/ContentWatch.h"
#include "app/GameTypes.h"
#include "app/presentation/Presentation.h"
#include "level/LevelScriptCommands.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/application/Application.h"
#include "platform/application/ShareNotice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/config/BuildSettings.h"
#include "platform/config/ProgramFolders.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/services/OverlayWidgets.h"
#include "platform/store/SettingsStore.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"
#include "services/AchievementController.h"
#include "services/LocalGameServices.h"
#include "services/ServiceAlerts.h"
#include "services/ServicesScriptCommands.h"
#include "ui/AlertDialog.h"

namespace lumeko {

namespace {
constexpr const char* kCannotSaveMessage =
    "Your progress cannot be saved right now. What you have saved before is safe, and the game keeps trying.";
}  // namespace

// Each source counts only if it yields an absolute path: XDG_DATA_HOME=/d gives /d/lumeko, while
// HOME=games is passed over and the user database is asked instead.
std::filesystem::path DefaultDataDir() {
    // A relative path in these variables is invalid and ignored, as the XDG rules say: it would make the
    // saves depend on where the game was started.
    const auto absolute = [](const char* name) -> std::filesystem::path {
        const char* value = std::getenv(name);
        // An unset variable, an empty one and a relative value such as "saves" all end here with
        // an empty path, which the code below reads as no value.
        if (!value || *value != '/') return {};
        return value;
    };
    if (auto xdg = absolute("XDG_DATA_HOME"); !xdg.empty()) return xdg / "lumeko";
    std::filesystem::path home = absolute("HOME");
    if (home.empty()) {
        // Started without an environment (a service manager, a bare exec): the account's home folder is
        // where this player's saves went before.
        std::vector<char> buffer(16384);
        // getpwuid_r stores the strings in buffer and lets entry point into it, so buffer must
        // stay alive until pw_dir has been copied into home.
        passwd entry{}, *found = nullptr;
        // The call returns 0 with found left null when the user has no entry, so both are tested.
        // A home of "/" counts as none, or the saves would go to /.local at the root of the disk.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/' && std::string_view(found->pw_dir) != "/")
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return home / ".local" / "share" / "lumeko";
}

// Options are bound to variables first, then parsed, then checked by hand for what the parser
// cannot judge. Each failed check prints its reason, sets exitCode to 2 and returns nothing; on
// success exitCode is left untouched.
std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
    AppOptions o;
    CLI::App cli{"Lumeko: a physics puzzle game", "lumeko"};
    std::string dataDir, size = "540x960";
    // Both folders are found before the options are added because capture_default_str reads the
    // variable at that moment; found later, they would be missing from the help text.
    std::string contentDir = FindProgramFolder("content", LUMEKO_CONTENT_FROM_BUILD).string();
    std::string configDir = FindProgramFolder("config", LUMEKO_CONFIG_FROM_BUILD).string();
    cli.add_option("--data-dir", dataDir, "Where saved progress and the log live (default: the XDG data home)");
    cli.add_option("--scene", o.scene, "The scene to start in")->capture_default_str();
    cli.add_flag("--headless", o.headless, "No window, no audio device, fixed 1/60 s frames, deterministic");
    // ExistingFile makes a missing script a parse error, so it stops the program here with code 2
    // and no engine is built.
    cli.add_option("--script", o.script, "An automation script to run")->check(CLI::ExistingFile);
    cli.add_option("--screenshot", o.screenshot,
                   "Write a PNG of the screen after the script ends or, with no script, after one second");
    cli.add_option("--seed", o.seed, "Seed of the random source")->capture_default_str();
    cli.add_option("--size", size, "Screen size in pixels, WxH")->capture_default_str();
    cli.add_option("--frames", o.frames, "Headless: stop after this many frames");
    cli.add_flag("--fixed-step", o.fixedStep, "Fixed 1/60 s frames in a window too, as headless runs have");
    cli.add_option("--content", contentDir, "The content folder")->capture_default_str();
    cli.add_option("--config", configDir, "The folder of settings.json")->capture_default_str();
    bool devContent = false;
    cli.add_flag("--dev-content", devContent,
                 "Add the development scenes (the engine demo, the item gallery, test scenes) to the content");
    cli.add_flag("--debug-physics", o.debugPhysics,
                 "Draw colliders, triggers, body centres and velocities, a world-unit grid and the phone safe area "
                 "over the game, screenshots included (F3 toggles it in a window)");
    cli.add_flag("--watch", o.watch,
                 "Reload the current scene when a file of the content changes; on an error keep the last good "
                 "scene and show the error");
    cli.add_flag("--validate", o.validate,
                 "Load every scene, template, animation, sound and sprite of the content folder, print every error "
                 "and stop (exit code 1 on any)");
    cli.add_flag("--list-types", o.listTypes,
                 "Print every component type content may name, with its fields, their kinds and defaults, and stop");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well, and exit() prints the help or the error and returns its
        // own code. Zero stays zero; its various other codes all become 2.
        exitCode = cli.exit(e) == 0 ? 0 : 2;
        return std::nullopt;
    }
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion is there to catch trailing text: "540x960" fills three values and
    // passes, "540x960p" fills four and fails, "540" fills one and fails. The range is tested only
    // once all three are known to be set.
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
        w > 8192 || h > 8192) {
        std::cerr << "lumeko: --size takes WIDTHxHEIGHT between 16 and 8192, e.g. 540x960 (got \"" << size << "\")\n";
        exitCode = 2;
        return std::nullopt;
    }
    o.width = w;
    o.height = h;
    // An empty name is a mistake (an unset variable in a script), never a request for the player's own saves.
    if (cli.count("--data-dir") && dataDir.empty()) {
        std::cerr << "lumeko: --data-dir names no folder (an empty name); leave it out to use the default\n";
        exitCode = 2;
        return std::nullopt;
    }
    o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (o.dataDir.empty()) {
        std::cerr << "lumeko: no folder for saved progress: XDG_DATA_HOME and HOME name no absolute folder and the "
                     "account has no home folder; pass --data-dir\n";
        exitCode = 2;
        return std::nullopt;
    }
    o.contentDir = contentDir;
    o.configDir = configDir;
    if (devContent) {
        // Looked up only on request, so devContentDir otherwise stays empty. The manifest stands
        // for the whole folder: without it the option is treated as a bad argument, with the
        // absolute path in the message.
        o.devContentDir = FindProgramFolder("devcontent", LUMEKO_DEVCONTENT_FROM_BUILD);
        if (!std::filesystem::is_regular_file(o.devContentDir / "manifest.json")) {
            std::cerr << "lumeko: --dev-content: this program has no development content beside it (looked for "
                      << std::filesystem::absolute(o.devContentDir).string() << "/manifest.json)\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    return o;
}

// One object for the whole process, built on the first call and handed out by reference. Hooks
// filled in before Start are kept, since Start installs the SDL ones only while install is empty.
PresentationHooks& Presentation() {
    static PresentationHooks hooks;
    return hooks;
}

// Only keeps the options. engine() dereferences a pointer that stays null until Start has created
// the engine.
App::App(AppOptions options) : options_(std::move(options)) {}

// The order matters: the engine goes first, while the main store and the log file are still in
// place for anything that saves or logs as it is torn down. The log file is let go last for the
// same reason.
App::~App() {
    engine_.reset();
    SettingsStore::SetMain(nullptr);
    Log::SetFile({});
}

// The types must be registered before they are listed or content is read against them. Listing
// needs no content folder, so it returns before an engine is made.
int App::RunContentTool() {
    RegisterAllTypes();
    if (options_.listTypes) {
        std::cout << ListTypes();
        return 0;
    }
    engine_ = std::make_unique<Engine>(Engine::Options{options_.contentDir, options_.seed, options_.devContentDir});
    std::vector<ContentError> errors, notes;
    // A content error from the engine's construction means there is no usable content to walk
    // through, so it becomes the single entry of the report.
    if (engine_->contentError())
        errors.push_back(*engine_->contentError());
    else
        errors = ValidateContent(*engine_, &notes);
    // Notes are printed first and have no say in the exit code, which depends on the errors alone.
    if (!notes.empty())
        std::cout << "To look at (" << notes.size() << (notes.size() == 1 ? " note" : " notes")
                  << "; the content stays usable):\n"
                  << FormatContentErrors(notes);
    if (errors.empty()) {
        const Content& c = engine_->content();
        std::cout << options_.contentDir.string()
                  << (options_.devContentDir.empty() ? "" : " and " + options_.devContentDir.string()) << ": "
                  << c.SceneNames().size() << " scenes, " << c.Names("resources").size() << " templates, "
                  << c.Names("anims").size() << " animations, " << c.Names("sounds").size() << " sounds, "
                  << c.Names("sprites").size() << " sprites: no errors\n";
        return 0;
    }
    // The table goes to standard output and the count to standard error, so the table can be sent
    // to a file while the summary still shows.
    std::cout << FormatContentErrors(errors);
    std::cerr << "lumeko: " << errors.size() << (errors.size() == 1 ? " error" : " errors") << " in "
              << options_.contentDir.string() << "\n";
    return 1;
}

// Each failing step prints its reason and returns at once. A bad script or an unknown scene name
// gives 2, like a bad argument; the other failures give 1.
std::optional<int> App::Start() {
    if (options_.validate || options_.listTypes) return RunContentTool();
    std::error_code ec;
    // An existing directory is not an error here, and the error_code form reports failure without
    // throwing. It has to come before the log, whose file lies in this directory.
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        std::cerr << "lumeko: cannot create the data directory " << options_.dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    Log::SetFile(options_.dataDir / "lumeko.log");

    auto settings = BuildSettings::Load(options_.configDir / "settings.json");
    if (!settings) {
        std::cerr << "lumeko: " << settings.error << "\n";
        return 1;
    }
    // Without a pass phrase every secure entry would read as "" and the next write would replace the
    // player's progress with it: refuse to run rather than lose it.
    if (settings.settings->Get("securePrefsPass").value_or("").empty()) {
        std::cerr << "lumeko: the build setting \"securePrefsPass\" is missing or empty in "
                  << (options_.configDir / "settings.json").string()
                  << " (or LUMEKO_SETTING_securePrefsPass): saved progress cannot be read without it\n";
        return 1;
    }
    // Published only after the pass phrase check, and before the store is opened, so the checked
    // settings are in place by the time the store exists.
    BuildSettings::SetMain(std::move(settings.settings));
    SettingsStore::SetMain(SettingsStore::Open(options_.dataDir));

    RegisterAllTypes();
    // The services sit below the menus, so they reach the game's alert through this hook.
    SetServiceAlertPresenter([](const std::string& message) { ShowAlert(message); });
    ProvideGameAlerts();
    engine_ = std::make_unique<Engine>(Engine::Options{options_.contentDir, options_.seed, options_.devContentDir});
    if (engine_->contentError()) {
        std::cerr << "lumeko: bad content: " << engine_->contentError()->ToString() << "\n";
        return 1;
    }
    // Installed before the first frame: a subsystem added from inside another's step would be too late.
    AnimationSystem::Of(*engine_);
    InstallPhysics(*engine_);
    AudioSystem::Install(*engine_, options_.headless);
    Application::Configure(options_.headless);
    ShareNotice::Install();
    // The outside services' local stand-ins, from the data directory; drawn over the game by the UI.
    auto services = InstallLocalGameServices(*engine_, options_.dataDir, !options_.headless);
    services->overlays->SetView(std::make_unique<OverlayWidgets>(services->overlays));
    // Handing over a function leaves it to AchievementController when the Instance() calls run.
    // The struct carries the addresses of the controllers' own events, not copies, so a handler
    // added through it hears the real ones.
    AchievementController::SetCounterEvents([] {
        AchievementController::CounterEvents e;
        e.tryNumbersIsChanged = &PlayController::Instance().tryNumbersIsChanged;
        e.tryInLevelIsChanged = &PlayController::Instance().tryInLevelIsChanged;
        e.CumulativeNumberOfGemsIsChanged = &GemController::Instance().CumulativeNumberOfGemsIsChanged;
        e.allChapterStarsIsGotten = &LevelChapterController::Instance().allChapterStarsIsGotten;
        e.starsChanged = &LevelChapterController::Instance().starsChanged;
        return e;
    });
    // WaitForNextFrame tests the same two options; the conditions must stay alike, or a fixed-step
    // run would skip idle time and stop being repeatable.
    if (options_.headless || options_.fixedStep)
        clock_ = std::make_unique<FixedClock>(1.0 / 60.0);
    else
        clock_ = std::make_unique<RealClock>();

    // InstallSdlPresentation only fills in the hooks and may leave install empty; calling install
    // is the separate step that can fail with a message.
    if (!Presentation().install) InstallSdlPresentation(Presentation());
    if (Presentation().install) {
        std::string error;
        if (!Presentation().install(*engine_, options_, error)) {
            std::cerr << "lumeko: " << error << "\n";
            return 1;
        }
    } else if (!options_.headless) {
        Log::Info("no presentation layer in this build: running without a window");
    }

    // All commands are added before the file is parsed, and the runner joins the engine only if
    // the parse succeeds, so a bad script ends the run before its first frame.
    if (!options_.script.empty()) {
        auto runner = std::make_unique<ScriptRunner>(*engine_);
        if (Presentation().addScriptCommands) Presentation().addScriptCommands(*runner);
        AddGameServicesScriptCommands(*runner);
        AddLevelScriptCommands(*runner);
        ContentWatch::AddScriptCommands(*runner);
        if (auto err = runner->ParseFile(options_.script)) {
            std::cerr << "lumeko: bad script: " << *err << "\n";
            return 2;
        }
        // The engine owns the runner from here on. script_ is a plain pointer into it, valid as
        // long as engine_ lives.
        script_ = &engine_->AddSubsystem(std::move(runner));
    }

    // An unknown name stops the run even with --watch, unlike a scene that exists but fails to
    // load. The message lists the names that would have worked.
    if (!engine_->content().HasScene(options_.scene)) {
        std::string names;
        for (const auto& n : engine_->content().SceneNames()) names += (names.empty() ? "" : ", ") + ("\"" + n + "\"");
        std::cerr << "lumeko: the build has no scene named \"" << options_.scene << "\" (it has " << names << ")\n";
        return 2;
    }
    // The error is held until it is known whether anyone is watching: with --watch it is shown and
    // the game goes on, without it the run stops with 1.
    auto err = engine_->LoadSceneNow(options_.scene);
    if (options_.watch) {
        // A designer who starts on a broken scene fixes it with the game running: the error shows until then.
        auto& watch =
            engine_->AddSubsystem(std::make_unique<ContentWatch>(*engine_, options_.contentDir, options_.scene));
        if (err) {
            std::cerr << "lumeko: cannot load scene \"" << options_.scene << "\": " << err->ToString()
                      << " (watching the content for a fix)\n";
            watch.ShowError(err->ToString());
        }
    } else if (err) {
        std::cerr << "lumeko: cannot load scene \"" << options_.scene << "\": " << err->ToString() << "\n";
        return 1;
    }
    // Once a run, when the store cannot be written at start or a save fails later: the store's log line
    // has the reason, the player needs to know only that what they do now may not be kept.
    SettingsStore::Main().OnCannotSave([](const std::string&) { ShowAlert(kCannotSaveMessage); });
    return std::nullopt;
}

void App::WaitForNextFrame() {
    if (!Presentation().wait) return;
    const bool fixed = options_.headless || options_.fixedStep;
    // A fixed-step run reports no idle time, so the hook waits for the frame's pacing alone.
    const double waited = Presentation().wait(fixed ? 0.0 : engine_->IdleSeconds());
    if (waited <= 0) return;
    // Both calls are needed after an idle wait. With 5 seconds waited, the engine is moved on by 5
    // and the clock restarts from now; without the restart the next step would count those seconds
    // a second time.
    engine_->SkipIdleTime(waited);
    clock_->Restart();
}

// Reasons to stop are gathered in done instead of returning early, because a screenshot still owed
// has to be taken before the last frame's answer. The exit code is settled in the same pass: the
// engine's first, then the script's over it.
bool App::Frame() {
    engine_->Frame(clock_->NextFrame());
    bool done = engine_->quitRequested();
    exitCode_ = engine_->exitCode();
    if (Presentation().windowClosed && Presentation().windowClosed()) done = true;
    if (script_ && script_->status() != ScriptRunner::Status::Running) {
        done = true;
        exitCode_ = script_->exitCode();
        if (script_->status() == ScriptRunner::Status::Failed) std::cerr << "lumeko: " << script_->failure() << "\n";
    }
    // A run that ends before its picture was due (--frames under a second, a quit) takes it as it ends: a
    // screenshot asked for is never silently left out.
    if (options_.headless && options_.frames >= 0 && engine_->frameCount() >= options_.frames) done = true;
    if (!options_.screenshot.empty() && !screenshotTaken_) {
        // Sixty steps of 1/60 may add up to a hair under 1.0; the small allowance makes the
        // picture due on that frame and not one later. With a script the picture waits until the
        // run is done.
        bool due = done || (!script_ && engine_->unscaledTime() + 1e-9 >= 1.0);
        if (due) {
            // Set before the attempt, so a screenshot that fails is reported once and not tried
            // again.
            screenshotTaken_ = true;
            std::string error;
            if (!Presentation().screenshot) {
                std::cerr << "lumeko: this build cannot take screenshots\n";
                // A failed picture turns a successful run into 1 but leaves a code that already
                // says why the run failed.
                exitCode_ = exitCode_ ? exitCode_ : 1;
            } else if (!Presentation().screenshot(options_.screenshot, error)) {
                std::cerr << "lumeko: screenshot: " << error << "\n";
                exitCode_ = exitCode_ ? exitCode_ : 1;
            }
            // Without a script the picture is what the run was for, so it ends here. With one,
            // done was already true.
            if (!script_) done = true;
        }
    }
    return !done;
}

}  // namespace lumeko
