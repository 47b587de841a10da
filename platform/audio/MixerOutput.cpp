#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace lumeko {

namespace {

constexpr int kChannels = 32;

// Without a sound card the system's audio library prints nine lines of its own errors on stderr before SDL
// gives up; the game says it in one line ("sounds are silent"), so they go to /dev/null while the device
// opens. Start-up only, before any worker thread writes there.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class MixerOutput final : public AudioOutput {
public:
    MixerOutput() : owners_(kChannels, -1) {}
    ~MixerOutput() override {
        // Halted before the chunks go: the mixer's thread reads them until then.
        Mix_HaltChannel(-1);
        for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "mixer"; }

    int Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override {
        if (!clip || clip->samples.empty()) return -1;
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return -1;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return -1;
        Mix_Volume(channel, Volume(gain));
        const int voice = nextVoice_++;
        owners_[static_cast<size_t>(channel)] = voice;
        return voice;
    }

    void SetGain(int voice, float gain) override {
        if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, Volume(gain));
    }

    void Stop(int voice) override {
        if (int ch = ChannelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            owners_[static_cast<size_t>(ch)] = -1;
        }
    }

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        std::vector<Sint16> pcm;  // stereo, interleaved, what the device was opened for
        Mix_Chunk* chunk = nullptr;
    };

    static int Volume(float gain) {
        const float g = gain < 0 ? 0 : (gain > 1 ? 1 : gain);
        return static_cast<int>(g * MIX_MAX_VOLUME + 0.5f);
    }

    // The channel still playing this voice; a channel that ended may carry another voice by now.
    int ChannelOf(int voice) const {
        for (int ch = 0; ch < kChannels; ++ch)
            if (owners_[static_cast<size_t>(ch)] == voice) return Mix_Playing(ch) ? ch : -1;
        return -1;
    }

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.chunk;
        Entry e;
        e.clip = clip;
        e.pcm.resize(clip->samples.size() * 2);
        for (size_t i = 0; i < clip->samples.size(); ++i) {
            float s = clip->samples[i];
            s = s < -1 ? -1 : (s > 1 ? 1 : s);
            e.pcm[2 * i] = e.pcm[2 * i + 1] = static_cast<Sint16>(s * 32767.f);
        }
        e.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.pcm.data()),
                                    static_cast<Uint32>(e.pcm.size() * sizeof(Sint16)));
        if (!e.chunk) return nullptr;
        Mix_Chunk* chunk = e.chunk;
        chunks_.emplace(clip.get(), std::move(e));  // the vector's buffer moves with it, unchanged
        return chunk;
    }

    std::vector<int> owners_;  // voice id by channel, -1 for none
    std::map<const AudioClip*, Entry> chunks_;
    int nextVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // allowed_changes 0: SDL converts to whatever the card wants, so our chunks stay 44.1 kHz stereo S16.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = std::string("cannot open the sound card: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<MixerOutput>();
}

}  // namespace lumeko
