#include "platform/anim/AnimationSystem.h"

#include <algorithm>

namespace lumeko {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSubsystem<AnimationSystem>()) return *s;
    return engine.AddSubsystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Register(Component& component, AnimationPlayer& player) {
    players_.push_back({Ref<Component>(component), &player});
}

bool AnimationSystem::AnyClipPlaying() const {
    return std::any_of(players_.begin(), players_.end(), [](const Entry& e) {
        const Component* c = e.component.Get();
        return c && c->isActiveAndEnabled() && e.player->PlayingClip();
    });
}

void AnimationSystem::Animate(float dt) {
    bool holes = false;
    // By index and by copy: a player's events may enable new players (appended) or destroy old ones.
    const size_t n = players_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry e = players_[i];
        Component* c = e.component.Get();
        if (!c) {
            holes = true;
            continue;
        }
        if (c->isActiveAndEnabled()) e.player->Tick(dt);
    }
    if (holes) std::erase_if(players_, [](const Entry& e) { return !e.component; });
}

double AnimationSystem::IdleSeconds() const {
    for (const Entry& e : players_) {
        const Component* c = e.component.Get();
        if (c && c->isActiveAndEnabled() && !e.player->Resting()) return 0;
    }
    return kIdleForever;
}

}  // namespace lumeko
