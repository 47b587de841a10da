#include "app/presentation/Presentation.h"

#include <SDL.h>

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

struct Session {
    RenderSystem* render = nullptr;
    bool windowed = false;
    std::unique_ptr<SdlInputPump> pump;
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
        engine.AddSubsystem(std::make_unique<UiSystem>(session->render));
        // Over the UI, so that nothing hides a collider.
        session->debugPhysics = options.debugPhysics;
        session->render->AddOverlay([session, &engine](DrawContext& ctx) {
            if (session->debugPhysics) DrawPhysicsOverlay(ctx, engine);
        });
        if (session->windowed) {
            input.SetEventSource([session](InputSystem& in) { PumpWindowEvents(*session, in); });
            if (auto pacer = MakeFramePacer()) engine.AddSubsystem(std::move(pacer));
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

    hooks.screenshot = [session](const std::string& file, std::string& error) {
        if (!session->render) {
            error = "no screen";
            return false;
        }
        return session->render->display().SavePng(file, error);
    };
}

}  // namespace lumeko
