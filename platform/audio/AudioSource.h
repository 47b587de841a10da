// AudioSource: plays a sound from a scene object: now, or after a start delay counted in samples at
// 44,100 Hz. Whether it plays and how far it has got follow the engine's game clock, so the silent output
// of headless runs reports exactly what the sound card would play.
//
// A source plays only while active and enabled: disabling it or hiding its object stops it. A muted source
// keeps playing without sound (the music player relies on this). Main thread only.
#pragma once

#include <cstdint>

#include "platform/audio/SoundAssets.h"
#include "platform/engine/Component.h"

namespace lumeko {

/// Which global volume and mute a source follows.
enum class AudioGroup { Sfx, Music };

class AudioSource : public Component {
public:
    SoundAsset clip;
    /// Plays again from the start when it reaches the end, until stopped.
    bool loop = false;
    /// 0..1, times the group's volume.
    float volume = 1;
    bool mute = false;
    /// Starts each time the source becomes active and enabled (if it has a clip).
    bool playOnAwake = true;
    AudioGroup group = AudioGroup::Sfx;

    /// Plays the clip from its start (also when it is already playing).
    void Play() { Play(std::uint64_t{0}); }
    /// The same after a start delay of `delaySamples` samples at 44,100 Hz (500 is about 11.3 ms).
    void Play(std::uint64_t delaySamples);
    void PlayDelayed(float seconds);
    void Stop();
    /// Sounding now: the start delay has passed and the clip has not ended.
    bool isPlaying() const;
    /// Played and not stopped: sounding, or waiting for its start delay.
    bool isScheduled() const;
    /// Seconds into the clip (within the current loop); 0 when not sounding.
    float time() const;
    /// The gain sent to the output: volume, mute and the group's settings.
    float EffectiveGain() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Scheduled, Sounding };

    double Now() const;
    // Called by the system at the end of each frame: starts the output when due, lets go of ended voices,
    // and passes volume changes on. False once the source is stopped.
    bool Service();
    void ReleaseVoice();

    State state_ = State::Stopped;
    double startTime_ = 0;  // game time at which the sound starts
    int voice_ = -1;
    float sentGain_ = -1;
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::AudioGroup, "sfx", "music");
