#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/audio/SoundAssets.h"
#include "platform/engine/Log.h"

namespace lumeko {

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSubsystem<AudioSystem>()) return *s;
    return engine.AddSubsystem(std::make_unique<AudioSystem>(std::make_unique<SilentOutput>()));
}

AudioSystem& AudioSystem::Install(Engine& engine, bool headless) {
    std::unique_ptr<AudioOutput> output;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (headless) {
        Log::Info("audio: headless, sounds are silent");
    } else if (driver && std::strcmp(driver, "dummy") == 0) {
        Log::Info("audio: SDL_AUDIODRIVER=dummy, sounds are silent");
    } else {
        std::string error;
        output = OpenMixerOutput(error);
        if (!output) Log::Info("audio: " + error + "; sounds are silent");
    }
    // Heard sounds are rendered as they load, so that none is made in the middle of play; silent ones never.
    SoundAssets::SetAudible(output != nullptr);
    if (!output) output = std::make_unique<SilentOutput>();
    AudioSystem& audio = Of(engine);
    audio.Replace(std::move(output));
    return audio;
}

// Voices are released while the old output still exists, because their ids mean nothing to the new
// one.
void AudioSystem::Replace(std::unique_ptr<AudioOutput> output) {
    for (const auto& r : active_)
        if (AudioSource* s = r.Get()) s->ReleaseVoice();
    output_ = std::move(output);
    // Sources that were playing start again on the new output at their next service.
    for (const auto& r : active_)
        if (AudioSource* s = r.Get(); s && s->state_ == AudioSource::State::Sounding)
            s->state_ = AudioSource::State::Scheduled;
}

void AudioSystem::SetVolume(AudioGroup group, float volume) {
    volume_[Index(group)] = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void AudioSystem::SetMuted(AudioGroup group, bool muted) { muted_[Index(group)] = muted; }

// Mute leaves the stored volume alone, so unmuting brings the earlier level back.
float AudioSystem::GroupGain(AudioGroup group) const { return muted_[Index(group)] ? 0.f : volume_[Index(group)]; }

void AudioSystem::Track(AudioSource& source) {
    // A source replayed while listed must not be added twice, or it would be serviced twice a
    // frame.
    for (const auto& r : active_)
        if (r.Get() == &source) return;
    active_.emplace_back(source);
}

void AudioSystem::EndFrame() {
    // A source's service may not add sources, but be safe about it: by index over the list as it was.
    const size_t n = active_.size();
    // Stopped entries are only emptied in the loop and erased after it, so the indexes stay valid.
    for (size_t i = 0; i < n; ++i) {
        AudioSource* s = active_[i].Get();
        if (s && !s->Service()) active_[i].Reset();
    }
    std::erase_if(active_, [](const Ref<AudioSource>& r) { return !r; });
}

}  // namespace lumeko
