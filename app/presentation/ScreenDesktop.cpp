#include "app/presentation/ScreenTarget.h"

namespace lumeko {

namespace {

// Keeps a window at about 60 frames a second: the software renderer has no vertical sync to wait on.
class FramePacer final : public Subsystem {
public:
    void EndFrame() override {
        const Uint64 frame = SDL_GetPerformanceFrequency() / 60;
        Uint64 now = SDL_GetPerformanceCounter();
        if (next_ == 0 || now > next_ + frame * 4) next_ = now;  // after a stall, start afresh
        next_ += frame;
        if (next_ > now) SDL_Delay(static_cast<Uint32>((next_ - now) * 1000 / SDL_GetPerformanceFrequency()));
    }

private:
    Uint64 next_ = 0;
};

}  // namespace

std::unique_ptr<Display> OpenWindowScreen(const std::string& title, int width, int height, std::string& error) {
    return WindowDisplay::Create(title, width, height, error);
}

std::unique_ptr<Subsystem> MakeFramePacer() { return std::make_unique<FramePacer>(); }

void AdaptWindowEvent(SDL_Event&, Display&) {}  // the window counts in its own pixels

}  // namespace lumeko
