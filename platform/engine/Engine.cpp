#include "platform/engine/Engine.h"

#include <algorithm>

#include <chrono>

#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneBuilder.h"

namespace lumeko {

namespace {
Engine* current = nullptr;

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(Options options) : options_(std::move(options)), random_(options_.seed) {
    previous_ = current;
    current = this;
    startWall_ = WallSeconds();
    if (!options_.contentDir.empty()) {
        content_ = Content::Load(options_.contentDir, contentError_);
        if (!contentError_ && !options_.devContentDir.empty())
            content_.AddSet(options_.devContentDir, "devcontent", contentError_);
        if (contentError_) Log::Error(contentError_->ToString());
    }
}

Engine::~Engine() {
    tearingDown_ = true;
    // Every object gets its OnDisable and OnDestroy, roots in order, while the subsystems still exist. A hook
    // may make new roots: those go too.
    while (!roots_.empty()) {
        std::vector<GameObject*> all;
        for (auto& r : roots_) all.push_back(r.get());
        DestroyRoots(all);
    }
    for (auto& [path, t] : templates_) t.reset();
    templates_.clear();
    answers_.clear();
    subsystems_.clear();
    current = previous_;
}

Engine& Engine::Current() {
    LUMEKO_ASSERT(current, "no engine", "create a lumeko::Engine before touching scene objects");
    return *current;
}

Engine* Engine::TryCurrent() { return current; }

double Engine::realtimeSinceStartup() const { return WallSeconds() - startWall_; }

void Engine::Frame(double deltaSeconds) {
    // By index: a subsystem may be installed on first use (physics) by a hook that another one runs.
    auto each = [this](auto&& step) {
        for (size_t i = 0; i < subsystems_.size(); ++i) step(*subsystems_[i].system);
    };
    ++frameCount_;
    each([](Subsystem& s) { s.BeginFrame(); });
    unscaledDeltaTime_ = static_cast<float>(deltaSeconds);
    unscaledTime_ += deltaSeconds;
    // Stopped, the frame has no game time at all: nothing can fall due and no fixed step accumulates.
    const double gameSeconds = timeStopped() ? 0.0 : deltaSeconds;
    deltaTime_ = static_cast<float>(gameSeconds);
    time_ += gameSeconds;

    each([](Subsystem& s) { s.Input(); });
    DrainPosted();
    RunStarts();
    each([](Subsystem& s) { s.UiEvents(); });

    fixedAccumulator_ += gameSeconds;
    // A little slack, so that three 1/60 s frames give the same steps however the sum rounds.
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        inFixedStep_ = true;
        ForEachLive(Component::kNoFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        each([this](Subsystem& s) { s.FixedStep(fixedDeltaTime_); });
        inFixedStep_ = false;
    }

    ForEachLive(Component::kNoUpdate, [](Component& c) { c.Update(); });
    RunDueCalls();
    each([this](Subsystem& s) { s.Animate(deltaTime_); });
    ForEachLive(Component::kNoLateUpdate, [](Component& c) { c.LateUpdate(); });
    each([](Subsystem& s) { s.Render(); });
    EndOfFrame();
    each([](Subsystem& s) { s.EndFrame(); });
}

void Engine::SetTimeStopped(const std::string& holder, bool stopped) {
    auto it = std::find(timeStoppers_.begin(), timeStoppers_.end(), holder);
    if (stopped && it == timeStoppers_.end()) timeStoppers_.push_back(holder);
    if (!stopped && it != timeStoppers_.end()) timeStoppers_.erase(it);
}

template <class F>
void Engine::ForEachLive(std::uint8_t empty, F&& hook) {
    RefreshLive();
    // Components added during the walk wait for their Start next frame; removed ones leave a hole.
    const size_t n = updateList_.size();
    for (size_t i : live_) {
        if (i >= n || i >= updateList_.size()) break;
        Component* c = updateList_[i];
        if (c && c->started_ && c->enableSent_ && !c->destroying_ && !(c->emptyHooks_ & empty)) hook(*c);
    }
}

void Engine::RefreshLive() {
    // Only the started, enabled components with a hook that may do something, in creation order; the list
    // is made again when one may have joined (a Start, an OnEnable) or left (a hook found empty, a compaction).
    if (!liveDirty_) return;
    liveDirty_ = false;
    live_.clear();
    for (size_t i = 0; i < updateList_.size(); ++i) {
        const Component* c = updateList_[i];
        if (c && c->started_ && c->enableSent_ && !c->destroying_ && (c->emptyHooks_ & kAllHooks) != kAllHooks)
            live_.push_back(i);
    }
}

void Engine::NoteEnabled() { startsDue_ = liveDirty_ = true; }

void Engine::NoteEmptyHook() { liveDirty_ = true; }

void Engine::RunStarts() {
    // Only when a component may have become due for its Start: one was added or enabled since the last pass.
    if (!startsDue_) return;
    startsDue_ = false;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c && !c->started_ && c->enableSent_ && !c->destroying_) {
            c->started_ = true;
            liveDirty_ = true;
            c->Start();
        }
    }
}

