// Hands a service's callback from whatever thread it arrives on to the engine's main-thread queue.
//
// There is one relay per engine; it lets go of its engine when the engine is torn down, so work posted by a
// late service thread after that is dropped instead of reaching a freed queue. Work that names a game object
// must still check, on the main thread, that the object is alive (capture a Ref, never a raw pointer).
// Post is safe from any thread; For and Create are main-thread calls.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace lumeko {

class Engine;

class MainThreadRelay {
public:
    /// The relay of `engine`, made on first use and detached when the engine's subsystems are destroyed.
    static std::shared_ptr<MainThreadRelay> For(Engine& engine);
    /// The relay of the current engine.
    static std::shared_ptr<MainThreadRelay> Create();

    /// Queues `work` for the main thread's next queue step; the order of posts is kept.
    void Post(std::function<void()> work);
    /// Drops every later post. The engine's teardown calls it.
    void Detach();
    bool attached() const;

    explicit MainThreadRelay(Engine* engine) : engine_(engine) {}

private:
    mutable std::mutex mutex_;
    Engine* engine_;
};

}  // namespace lumeko
