#include "platform/services/MainThreadRelay.h"

#include "platform/engine/Engine.h"

namespace lumeko {

namespace {

// Lives as long as the engine's subsystems: the engine's teardown destroys it after every object is gone
// and before the queue itself is freed.
class RelayKeeper final : public Subsystem {
public:
    explicit RelayKeeper(Engine& engine) : relay(std::make_shared<MainThreadRelay>(&engine)) {}
    ~RelayKeeper() override { relay->Detach(); }
    std::shared_ptr<MainThreadRelay> relay;
};

}  // namespace

std::shared_ptr<MainThreadRelay> MainThreadRelay::For(Engine& engine) {
    if (auto* keeper = engine.GetSubsystem<RelayKeeper>()) return keeper->relay;
    return engine.AddSubsystem(std::make_unique<RelayKeeper>(engine)).relay;
}

std::shared_ptr<MainThreadRelay> MainThreadRelay::Create() { return For(Engine::Current()); }

void MainThreadRelay::Post(std::function<void()> work) {
    // Held across the post, so Detach cannot return while a post into the dying engine is under way.
    std::lock_guard lock(mutex_);
    if (engine_) engine_->Post(std::move(work));
}

void MainThreadRelay::Detach() {
    std::lock_guard lock(mutex_);
    engine_ = nullptr;
}

bool MainThreadRelay::attached() const {
    std::lock_guard lock(mutex_);
    return engine_ != nullptr;
}

}  // namespace lumeko
