#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace lumeko {

namespace {

// Every voice is mixed at half its level, so that music and an effect at full volume add up without
// reaching full scale; what still goes past the knee is bent smoothly towards the ceiling (about -1 dB)
// instead of being cut flat, which is what crackles.
constexpr float kHeadroom = 0.5f;
constexpr float kKnee = 0.5f;
constexpr float kCeiling = 0.89f;
// Gain changes and stops glide over about 5 ms: a jump in level is a click.
constexpr float kGlide = 1.f / (0.005f * AudioClip::kSampleRate);
constexpr int kMaxVoices = 32;

// Set from a test's thread, read on the device's: one pair, swapped under the device's lock by callers.
std::atomic<MixObserver> gObserver{nullptr};
std::atomic<void*> gObserverUser{nullptr};

float SoftLimit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    return x < 0 ? -bent : bent;
}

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

class DeviceOutput final : public AudioOutput {
public:
    ~DeviceOutput() override {
        // Closed before the voices go: the device's thread reads them until then.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void Run(SDL_AudioDeviceID device) {
        device_ = device;
        SDL_PauseAudioDevice(device_, 0);
    }

    const char* name() const override { return "mixer"; }

    int Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override {
        // Rendered here, on the game's thread, if the load did not: the device's thread only reads.
        if (!clip || clip->samples().empty()) return -1;
        Lock lock(device_);
        if (voices_.size() >= kMaxVoices) return -1;
        const float g = Clamp01(gain);
        voices_.push_back({nextVoice_, clip, 0, loop, g, g, false});
        return nextVoice_++;
    }

    void SetGain(int voice, float gain) override {
        Lock lock(device_);
        if (Voice* v = Find(voice)) v->target = Clamp01(gain);
    }

    void Stop(int voice) override {
        Lock lock(device_);
        if (Voice* v = Find(voice)) v->stopping = true;
    }

    /// The device's thread: fills `frames` stereo frames of signed 16-bit samples.
    void Mix(Sint16* out, int frames) {
        mix_.assign(static_cast<size_t>(frames), 0.f);
        for (Voice& v : voices_) {
            const auto& samples = v.clip->samples();
            for (int i = 0; i < frames; ++i) {
                if (v.pos >= samples.size()) {
                    if (!v.loop) break;
                    v.pos = 0;
                }
                const float target = v.stopping ? 0.f : v.target;
                v.gain += std::clamp(target - v.gain, -kGlide, kGlide);
                mix_[static_cast<size_t>(i)] += samples[v.pos++] * v.gain;
            }
        }
        std::erase_if(voices_, [](const Voice& v) {
            return (!v.loop && v.pos >= v.clip->samples().size()) || (v.stopping && v.gain <= 0);
        });
        for (int i = 0; i < frames; ++i) {
            const float s = SoftLimit(mix_[static_cast<size_t>(i)] * kHeadroom);
            out[2 * i] = out[2 * i + 1] = static_cast<Sint16>(std::lround(s * 32767.f));
        }
        if (MixObserver observe = gObserver.load()) observe(gObserverUser.load(), out, 2 * frames);
    }

private:
    struct Voice {
        int id;
        std::shared_ptr<const AudioClip> clip;
        size_t pos;
        bool loop;
        float gain, target;
        bool stopping;
    };
    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
        ~Lock() { SDL_UnlockAudioDevice(device); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        SDL_AudioDeviceID device;
    };

    static float Clamp01(float g) { return g < 0 ? 0 : (g > 1 ? 1 : g); }
    Voice* Find(int id) {
        for (Voice& v : voices_)
            if (v.id == id && !v.stopping) return &v;
        return nullptr;
    }

    SDL_AudioDeviceID device_ = 0;
    std::vector<Voice> voices_;  // under the device's lock
    std::vector<float> mix_;     // the device's thread only
    int nextVoice_ = 0;
};

}  // namespace

void SetMixObserver(MixObserver observer, void* user) {
    gObserver = nullptr;
    gObserverUser = user;
    gObserver = observer;
}

std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // The device opens paused, so the output it calls into exists before the first call.
    auto output = std::make_unique<DeviceOutput>();
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int bytes) {
        static_cast<DeviceOutput*>(self)->Mix(reinterpret_cast<Sint16*>(stream),
                                              bytes / static_cast<int>(2 * sizeof(Sint16)));
    };
    want.userdata = output.get();
    // allowed_changes 0: SDL converts to whatever the card wants, so we always mix 44.1 kHz stereo S16.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        error = std::string("cannot open the sound card: ") + SDL_GetError();
        return nullptr;  // the output lets go of the audio subsystem
    }
    output->Run(device);
    return output;
}

}  // namespace lumeko
