// The engine: the world of scene objects, the frame loop, scenes, delayed calls, the main-thread queue.
//
// One engine is current at a time (tests make one per case). The platform calls Frame() once per frame;
// nothing here owns the process's loop. What one frame does, step by step and in order, is written once, in
// docs/engine.md ("One frame"); the subsystems' hooks below are named after those steps.
//
// Game time can be stopped (SetTimeStopped), as a phone pauses a game under a full-screen video: every step
// still runs, but with no frame time, so Time::time() stands still, there are no fixed steps (no physics),
// Update and animation see a deltaTime of 0 and no delayed call falls due. The unscaled clock
// (unscaledTime, unscaledDeltaTime) runs on for what plays over the game: service overlays, automation.
// Main thread only, except Post().
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Assert.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace lumeko {

/// A part of the platform that takes its turn in the frame (physics, rendering, input, animation, audio).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// First in the frame, before its game time is decided (a subsystem may stop or restart it here).
    virtual void BeginFrame() {}
    virtual void Input() {}
    virtual void UiEvents() {}
    /// After every component's FixedUpdate of one fixed step.
    virtual void FixedStep(float /*dt*/) {}
    virtual void Animate(float /*dt*/) {}
    virtual void Render() {}
    /// After the end-of-frame destructions and scene load.
    virtual void EndFrame() {}
    /// Before the objects of the old scene are destroyed for a scene load.
    virtual void SceneUnloading() {}
    /// After the objects of the old scene are destroyed, before the new scene's objects wake.
    virtual void SceneUnloaded() {}
    /// Seconds of unscaled time the program may wait before this subsystem has work for a frame (see
    /// Engine::IdleSeconds): 0 when it has some now, kIdleForever when only input or posted work can bring it.
    virtual double IdleSeconds() const { return kIdleForever; }

    static constexpr double kIdleForever = std::numeric_limits<double>::infinity();
};

class Engine {
public:
    struct Options {
        std::filesystem::path contentDir;  // empty: no content (tests that build scenes in code)
        std::uint64_t seed = 1;
        std::filesystem::path devContentDir{};  // a development set added to the content (empty: none)
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    /// Destroys every object (OnDisable and OnDestroy run), then the subsystems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; asserts when there is none ("create an Engine first").
    static Engine& Current();
    static Engine* TryCurrent();

    /// Runs one frame of `deltaSeconds` (from a FrameClock).
    void Frame(double deltaSeconds);

    // Idle. A program with a real clock may skip frames in which nothing would happen: it asks how long it
    // may wait, waits that long or until input or posted work arrives, tells the engine how long it waited
    // and runs the next frame. A run with a fixed step (headless, scripts) never skips a frame.
    /// Seconds of unscaled time until a frame has anything to do: 0 when the last frame left work for the
    /// next (input held or queued, posted work, a Start or a scene load due, a component with a per-frame
    /// hook that is not Resting, a busy subsystem); else the time to the earliest delayed call or delayed
    /// destruction (none fall due while game time is stopped) or subsystem's own due time; kIdleForever when
    /// only input or posted work can bring any.
    double IdleSeconds();
    /// Moves the clocks on by `seconds` that the program waited while idle, without running a frame: delayed
    /// calls keep their time and fixed steps keep their phase (none are run: nothing was moving).
    void SkipIdleTime(double seconds);
    /// Called from Post, on the posting thread, so that a program waiting for input also wakes for posted
    /// work (a window pushes an event). Set it before any other thread may post.
    void SetWakeHook(std::function<void()> wake) { wake_ = std::move(wake); }

    template <class S>
    S& AddSubsystem(std::unique_ptr<S> s) {
        LUMEKO_ASSERT(s != nullptr, "AddSubsystem without a subsystem",
                      "check what made it: a failed Create gives nullptr with an error to show");
        LUMEKO_ASSERT(GetSubsystem<S>() == nullptr, "AddSubsystem: a second subsystem of one type",
                      "add each subsystem once; GetSubsystem<S>() gives the one there is");
        S& ref = *s;
        subsystems_.push_back({&typeid(S), std::move(s)});
        answers_.clear();
        return ref;
    }
    template <class S>
    S* GetSubsystem() const {
        // Answers are kept by the type's record: comparing types by name costs a string compare for every
        // subsystem on the way, and components ask many times a frame (input, audio, physics), also for
        // subsystems that a program does not have.
        const std::type_info& type = typeid(S);
        for (const auto& [asked, answer] : answers_)
            if (asked == &type) return static_cast<S*>(answer);
        Subsystem* answer = nullptr;
        for (const auto& e : subsystems_)
            if (*e.type == type) {
                answer = e.system.get();
                break;
            }
        answers_.push_back({&type, answer});
        return static_cast<S*>(answer);
    }

    Content& content() { return content_; }
    const std::optional<ContentError>& contentError() const { return contentError_; }
    RandomSource& random() { return random_; }

    /// Queues work for the main thread's next queue step (frame step 2). Safe from any thread; runs in order.
    void Post(std::function<void()> work);

    // Scenes.
    /// Loads a scene from the build at once in place of the current one. On bad content nothing changes and
    /// the error is returned (and logged).
    std::optional<ContentError> LoadSceneNow(const std::string& name);
    /// Loads at the end of this frame (async: at the end of the next one). An unknown name logs an error.
    void RequestSceneLoad(std::string name, bool async);
    const std::string& activeSceneName() const { return activeScene_; }
    /// Whether a delayed call or a delayed destruction is still to come (whose owner lives).
    bool HasPendingWork() const;
    /// Reads the content folder afresh (manifest, files, templates) and loads the scene `name` from it (the
    /// active one again, or the one that could not be loaded at start), for a designer who edits content under
    /// a running game. On any error nothing changes, the last good scene and templates included, and the
    /// error is returned.
    std::optional<ContentError> ReloadScene(const std::string& name);
    /// A template resource ("Prefabs/Alert"), loaded once and kept; nullptr with `error` set on failure.
    GameObject* LoadTemplate(std::string_view resourcePath, std::string& error);