void Engine::Post(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    if (wake_) wake_();
}

double Engine::IdleSeconds() {
    if (startsDue_ || sceneRequest_ || asyncSceneRequest_ || quitRequested_) return 0;
    {
        std::lock_guard lock(postedMutex_);
        if (!posted_.empty()) return 0;
    }
    double idle = Subsystem::kIdleForever;
    for (const auto& e : subsystems_) {
        idle = std::min(idle, e.system->IdleSeconds());
        if (idle <= 0) return 0;
    }
    // The same list the frame walks, so that a component whose hooks were all found empty never counts.
    RefreshLive();
    for (size_t i : live_) {
        const Component* c = i < updateList_.size() ? updateList_[i] : nullptr;
        if (c && c->started_ && c->enableSent_ && !c->destroying_ && !c->Resting()) return 0;
    }
    // Game time is what delayed work waits by; it does not move while stopped.
    if (!timeStopped()) {
        for (const auto& c : calls_)
            if (!c.cancelled && !c.owner.expired()) idle = std::min(idle, c.due - time_);
        for (const auto& d : destroys_)
            if (!d.target.expired()) idle = std::min(idle, d.due - time_);
    }
    return std::max(0.0, idle);
}

void Engine::SkipIdleTime(double seconds) {
    if (seconds <= 0) return;
    unscaledTime_ += seconds;
    if (!timeStopped()) time_ += seconds;
}

void Engine::DrainPosted() {
    // Copied out under the lock and run outside it, so a callback may post again (it runs next frame). Most
    // frames have none: no queue is made for them.
    std::unique_lock lock(postedMutex_);
    if (posted_.empty()) return;
    std::deque<std::function<void()>> batch;
    batch.swap(posted_);
    lock.unlock();
    for (auto& work : batch) work();
}

void Engine::AdoptRoot(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    root->transform().Touch();
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Engine::ReleaseRoot(GameObject& root) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == &root) {
            auto out = std::move(*it);
            roots_.erase(it);
            return out;
        }
    }
    return nullptr;
}

void Engine::EnterWorld(GameObject& object) {
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.inWorld_ = true;
        for (auto& c : g.components_) RegisterComponent(*c);
        for (auto& child : g.children_) mark(*child);
    };
    mark(object);
    object.UpdateActiveInHierarchy(object.parent_ ? object.parent_->activeInHierarchy_ : true);
    Activate(object);
}

void Engine::RegisterComponent(Component& c) {
    c.updateSlot_ = updateList_.size();
    updateList_.push_back(&c);
    startsDue_ = true;
}

void Engine::ForgetComponent(Component& c) {
    if (c.updateSlot_ < updateList_.size() && updateList_[c.updateSlot_] == &c) {
        updateList_[c.updateSlot_] = nullptr;
        updateListHasHoles_ = true;
    }
    c.updateSlot_ = static_cast<size_t>(-1);
}

void Engine::Activate(GameObject& object) {
    if (!object.activeInHierarchy_ || object.dying_) return;
    // Indexes, not iterators: a hook may add components or children.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroying_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enableSent_ && object.activeInHierarchy_ && !c->destroying_) {
            c->enableSent_ = true;
            NoteEnabled();
            c->OnEnable();
        }
        if (!object.activeInHierarchy_) return;  // a hook switched the object off
    }
    for (size_t i = 0; i < object.children_.size(); ++i) Activate(*object.children_[i]);
}

void Engine::Deactivate(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->enableSent_) {
            c->enableSent_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < object.children_.size(); ++i) Deactivate(*object.children_[i]);
}

void Engine::RequestDestroy(Object& object, float delay) {
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        if (!g->inWorld_) {
            Log::Error("Destroy: \"" + g->name() + "\" is a template or not in the world; ignored");
            return;
        }
        if (delay <= 0) {
            g->destroyRequested_ = true;
            // From now on its siblings are counted without it.
            if (g->parent_) g->parent_->transform_.NoteWatchedChange();
        }
    }
    destroys_.push_back({time_ + std::max(0.f, delay), object.LifeToken()});
}

