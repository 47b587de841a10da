/*
 * Polls a content folder and reloads the current scene once a change in it has settled. EndFrame
 * limits how often Poll looks; Poll compares a fresh Take with the snapshot of the last reload
 * and, when two looks in a row agree on the same change, passes the changed paths to Reload.
 * Reload drops the cached assets before it loads the scene, then shows the error panel or hides
 * it. The script command does not take part in this; it only watches the attempt counter go up.
 */
#include "app/ContentWatch.h"

#include <algorithm>

#include "platform/anim/AnimationAssets.h"
#include "platform/audio/SoundAssets.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lumeko {

namespace {

// Often enough to feel immediate after a save, rarely enough to cost nothing on a large folder.
constexpr auto kPollInterval = std::chrono::milliseconds(200);
// Above the game's canvases and the notices: the designer must see it.
constexpr int kErrorOrder = 30000;

}  // namespace

// The members are initialised in the order the class declares them, and Take reads dir_, so dir_
// has to stay declared before snapshot_. With nextPoll_ set to the present, the first EndFrame
// already looks at the folder.
ContentWatch::ContentWatch(Engine& engine, std::filesystem::path dir, std::string scene)
    : engine_(engine),
      dir_(std::move(dir)),
      scene_(std::move(scene)),
      snapshot_(Take()),
      nextPoll_(std::chrono::steady_clock::now()) {
    Log::Info("watch: watching " + dir_.string() + " (" + std::to_string(snapshot_.size()) + " files)");
}

// Maps each regular file below dir_ to its write time and size; two such maps compare equal when
// nothing was written, added or removed. A folder that cannot be opened gives an empty map.
ContentWatch::Snapshot ContentWatch::Take() const {
    namespace fs = std::filesystem;
    Snapshot s;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The error_code overloads report a file that vanishes during the walk instead of
        // throwing. It is separate from ec, so trouble with one file does not end the loop.
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        auto time = it->last_write_time(fileError);
        auto size = it->file_size(fileError);
        if (!fileError) s[it->path()] = {time, size};
    }
    return s;
}

// Clamped at 0 when the look is already due. With 50 ms gone of the 200 ms interval it returns
// 0.15.
double ContentWatch::IdleSeconds() const {
    const auto left = nextPoll_ - std::chrono::steady_clock::now();
    return std::max(0.0, std::chrono::duration<double>(left).count());
}

void ContentWatch::EndFrame() {
    auto now = std::chrono::steady_clock::now();
    if (now < nextPoll_) return;
    // Counted from now and not from the missed time, so a long frame is followed by one look and
    // not by a burst of them.
    nextPoll_ = now + kPollInterval;
    Poll();
}

bool ContentWatch::Poll() {
    Snapshot now = Take();
    if (now == snapshot_) {
        // The folder is back to what was last loaded, for example after an undone save, so the
        // waiting change is dropped.
        pending_.reset();
        return false;
    }
    // An editor that empties a file before it writes it (or writes it in pieces) shows a half-saved folder
    // for a moment: reload only once the folder has held still from one look to the next.
    if (!pending_ || *pending_ != now) {
        // A first sighting, or a change that is still moving: remember it and let the next look
        // decide. A file seen changed at one look and unchanged 200 ms later is therefore reloaded
        // at the second.
        pending_ = std::move(now);
        return false;
    }
    pending_.reset();
    // The two maps differ here, so at least one path ends up in the list; Reload relies on that
    // when it takes the first one.
    std::vector<std::filesystem::path> changed;
    for (const auto& [path, stamp] : now)
        if (auto it = snapshot_.find(path); it == snapshot_.end() || it->second != stamp) changed.push_back(path);
    // Removed files exist only in the old snapshot, so the loop over the new one cannot find them.
    for (const auto& [path, stamp] : snapshot_)
        if (!now.count(path)) changed.push_back(path);
    // Stored before the reload and whatever its result: a scene that fails to load is not tried
    // again every 200 ms, only after the next change.
    snapshot_ = std::move(now);
    Reload(changed);
    return true;
}

