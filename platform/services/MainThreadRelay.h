// Hands a service's callback from whatever thread it arrives on to the engine's main-thread queue.
//
// A game object that receives service callbacks makes one relay when it starts and detaches it when it is
// destroyed; work posted after that (or after the engine has gone) is dropped rather than run against a
// freed object. Post is safe from any thread; Create and Detach are main-thread calls.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace lumeko {

class Engine;

class MainThreadRelay {
public:
    /// A relay to the current engine.
    static std::shared_ptr<MainThreadRelay> Create();

    /// Queues `work` for the main thread's next queue step; the order of posts is kept.
    void Post(std::function<void()> work);
    void Detach();

private:
    explicit MainThreadRelay(Engine* engine) : engine_(engine) {}

    std::mutex mutex_;
    Engine* engine_;
};

}  // namespace lumeko
