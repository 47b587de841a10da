// --watch: the level designer's loop. The content folder is looked at a few times a second; when a file in it
// changes (written, added, removed) the current scene is loaded again from the content as it is now, with
// the templates, animations, sounds and sprites it names read afresh. A reload that fails keeps the last good
// scene running and shows the error over the game until a later change loads cleanly; every attempt is
// logged ("watch: ...").
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"

namespace lumeko {

class ScriptRunner;

class ContentWatch final : public Subsystem {
public:
    /// The name of the object that shows a failed reload's error (a root of its own that survives loads).
    static constexpr const char* kErrorObject = "Content Error";

    /// Watches `dir` for the scene `scene` (the one the game started in, loaded or not); once the game moves
    /// to another scene, that one is reloaded.
    ContentWatch(Engine& engine, std::filesystem::path dir, std::string scene);
    /// Shows a load error (the start's, when the first scene could not be loaded).
    void ShowError(const std::string& text);

    void EndFrame() override;
    /// Until the next look at the folder.
    double IdleSeconds() const override;

    /// Looks for changes now; reloads when the folder has changed and then held still since the last look
    /// (a save in progress is not read half-written). True when it reloaded or tried to.
    bool Poll();
    /// Reload attempts so far, successful or not (what the script's `reloaded` waits for).
    std::int64_t attempts() const { return attempts_; }
    const std::optional<ContentError>& lastError() const { return lastError_; }

    /// The script command `reloaded [SECONDS]`: waits for the next reload attempt.
    static void AddScriptCommands(ScriptRunner& runner);

private:
    using Snapshot = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
    Snapshot Take() const;
    void Reload(const std::vector<std::filesystem::path>& changed);

    Engine& engine_;
    std::filesystem::path dir_;
    std::string scene_;
    Snapshot snapshot_;                // the folder as last reloaded
    std::optional<Snapshot> pending_;  // a change seen at the last look, not yet held still
    std::chrono::steady_clock::time_point nextPoll_;
    std::int64_t attempts_ = 0;
    std::optional<ContentError> lastError_;
};

}  // namespace lumeko