    // The world.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// An object by "Root/Child/Grandchild" from a root, inactive ones too (automation, tests).
    GameObject* FindPath(std::string_view path) const;

    // Time (Time:: reads these).
    /// Game seconds: stand still while time is stopped.
    double time() const { return time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Seconds of frames run, stopped or not; what overlays and automation wait by.
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Stops game time from the next frame on while `holder` asks for it ("video"), and restarts it when
    /// no holder asks any more. Asking twice counts once.
    void SetTimeStopped(const std::string& holder, bool stopped);
    bool timeStopped() const { return !timeStoppers_.empty(); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    double realtimeSinceStartup() const;

    /// Asks the program to end after this frame with `code`.
    void Quit(int code = 0) {
        quitRequested_ = true;
        exitCode_ = code;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

private:
    friend class GameObject;
    friend class Component;

    struct PendingCall {
        double due;
        std::uint64_t seq;
        std::weak_ptr<detail::Life> owner;
        const Component* ownerPtr;
        std::string name;  // empty for calls by member function
        std::function<void()> call;
        bool cancelled = false;
    };
    struct PendingDestroy {
        double due;
        std::weak_ptr<detail::Life> target;
    };
    struct SubsystemEntry {
        const std::type_info* type;
        std::unique_ptr<Subsystem> system;
    };

    // World bookkeeping used by GameObject and Component.
    void AdoptRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);
    void EnterWorld(GameObject& object);  // marks a detached tree as in the world and runs Awake/OnEnable
    void RegisterComponent(Component& c);
    void ForgetComponent(Component& c);
    /// OnDisable (if it was enabled) and OnDestroy (if it woke), then out of every list; memory stays.
    void RetireComponent(Component& c);
    void Activate(GameObject& object);    // hooks for components that became active-and-enabled
    void Deactivate(GameObject& object);  // the reverse
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RequestDestroy(Object& object, float delay);
    void ScheduleCall(const Component& owner, std::string name, std::function<void()> call, float seconds);
    void CancelCalls(const Component& owner, std::string_view name, bool allNames);
    bool HasCalls(const Component& owner, std::string_view name, bool allNames) const;

    void RunStarts();
    void NoteEnabled();    // a component's OnEnable is about to run: it may be due for Start and hooks
    void NoteEmptyHook();  // a component's per-frame hook was found not overridden
    void RunDueCalls();
    void DrainPosted();
    void EndOfFrame();
    void DestroyNow(Object& object);
    // Destroys these roots (hooks in their order) with one pass over the list of roots.
    void DestroyRoots(const std::vector<GameObject*>& roots);
    void DestroyTree(GameObject& object);
    void SendDestroyHooks(GameObject& object);
    void CompactUpdateList();
    void RefreshLive();
    template <class F>
    void ForEachLive(std::uint8_t empty, F&& hook);

    Options options_;
    Content content_;
    std::optional<ContentError> contentError_;
    RandomSource random_;
    std::vector<SubsystemEntry> subsystems_;
    mutable std::vector<std::pair<const std::type_info*, Subsystem*>> answers_;  // of GetSubsystem, until one is added
    bool destroyingRoots_ = false;  // inside DestroyRoots: roots destroyed by hooks stay listed until it ends
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> updateList_;  // creation order; freed entries are nullptr until compacted
    bool updateListHasHoles_ = false;
    bool startsDue_ = false;    // a component was added or enabled since the last pass of Starts
    bool liveDirty_ = true;     // live_ may have lost or lack a component
    std::vector<size_t> live_;  // indexes in updateList_ of the components whose hooks run
    static constexpr std::uint8_t kAllHooks = 7;
    std::vector<PendingCall> calls_;
    std::uint64_t callSeq_ = 0;
    std::vector<PendingDestroy> destroys_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;

    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
    std::function<void()> wake_;

    std::string activeScene_;
    std::optional<std::string> sceneRequest_;
    std::optional<std::string> asyncSceneRequest_;
    int asyncFramesLeft_ = 0;

    double time_ = 0;
    float deltaTime_ = 0;
    double unscaledTime_ = 0;
    float unscaledDeltaTime_ = 0;
    std::vector<std::string> timeStoppers_;
    float fixedDeltaTime_ = 0.02f;
    double fixedAccumulator_ = 0;
    bool inFixedStep_ = false;
    std::int64_t frameCount_ = 0;
    double startWall_ = 0;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool tearingDown_ = false;
    Engine* previous_ = nullptr;
};

namespace SceneManager {
/// Loads a scene of the build in place of the current one at the end of this frame.
void LoadScene(const std::string& name);
/// The same, at the end of the next frame.
void LoadSceneAsync(const std::string& name);
const std::string& ActiveSceneName();
/// Whether the build holds a scene of that name.
bool SceneExists(std::string_view name);
}  // namespace SceneManager

namespace Resources {
/// A template resource by path ("Prefabs/" + "Alert"); nullptr (and an error line in the log) when absent
/// or bad. The template is not in the world: copy it with GameObject::Instantiate.
GameObject* Load(std::string_view path);
}  // namespace Resources

}  // namespace lumeko
