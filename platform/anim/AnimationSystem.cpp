#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/engine/Assert.h"

namespace lumeko {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSubsystem<AnimationSystem>()) return *s;
    return engine.AddSubsystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Register(Component& component, AnimationPlayer& player) {
    // A freed player's entry may linger until the next frame, and a new player may take its memory: only
    // live entries count.
    LUMEKO_ASSERT(std::none_of(players_.begin(), players_.end(),
                               [&](const Entry& e) { return e.component && e.player == &player; }),
                  "AnimationSystem::Register: a player registered twice (its clips would advance twice a frame)",
                  "register a player once, in its Awake; it stays registered for its whole life");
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
