#include "app/presentation/Presentation.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/presentation/PhysicsOverlay.h"
#include "app/presentation/ScreenTarget.h"
#include "app/presentation/ScriptCommands.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputPump.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace lumeko {

namespace {

// Between two frames of a window. While anything moves, about 60 frames a second: the software renderer has
// no vertical sync to wait on. While the game is idle, no frames at all: the wait sleeps in the window
// system until input arrives, posted work pushes its wake-up event, or the game's next due time comes.
class FrameWait {
public:
    // Even a game that says it waits for input forever looks again now and then: a missed wake-up costs a
    // second, never a hang.
    static constexpr int kLongestWaitMs = 1000;

    double Wait(double idleSeconds) {
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 frame = freq / 60;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next_ == 0 || now > next_ + frame * 4) next_ = now;  // after a stall, start afresh
        next_ += frame;
        const double frameSeconds = 1.0 / 60.0;
        if (idleSeconds > 2 * frameSeconds) {
            // The frame after the wait reaches the due time: the wait less one frame is skipped, the frame
            // adds its own step.
            const double timeout = std::min(idleSeconds, kLongestWaitMs / 1000.0);
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(timeout * 1000)));
            // Input that ends the wait at once (a pointer moving over the window) still waits for its
            // frame's time: frames never come faster than 60 a second.
            Uint64 after = SDL_GetPerformanceCounter();
            if (after < next_) {
                SDL_Delay(static_cast<Uint32>((next_ - after) * 1000 / freq));
                after = SDL_GetPerformanceCounter();
            }
            next_ = 0;
            const double waited = static_cast<double>(after - now) / static_cast<double>(freq);
            return std::max(0.0, waited - frameSeconds);  // the next frame's own step counts the last one
        }
        if (next_ > now) SDL_Delay(static_cast<Uint32>((next_ - now) * 1000 / freq));
        return 0;
    }

private:
    Uint64 next_ = 0;
};

struct Session {
    RenderSystem* render = nullptr;
    bool windowed = false;
    std::unique_ptr<SdlInputPump> pump;
    std::unique_ptr<FrameWait> frameWait;  // a window only
    Uint32 wakeEvent = 0;                  // posted work's wake-up, ignored by the pump
    bool closed = false;
    bool debugPhysics = false;  // the physics overlay: --debug-physics, toggled by F3 in a window
};

// The pump and the screen follow the window's size and the game area inside it.
void FollowWindow(Session& s) {
    Display& d = s.render->display();
    ScreenRect area = Screen::GameAreaFor(d.width(), d.height());
    s.pump->SetSize(d.width(), d.height());
    s.pump->SetArea(area.x, area.y, area.width, area.height);
    Screen::SetArea(area);
}

void PumpWindowEvents(Session& s, InputSystem& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (s.wakeEvent != 0 && e.type == s.wakeEvent) continue;  // it only ended a wait
        if (e.type == SDL_QUIT) {
            s.closed = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    s.closed = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    FollowWindow(s);
                    break;
                // The window system may have dropped what it showed: the next frame draws all of it again.
                case SDL_WINDOWEVENT_EXPOSED:
                    s.render->Invalidate();
                    break;
                // Presses held when the window lost the focus will never see their release.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.Reset();
                    break;
                default:
                    break;
            }
            continue;
        }
        // F3 is the level designer's: it shows or hides the physics and never reaches the game.
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.scancode == SDL_SCANCODE_F3) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) s.debugPhysics = !s.debugPhysics;
            continue;
        }
        AdaptWindowEvent(e, s.render->display());
        s.pump->Translate(e, input);
    }
}

}  // namespace

void InstallSdlPresentation(PresentationHooks& hooks) {
    auto session = std::make_shared<Session>();

    hooks.install = [session](Engine& engine, const AppOptions& options, std::string& error) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        std::unique_ptr<Display> display;
        if (options.headless) {
            // No video driver at all: the surface and its software renderer need none.
            display = HeadlessDisplay::Create(options.width, options.height, error);
        } else {
            // SDL would show the window's surface through an OpenGL texture, which on a desktop without a GPU
            // driver is the software GL rasteriser: most of a core during play. The window system's own
            // shared-memory images show the same pixels for a fraction of it.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            // Our pump makes the mouse finger 0 and a finger the pointer; SDL's own mirrors would double them.
            SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
            SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                error = std::string("cannot open the display (") + SDL_GetError() + "); run with --headless";
                return false;
            }
            display = OpenWindowScreen("Lumeko", options.width, options.height, error);
            session->windowed = display != nullptr;
        }
        if (!display) return false;
        session->pump = std::make_unique<SdlInputPump>(display->width(), display->height());
        ScreenRect area = Screen::GameAreaFor(display->width(), display->height());
        session->pump->SetArea(area.x, area.y, area.width, area.height);

        auto& input = engine.AddSubsystem(std::make_unique<InputSystem>());
        session->render = &engine.AddSubsystem(std::make_unique<RenderSystem>(std::move(display)));
        // A backdrop as large as the screen is read back at the next start instead of rasterised again.
        session->render->textures().SetDiskFolder(options.dataDir / "cache");
        engine.AddSubsystem(std::make_unique<UiSystem>(session->render));
        // Over the UI, so that nothing hides a collider.
        session->debugPhysics = options.debugPhysics;
        session->render->AddOverlay([session, &engine](DrawContext& ctx) {
            if (session->debugPhysics) DrawPhysicsOverlay(ctx, engine);
        });
        if (session->windowed) {
            input.SetEventSource([session](InputSystem& in) { PumpWindowEvents(*session, in); });
            session->frameWait = std::make_unique<FrameWait>();
            // Work posted by the services' threads ends an idle wait at once.
            session->wakeEvent = SDL_RegisterEvents(1);
            if (session->wakeEvent != static_cast<Uint32>(-1)) {
                const Uint32 type = session->wakeEvent;
                engine.SetWakeHook([type] {
                    SDL_Event e{};
                    e.type = type;
                    SDL_PushEvent(&e);
                });
            } else {
                session->wakeEvent = 0;
            }
        } else {
            // Scripted input goes through the pump; keep its idea of the screen in step.
            input.SetEventSource([session](InputSystem&) { FollowWindow(*session); });
        }
        return true;
    };

    hooks.addScriptCommands = [session](ScriptRunner& runner) {
        ScriptInput in;
        in.pump = session->pump.get();
        in.screenshot = [session](const std::string& file, std::string& error) {
            if (!session->render) {
                error = "no screen";
                return false;
            }
            return session->render->display().SavePng(file, error);
        };
        in.resize = [session](int width, int height, std::string& error) {
            if (!session->render) {
                error = "no screen";
                return false;
            }
            return session->render->display().Resize(width, height, error);
        };
        in.physicsOverlay = [session] { return session->debugPhysics; };
        AddPresentationCommands(runner, std::move(in));
    };

    hooks.windowClosed = [session] { return session->closed; };

    hooks.wait = [session](double idleSeconds) {
        return session->frameWait ? session->frameWait->Wait(idleSeconds) : 0.0;
    };

    hooks.screenshot = [session](const std::string& file, std::string& error) {
        if (!session->render) {
            error = "no screen";
            return false;
        }
        return session->render->display().SavePng(file, error);
    };
}

}  // namespace lumeko
