// Where sound goes: the sound card through the mixer, or nowhere. Both take the same calls; what a source
// reports (playing or not, its time) never depends on which one is in use, since that follows the engine's
// clock. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace lumeko {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// "mixer" or "silent", for the log.
    virtual const char* name() const = 0;
    /// Starts `clip` from its beginning at `gain` (0..1); returns a voice id (never reused), or -1 when no
    /// voice is free.
    virtual int Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    /// Stops a voice; an id that has ended or was never started is ignored.
    virtual void Stop(int voice) = 0;
};

/// Plays nothing: for headless runs, tests and machines without a sound card.
class SilentOutput final : public AudioOutput {
public:
    const char* name() const override { return "silent"; }
    int Start(const std::shared_ptr<const AudioClip>&, bool, float) override { return nextVoice_++; }
    void SetGain(int, float) override {}
    void Stop(int) override {}

private:
    int nextVoice_ = 0;
};

/// The sound card, or nothing (and `error` says why) when it cannot be opened. Voices are mixed at half
/// their level and the sum goes through a soft limiter (linear up to 0.5 of full scale, then bent towards
/// 0.89, about -1 dB), so that music and effects at full volume never clip; gain changes and stops glide
/// over 5 ms. At most 32 voices sound at once.
std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error);

/// Sees what the mixer hands to the sound card: called on the device's thread after every mix with the
/// interleaved stereo 16-bit samples, limiter included (for tests of the real output). nullptr stops it.
using MixObserver = void (*)(void* user, const std::int16_t* samples, int count);
void SetMixObserver(MixObserver observer, void* user);

}  // namespace lumeko