void Engine::EndOfFrame() {
    // Destroy hooks may destroy more; those go in the same frame.
    for (int round = 0; round < 64 && !destroys_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        auto split = std::stable_partition(destroys_.begin(), destroys_.end(),
                                           [this](const PendingDestroy& d) { return d.due > time_ + 1e-9; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(destroys_.end()));
        destroys_.erase(split, destroys_.end());
        if (due.empty()) break;
        for (auto& d : due) {
            auto life = d.target.lock();
            if (life && life->target) DestroyNow(*life->target);
        }
    }
    CompactUpdateList();
    std::erase_if(calls_, [](const PendingCall& c) { return c.cancelled || c.owner.expired(); });

    if (sceneRequest_) {
        std::string name = std::move(*sceneRequest_);
        sceneRequest_.reset();
        LoadSceneNow(name);
    } else if (asyncSceneRequest_ && asyncFramesLeft_-- <= 0) {
        std::string name = std::move(*asyncSceneRequest_);
        asyncSceneRequest_.reset();
        LoadSceneNow(name);
    }
}

void Engine::CompactUpdateList() {
    if (!updateListHasHoles_) return;
    size_t out = 0;
    for (Component* c : updateList_) {
        if (!c) continue;
        c->updateSlot_ = out;
        updateList_[out++] = c;
    }
    updateList_.resize(out);
    updateListHasHoles_ = false;
    liveDirty_ = true;
}

void Engine::DestroyNow(Object& object) {
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        DestroyTree(*g);
        return;
    }
    auto* c = dynamic_cast<Component*>(&object);
    if (!c || c->destroying_) return;
    RetireComponent(*c);
    GameObject& owner = *c->owner_;
    auto& list = owner.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
    owner.transform_.NoteWatchedChange();
}

void Engine::RetireComponent(Component& c) {
    c.destroying_ = true;
    if (c.enableSent_) {
        c.enableSent_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    ForgetComponent(c);
}

void Engine::SendDestroyHooks(GameObject& g) {
    g.dying_ = true;
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (!c->destroying_) RetireComponent(*c);
    }
    for (size_t i = 0; i < g.children_.size(); ++i) SendDestroyHooks(*g.children_[i]);
}

void Engine::DestroyTree(GameObject& g) {
    if (g.dying_) return;
    SendDestroyHooks(g);
    if (!g.parent_ && destroyingRoots_) return;  // DestroyRoots frees it with the others
    std::unique_ptr<GameObject> owned = g.parent_ ? g.parent_->TakeChild(g) : ReleaseRoot(g);
    // `owned` frees the tree here; weak references to it read as unset from now on.
}

void Engine::DestroyRoots(const std::vector<GameObject*>& roots) {
    // Hooks first, in order, then the list compacted once: removing roots one at a time from the front of
    // the list would shift the rest each time, quadratic in a scene of many roots.
    // A hook may destroy a root further down the list: while this runs, that only sends its hooks, so that
    // every pointer in `roots` stays valid until the list is compacted.
    const bool nested = destroyingRoots_;
    destroyingRoots_ = true;
    for (GameObject* g : roots)
        if (!g->dying_) SendDestroyHooks(*g);
    destroyingRoots_ = nested;
    if (nested) return;  // the outer call compacts: it still holds pointers into the list
    std::vector<std::unique_ptr<GameObject>> kept, dead;
    kept.reserve(roots_.size());
    for (auto& r : roots_) (r->dying_ ? dead : kept).push_back(std::move(r));
    roots_ = std::move(kept);
    // `dead` frees the trees here, in order; weak references to them read as unset from now on.
}

void Engine::ScheduleCall(const Component& owner, std::string name, std::function<void()> call, float seconds) {
    calls_.push_back(
        {time_ + std::max(0.f, seconds), callSeq_++, owner.LifeToken(), &owner, std::move(name), std::move(call)});
}

void Engine::CancelCalls(const Component& owner, std::string_view name, bool allNames) {
    for (auto& c : calls_)
        if (c.ownerPtr == &owner && !c.owner.expired() && (allNames || c.name == name)) c.cancelled = true;
}

bool Engine::HasCalls(const Component& owner, std::string_view name, bool allNames) const {
    for (const auto& c : calls_)
        if (!c.cancelled && c.ownerPtr == &owner && !c.owner.expired() && (allNames || c.name == name)) return true;
    return false;
}

bool Engine::HasPendingWork() const {
    for (const auto& c : calls_)
        if (!c.cancelled && !c.owner.expired()) return true;
    for (const auto& d : destroys_)
        if (!d.target.expired()) return true;
    return false;
}

void Engine::RunDueCalls() {
    // Only calls due now and made before this step run; a call made by a call waits for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= time_ + 1e-9) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
    });
    std::vector<std::uint64_t> seqs;
    for (size_t i : due) seqs.push_back(calls_[i].seq);
    for (std::uint64_t seq : seqs) {
        // Look the call up again: earlier calls may have added to the list or cancelled this one.
        auto it = std::find_if(calls_.begin(), calls_.end(), [seq](const PendingCall& c) { return c.seq == seq; });
        if (it == calls_.end() || it->cancelled) continue;
        auto life = it->owner.lock();
        it->cancelled = true;  // one shot
        if (!life || !life->target) continue;
        auto call = std::move(it->call);
        call();
    }
    std::erase_if(calls_, [](const PendingCall& c) { return c.cancelled || c.owner.expired(); });
}

