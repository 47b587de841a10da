#include "platform/services/MainThreadRelay.h"

#include "platform/engine/Engine.h"

namespace lumeko {

std::shared_ptr<MainThreadRelay> MainThreadRelay::Create() {
    return std::shared_ptr<MainThreadRelay>(new MainThreadRelay(&Engine::Current()));
}

void MainThreadRelay::Post(std::function<void()> work) {
    // Held across the post, so Detach cannot return while a post into the dying engine is under way.
    std::lock_guard lock(mutex_);
    if (engine_) engine_->Post(std::move(work));
}

void MainThreadRelay::Detach() {
    std::lock_guard lock(mutex_);
    engine_ = nullptr;
}

}  // namespace lumeko
