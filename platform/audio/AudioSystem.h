// The audio of the engine: the output (sound card or silent), the global volume and mute of music and of
// sound effects that the game's settings drive, and the end-of-frame service of the sources that play.
//
// Tests and tools get a silent output on first use; the program installs the one it wants before the first
// frame. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace lumeko {

class AudioSystem final : public Subsystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioOutput> output);
    ~AudioSystem() override;

    /// The engine's audio system, added with a silent output on first use.
    static AudioSystem& Of(Engine& engine);
    /// Sets the output the program wants: the sound card, unless `headless`, SDL_AUDIODRIVER is "dummy"
    /// or the card cannot be opened (then silent, with a log line). Sounds already playing are cut.
    static AudioSystem& Install(Engine& engine, bool headless);

    AudioOutput& output() { return *output_; }

    void SetVolume(AudioGroup group, float volume);
    float volume(AudioGroup group) const { return volume_[Index(group)]; }
    void SetMuted(AudioGroup group, bool muted);
    bool muted(AudioGroup group) const { return muted_[Index(group)]; }
    /// What the group's settings make of a source's own gain.
    float GroupGain(AudioGroup group) const;

    /// Sources that are playing or waiting to; they drop out when stopped.
    size_t activeSources() const { return active_.size(); }

    void EndFrame() override;

private:
    friend class AudioSource;
    static size_t Index(AudioGroup g) { return g == AudioGroup::Music ? 1 : 0; }
    void Track(AudioSource& source);
    void Replace(std::unique_ptr<AudioOutput> output);

    std::unique_ptr<AudioOutput> output_;
    std::vector<Ref<AudioSource>> active_;
    float volume_[2] = {1, 1};
    bool muted_[2] = {false, false};
};

}  // namespace lumeko