std::optional<ContentError> Engine::LoadSceneNow(const std::string& name) {
    auto file = content_.ScenePath(name);
    if (!file) {
        ContentError e{"content/manifest.json", "", "scenes", "the build has no scene named \"" + name + "\""};
        Log::Error(e.ToString());
        return e;
    }
    SceneBuilder::SceneResult built = SceneBuilder::BuildScene(*this, *file);
    if (built.error) {
        Log::Error("cannot load scene \"" + name + "\": " + built.error->ToString());
        return built.error;
    }
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->SceneUnloading();
    std::vector<GameObject*> old;
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad_) old.push_back(r.get());
    DestroyRoots(old);
    CompactUpdateList();
    // A scene's fixed steps line up with its own start, not with the time the scenes before it ran: so a
    // level plays out the same whichever way it was reached (the menu, a retry, the level solver).
    fixedAccumulator_ = 0;
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->SceneUnloaded();
    activeScene_ = name;
    std::vector<GameObject*> fresh;
    for (auto& r : built.roots) {
        fresh.push_back(r.get());
        AdoptRoot(std::move(r));
    }
    // Mark the whole scene first, so Awake can find any object of it.
    for (GameObject* g : fresh) {
        std::function<void(GameObject&)> mark = [&](GameObject& o) {
            o.inWorld_ = true;
            for (auto& c : o.components_) RegisterComponent(*c);
            for (auto& child : o.children_) mark(*child);
        };
        mark(*g);
        g->UpdateActiveInHierarchy(true);
    }
    for (GameObject* g : fresh) Activate(*g);
    return std::nullopt;
}

void Engine::RequestSceneLoad(std::string name, bool async) {
    if (!content_.HasScene(name)) {
        Log::Error("the build has no scene named \"" + name + "\"");
        return;
    }
    if (async) {
        asyncSceneRequest_ = std::move(name);
        asyncFramesLeft_ = 1;
    } else {
        sceneRequest_ = std::move(name);
    }
}

std::optional<ContentError> Engine::ReloadScene(const std::string& name) {
    std::optional<ContentError> error;
    Content fresh = Content::Load(content_.root(), error);
    if (error) {
        Log::Error(error->ToString());
        return error;
    }
    if (!fresh.HasScene(name)) {
        ContentError e{"content/manifest.json", "", "scenes", "the build has no scene named \"" + name + "\""};
        Log::Error(e.ToString());
        return e;
    }
    // The old templates stay until the new scene is in: objects of the last good scene may point at them.
    std::swap(content_, fresh);
    auto kept = std::move(templates_);
    templates_.clear();
    if (auto err = LoadSceneNow(name)) {
        std::swap(content_, fresh);
        for (auto& [path, t] : templates_) t.reset();
        templates_ = std::move(kept);
        return err;
    }
    for (auto& [path, t] : kept) t.reset();
    return std::nullopt;
}

GameObject* Engine::LoadTemplate(std::string_view resourcePath, std::string& error) {
    if (auto it = templates_.find(resourcePath); it != templates_.end()) {
        if (!it->second) error = "the template \"" + std::string(resourcePath) + "\" refers to itself";
        return it->second.get();
    }
    auto file = content_.Find("resources", resourcePath);
    if (!file) {
        error = "no resource \"" + std::string(resourcePath) + "\"";
        return nullptr;
    }
    // A placeholder catches a template that contains itself, directly or not.
    templates_.emplace(std::string(resourcePath), nullptr);
    SceneBuilder::TemplateResult built = SceneBuilder::BuildTemplate(*this, *file);
    if (built.error) {
        templates_.erase(templates_.find(resourcePath));
        error = built.error->ToString();
        return nullptr;
    }
    built.root->templatePath_ = std::string(resourcePath);
    GameObject* ptr = built.root.get();
    templates_.find(resourcePath)->second = std::move(built.root);
    return ptr;
}

GameObject* Engine::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* g = r->FindChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

namespace SceneManager {
void LoadScene(const std::string& name) { Engine::Current().RequestSceneLoad(name, false); }
void LoadSceneAsync(const std::string& name) { Engine::Current().RequestSceneLoad(name, true); }
const std::string& ActiveSceneName() { return Engine::Current().activeSceneName(); }
bool SceneExists(std::string_view name) { return Engine::Current().content().HasScene(name); }
}  // namespace SceneManager

namespace Resources {
GameObject* Load(std::string_view path) {
    std::string error;
    GameObject* t = Engine::Current().LoadTemplate(path, error);
    if (!t) Log::Error("Resources: " + error);
    return t;
}
}  // namespace Resources

}  // namespace lumeko