void ContentWatch::Reload(const std::vector<std::filesystem::path>& changed) {
    // Counted before the load, so failed attempts also release a waiting `reloaded` command.
    ++attempts_;
    // Assets are read once and shared; what changed must be read again. Players keep what they hold.
    AnimationAssets::ClearCache();
    SoundAssets::ClearCache();
    // Called for every changed path, whatever its type, removed files included.
    for (const auto& file : changed) Sprite::Forget(file);
    std::string what = engine_.content().Display(changed.front());
    if (changed.size() > 1) what += " and " + std::to_string(changed.size() - 1) + " more";
    // With no active scene, as when the first one failed to load, the name from the start or the
    // last reload is kept and tried again.
    if (!engine_.activeSceneName().empty()) scene_ = engine_.activeSceneName();
    lastError_ = engine_.ReloadScene(scene_);
    if (lastError_) {
        Log::Error("watch: " + what + " changed; the scene \"" + scene_ +
                   "\" stays as it was: " + lastError_->ToString());
        ShowError(lastError_->ToString());
    } else {
        Log::Info("watch: " + what + " changed; reloaded the scene \"" + scene_ + "\"");
        if (GameObject* shown = engine_.FindPath(kErrorObject)) shown->SetActive(false);
    }
}

// Builds the panel on first use and afterwards only replaces its message. The names "Panel" and
// "Message" must match the path looked up at the end.
void ContentWatch::ShowError(const std::string& text) {
    GameObject* root = engine_.FindPath(kErrorObject);
    if (!root) {
        root = &GameObject::Create(kErrorObject);
        // The error has to outlast later scene loads, since it is shown while the scene below may
        // still change.
        GameObject::DontDestroyOnLoad(*root);
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>().sortingOrder = kErrorOrder;
        GameObject& panel = GameObject::Create("Panel", root);
        auto& rect = panel.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({-16, 170});
        rect.SetAnchoredPosition({0, -8});
        panel.AddComponent<Image>().SetColor(Color{0.55f, 0.05f, 0.08f, 0.92f});
        // Places a line of text `top` units below the panel's upper edge. The title takes 10 to 40
        // and the message 44 to 160, which fits the panel's height of 170.
        auto line = [&panel](const char* name, float top, float height, int size, FontStyle style) -> Text& {
            GameObject& o = GameObject::Create(name, &panel);
            auto& r = o.AddComponent<RectTransform>();
            r.SetAnchorMin({0, 1});
            r.SetAnchorMax({1, 1});
            r.SetPivot({0.5f, 1});
            r.SetSizeDelta({-24, height});
            r.SetAnchoredPosition({0, -top});
            auto& t = o.AddComponent<Text>();
            t.fontSize = size;
            t.fontStyle = style;
            t.SetColor(Color{1, 1, 1, 1});
            t.raycastTarget = false;
            return t;
        };
        line("Title", 10, 30, 20, FontStyle::Bold).text = "Content error: the last good scene stays";
        line("Message", 44, 116, 17, FontStyle::Normal);
    }
    // Undoes the hiding done by an earlier clean reload.
    root->SetActive(true);
    if (GameObject* message = root->FindChild("Panel/Message"))
        if (auto* t = message->GetComponent<Text>()) t->text = text;
}

void ContentWatch::AddScriptCommands(ScriptRunner& runner) {
    using Step = ScriptRunner::Step;
    // Kept in the line's state between tries: the attempt count when the command began, and when
    // to give up.
    struct Waiting {
        std::int64_t attempts = 0;
        std::chrono::steady_clock::time_point deadline;
    };
    runner.AddCommand("reloaded", {0, 1, [](const ScriptLine& l) { return ScriptRunner::CheckTimeout(l, 0); },
                                   [](const ScriptLine& l, ScriptRunner::LineState& s, ScriptRunner& r) -> Step {
                                       auto* watch = r.engine().GetSubsystem<ContentWatch>();
                                       if (!watch) return Step::Failed("reloaded: the game runs without --watch");
                                       // Only the first try records the count. If it was 3, the
                                       // command succeeds once it reads 4; reloads from before the
                                       // command do not count.
                                       if (!s.data.has_value())
                                           s.data = Waiting{watch->attempts(), ScriptRunner::TimeoutDeadline(l, 0, 10)};
                                       auto& w = *std::any_cast<Waiting>(&s.data);
                                       // Tested before the deadline, so a reload seen on a late
                                       // try still passes.
                                       if (watch->attempts() > w.attempts) return Step::Ok();
                                       if (std::chrono::steady_clock::now() > w.deadline)
                                           return Step::Failed("reloaded: no content change was seen in time");
                                       return Step::Again();
                                   }});
}

}  // namespace lumeko
