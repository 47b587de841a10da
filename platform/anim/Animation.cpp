/*
 * Plays one clip at a time on a scene object. Both Play overloads end in StartClip, which notes
 * the clip's name and restarts the one ClipPlayer; Tick then advances it for as long as playing_
 * is set. Stop only clears that flag.
 */
#include "platform/anim/Animation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace lumeko {

namespace {
// "Gems/Lose" is matched by "Gems/Lose" and by "Lose", but not by "ose": only the whole part after
// the last slash counts.
bool NameMatches(const std::string& full, const std::string& wanted) {
    if (full == wanted) return true;
    const size_t slash = full.rfind('/');
    return slash != std::string::npos && full.compare(slash + 1, std::string::npos, wanted) == 0;
}
}  // namespace

void Animation::OnEnable() {
    // Enabling can happen many times, but the component must be registered only once.
    if (!registered_) {
        registered_ = true;
        AnimationSystem::Of(Engine::Current()).Register(*this, *this);
    }
    if (playAutomatically && clip.clip) Play();
}

void Animation::StartClip(const ClipAsset& a) {
    current_ = a.name;
    playing_ = true;
    player_.Start(a.clip);
}

void Animation::Play() {
    if (!clip.clip) {
        Log::Error("Animation on \"" + gameObject().Path() + "\" has no default clip to play");
        return;
    }
    StartClip(clip);
}

void Animation::Play(const std::string& name) {
    // The default clip is tried before the list, so it wins when two clips share a last part.
    if (clip.clip && NameMatches(clip.name, name)) return StartClip(clip);
    for (const ClipAsset& a : clips)
        if (a.clip && NameMatches(a.name, name)) return StartClip(a);
    Log::Error("Animation on \"" + gameObject().Path() + "\" has no clip \"" + name + "\"");
}

void Animation::Stop() { playing_ = false; }

bool Animation::IsPlaying(const std::string& name) const { return playing_ && NameMatches(current_, name); }

void Animation::Tick(float dt) {
    if (!playing_) return;
    player_.Advance(gameObject(), *this, dt);
    // An event may have started another clip; only the one that reached its end stops.
    if (player_.finished()) playing_ = false;
}

}  // namespace lumeko
