/*
 * Keeps a source's playing state by the engine's clock and drives an output voice to match. Play
 * records a start time, marks the source Scheduled and registers it with the audio system; Service
 * then starts the voice once due, forwards gain changes and stops the source at the clip's end.
 * Queries compare the clock with the start time and never ask the output.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace lumeko {

namespace {
// Frame times are sums of 1/60 s steps: a sound due "at 1 s" must not miss the frame that lands a hair short.
constexpr double kSlack = 1e-9;
}  // namespace

double AudioSource::Now() const { return Engine::Current().time(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play(std::uint64_t delaySamples) {
    if (!isActiveAndEnabled()) {
        Log::Error("AudioSource on \"" + gameObject().Path() + "\": cannot play while disabled or hidden");
        return;
    }
    if (!clip) {
        Log::Error("AudioSource on \"" + gameObject().Path() + "\" has no clip to play");
        return;
    }
    // The old voice goes first: its id is about to be overwritten, and nothing could stop it
    // afterwards.
    ReleaseVoice();
    startTime_ = Now() + static_cast<double>(delaySamples) / AudioClip::kSampleRate;
    state_ = State::Scheduled;
    AudioSystem::Of(Engine::Current()).Track(*this);
    // Without a delay the voice starts within this call; otherwise it waits for an end-of-frame
    // service.
    if (delaySamples == 0) Service();
}

void AudioSource::PlayDelayed(float seconds) {
    // Negative delays become 0 before the unsigned cast; 0.5 s gives 22050 samples.
    const double samples = std::max(0.0, static_cast<double>(seconds)) * AudioClip::kSampleRate;
    Play(static_cast<std::uint64_t>(std::llround(samples)));
}

void AudioSource::Stop() {
    ReleaseVoice();
    state_ = State::Stopped;
}

void AudioSource::ReleaseVoice() {
    // Looks the system up without creating one, since stopping needs no output.
    if (voice_ >= 0)
        if (auto* audio = Engine::Current().GetSubsystem<AudioSystem>()) audio->output().Stop(voice_);
    voice_ = -1;
    sentGain_ = -1;
}

bool AudioSource::isPlaying() const {
    if (state_ == State::Stopped || !clip) return false;
    const double elapsed = Now() + kSlack - startTime_;
    if (elapsed < 0) return false;
    return loop || elapsed < clip.clip->length();
}

// False once an unlooped clip has run out, even before Service has moved the state to Stopped.
bool AudioSource::isScheduled() const {
    return state_ != State::Stopped && clip && (isPlaying() || Now() + kSlack < startTime_);
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    // The slack lets a source count as playing just before its start time, which would give a
    // negative position here.
    double elapsed = std::max(0.0, Now() - startTime_);
    const double length = clip.clip->length();
    if (loop && length > 0) elapsed = std::fmod(elapsed, length);
    return static_cast<float>(elapsed);
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0;
    float own = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    auto* audio = Engine::Current().GetSubsystem<AudioSystem>();
    return audio ? own * audio->GroupGain(group) : own;
}

bool AudioSource::Service() {
    if (state_ == State::Stopped) return false;
    auto& audio = AudioSystem::Of(Engine::Current());
    if (!isPlaying()) {
        if (Now() + kSlack < startTime_) return true;  // still waiting for its delay
        Stop();                                        // it has played to its end
        return false;
    }
    const float gain = EffectiveGain();
    if (state_ == State::Scheduled) {
        state_ = State::Sounding;
        // With no voice free this stores -1 and the source still becomes Sounding, so it runs its
        // time silently without retrying.
        voice_ = audio.output().Start(clip.clip, loop, gain);
        sentGain_ = gain;
    } else if (gain != sentGain_ && voice_ >= 0) {
        audio.output().SetGain(voice_, gain);
        sentGain_ = gain;
    }
    return true;
}

}  // namespace lumeko
