// Animation: a plain clip player on a scene object, without states: a default clip (the one Play() plays)
// and any others by name. A clip that does not loop stops at its end and leaves its last pose.
//
// With playAutomatically the default clip starts each time the component becomes active and enabled.
// Disabled (or on a hidden object) it is frozen, as an Animator is. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationAssets.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Component.h"

namespace lumeko {

class Animation : public Component, public AnimationPlayer {
public:
    /// The default clip, by content name.
    ClipAsset clip;
    /// Further clips that Play(name) may choose.
    std::vector<ClipAsset> clips;
    bool playAutomatically = true;

    /// Plays the default clip from its start (also when it is already playing); logged without one.
    void Play();
    /// Plays a clip of `clips` (or the default one) by its content name ("Gems/Lose") or the last part of
    /// it ("Lose"); logged when there is none.
    void Play(const std::string& name);
    /// Stops where it is; the pose stays.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const;
    /// The clip playing or last played (empty before the first Play).
    const std::string& currentClip() const { return current_; }

    void Tick(float dt) override;
    bool Resting() const override { return !playing_; }
    bool PlayingClip() const override { return playing_; }

protected:
    void OnEnable() override;

private:
    void StartClip(const ClipAsset& a);

    ClipPlayer player_;
    std::string current_;
    bool playing_ = false;
    bool registered_ = false;
};

}  // namespace lumeko
