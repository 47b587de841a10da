#include "app/presentation/ScriptCommands.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lumeko {

namespace {

using Step = ScriptRunner::Step;

// The progress of one injecting line: which stage, and the frame that applied the last pushed events.
struct Injection {
    int stage = 0;
    std::int64_t appliedFrame = -1;
};

Injection& StateOf(ScriptRunner::LineState& s) {
    if (!s.data.has_value()) s.data = Injection{};
    return *std::any_cast<Injection>(&s.data);
}

InputSystem* InputOf(ScriptRunner& r) { return r.engine().GetSubsystem<InputSystem>(); }

// Done once the input step of some frame has taken everything pushed and that frame has run to its end.
bool Applied(ScriptRunner& r, Injection& in) {
    InputSystem* input = InputOf(r);
    if (!input || input->pending()) return false;
    if (in.appliedFrame < 0) {
        in.appliedFrame = r.engine().frameCount();
        return false;
    }
    return r.engine().frameCount() > in.appliedFrame;
}

std::optional<std::string> CheckPoint(const ScriptLine& l, size_t first) {
    for (size_t i = first; i < first + 2; ++i) {
        double v;
        if (!ScriptRunner::ParseNumber(l.arg(i), v))
            return "expected a screen point in pixels, got \"" + Log::Excerpt(l.arg(i)) + "\"";
    }
    return std::nullopt;
}

Vec2 PointArg(const ScriptLine& l, size_t first) {
    double x = 0, y = 0;
    ScriptRunner::ParseNumber(l.arg(first), x);
    ScriptRunner::ParseNumber(l.arg(first + 1), y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

SDL_Event FingerEvent(Uint32 type, Vec2 topLeft) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7001;  // one scripted finger; the pump numbers it as ours (0 when no other is down)
    e.tfinger.x = topLeft.x / static_cast<float>(Screen::width());
    e.tfinger.y = topLeft.y / static_cast<float>(Screen::height());
    return e;
}

SDL_Event MouseButtonEvent(Uint32 type, Vec2 topLeft) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::floor(topLeft.x));
    e.button.y = static_cast<Sint32>(std::floor(topLeft.y));
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

// A click at a top-left point: both events at once; the input step spreads them over two frames.
Step Click(ScriptRunner& r, ScriptRunner::LineState& s, SdlInputPump& pump, Vec2 topLeft) {
    Injection& in = StateOf(s);
    InputSystem* input = InputOf(r);
    if (!input) return Step::Failed("no input system to click with");
    if (in.stage == 0) {
        pump.Translate(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, topLeft), *input);
        pump.Translate(MouseButtonEvent(SDL_MOUSEBUTTONUP, topLeft), *input);
        in.stage = 1;
        return Step::Again();
    }
    return Applied(r, in) ? Step::Ok() : Step::Again();
}

std::optional<TouchPhase> PhaseNamed(const std::string& name) {
    static const char* const names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    for (int i = 0; i < 5; ++i)
        if (name == names[i]) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

GameObject* Find(ScriptRunner& r, const std::string& path) {
    GameObject* g = r.engine().FindPath(path);
    return g && !g->destroyRequested() ? g : nullptr;
}

std::string Quoted(const std::string& s) { return "\"" + Log::Excerpt(s) + "\""; }

}  // namespace

bool ScreenCentreOf(const GameObject& object, Vec2& out) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        // Where the element is now, even before the frame's own layout pass (the first frame of a scene).
        Canvas::ForceUpdateCanvases();
        out = rt->ScreenBounds().center();
        return true;
    }
    Camera* camera = Camera::main();
    if (!camera) return false;
    Vec3 world = object.transform().position();
    if (auto* r = object.GetComponent<Renderer>()) world = Vec3(r->bounds().center(), world.z);
    out = camera->WorldToScreenPoint(world).xy();
    return true;
}

void AddPresentationCommands(ScriptRunner& runner, ScriptInput inputs) {
    auto shared = std::make_shared<ScriptInput>(std::move(inputs));

    runner.AddCommand("tap", {2, 2, [](const ScriptLine& l) { return CheckPoint(l, 0); },
                              [shared](const ScriptLine& l, ScriptRunner::LineState& s, ScriptRunner& r) -> Step {
                                  InputSystem* input = InputOf(r);
                                  if (!input) return Step::Failed("no input system to tap with");
                                  Injection& in = StateOf(s);
                                  Vec2 at = PointArg(l, 0);
                                  if (in.stage == 0) {
                                      shared->pump->Translate(FingerEvent(SDL_FINGERDOWN, at), *input);
                                      in.stage = 1;
                                      return Step::Again();
                                  }
                                  if (in.stage == 1) {
                                      // The finger lifts two frames after the frame that saw it touch.
                                      if (in.appliedFrame < 0) Applied(r, in);
                                      if (in.appliedFrame < 0 || r.engine().frameCount() < in.appliedFrame + 1)
                                          return Step::Again();
                                      shared->pump->Translate(FingerEvent(SDL_FINGERUP, at), *input);
                                      in = {2, -1};
                                      return Step::Again();
                                  }
                                  return Applied(r, in) ? Step::Ok() : Step::Again();
                              }});

    runner.AddCommand("touch", {4, 4,
                                [](const ScriptLine& l) -> std::optional<std::string> {
                                    if (!PhaseNamed(l.arg(0)))
                                        return "expected a phase (Began, Moved, Stationary, Ended, Canceled), got " +
                                               Quoted(l.arg(0));
                                    long long finger;
                                    if (!ScriptRunner::ParseInt(l.arg(1), finger) || finger < 0 || finger > 1000)
                                        return "expected a finger id from 0, got " + Quoted(l.arg(1));
                                    return CheckPoint(l, 2);
                                },
                                [](const ScriptLine& l, ScriptRunner::LineState& s, ScriptRunner& r) -> Step {
                                    InputSystem* input = InputOf(r);
                                    if (!input) return Step::Failed("no input system to touch with");
                                    Injection& in = StateOf(s);
                                    if (in.stage == 0) {
                                        long long finger = 0;
                                        ScriptRunner::ParseInt(l.arg(1), finger);
                                        input->PushTouch(static_cast<int>(finger), *PhaseNamed(l.arg(0)),
                                                         InputSystem::FromTopLeft(PointArg(l, 2), Screen::height()));
                                        in.stage = 1;
                                        return Step::Again();
                                    }
                                    return Applied(r, in) ? Step::Ok() : Step::Again();
                                }});

    runner.AddCommand("click", {2, 2, [](const ScriptLine& l) { return CheckPoint(l, 0); },
                                [shared](const ScriptLine& l, ScriptRunner::LineState& s, ScriptRunner& r) {
                                    return Click(r, s, *shared->pump, PointArg(l, 0));
                                }});

    runner.AddCommand(
        "press",
        {1, 1, nullptr, [shared](const ScriptLine& l, ScriptRunner::LineState& s, ScriptRunner& r) -> Step {
             if (s.data.has_value()) return Click(r, s, *shared->pump, {});
             GameObject* g = Find(r, l.arg(0));
             if (!g) return Step::Failed("press: no object at " + Quoted(l.arg(0)));
             if (!g->activeInHierarchy()) return Step::Failed("press: " + Quoted(l.arg(0)) + " is not active");
             Vec2 at;
             if (!ScreenCentreOf(*g, at))
                 return Step::Failed("press: " + Quoted(l.arg(0)) + " is a world object and there is no camera");
             Vec2 topLeft{at.x, static_cast<float>(Screen::height()) - at.y};
             return Click(r, s, *shared->pump, topLeft);
         }});

    runner.AddCommand("back",
                      {0, 0, nullptr, [shared](const ScriptLine&, ScriptRunner::LineState& s, ScriptRunner& r) -> Step {
                           InputSystem* input = InputOf(r);
                           if (!input) return Step::Failed("no input system for the back key");
                           Injection& in = StateOf(s);
                           if (in.stage == 0) {
                               shared->pump->Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), *input);
                               shared->pump->Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_AC_BACK), *input);
                               in.stage = 1;
                               return Step::Again();
                           }
                           return Applied(r, in) ? Step::Ok() : Step::Again();
                       }});

    runner.AddCommand("screenshot",
                      {1, 1, nullptr, [shared](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner&) {
                           std::string error;
                           if (!shared->screenshot) return Step::Failed("this build cannot take screenshots");
                           if (!shared->screenshot(l.arg(0), error)) return Step::Failed("screenshot: " + error);
                           return Step::Ok();
                       }});

    runner.AddExpectation(
        "text", {2, 2, nullptr, [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner& r) {
                     const std::string& path = l.arg(1);
                     GameObject* g = Find(r, path);
                     if (!g) return Step::Failed("expected text at " + Quoted(path) + ", but there is no such object");
                     auto* text = g->GetComponent<Text>();
                     if (!text) return Step::Failed("expected text at " + Quoted(path) + ", but it has no Text");
                     if (text->text == l.arg(2)) return Step::Ok();
                     return Step::Failed("expected text " + Quoted(l.arg(2)) + " at " + Quoted(path) + ", saw " +
                                         Quoted(text->text));
                 }});

    runner.AddExpectation("active", {2, 2,
                                     [](const ScriptLine& l) -> std::optional<std::string> {
                                         if (l.arg(2) != "true" && l.arg(2) != "false")
                                             return "expected true or false, got " + Quoted(l.arg(2));
                                         return std::nullopt;
                                     },
                                     [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner& r) {
                                         const std::string& path = l.arg(1);
                                         GameObject* g = Find(r, path);
                                         if (!g)
                                             return Step::Failed("expected " + Quoted(path) + " to be " +
                                                                 (l.arg(2) == "true" ? "active" : "inactive") +
                                                                 ", but there is no such object");
                                         bool want = l.arg(2) == "true";
                                         if (g->activeInHierarchy() == want) return Step::Ok();
                                         std::string seen = g->activeInHierarchy() ? "active"
                                                            : g->activeSelf()      ? "inactive (a parent is inactive)"
                                                                                   : "inactive";
                                         return Step::Failed("expected " + Quoted(path) + " to be " +
                                                             (want ? "active" : "inactive") + ", saw it " + seen);
                                     }});

    runner.AddExpectation("exists",
                          {1, 1, nullptr, [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner& r) {
                               if (Find(r, l.arg(1))) return Step::Ok();
                               return Step::Failed("expected an object at " + Quoted(l.arg(1)) + ", saw none");
                           }});
    runner.AddExpectation("missing",
                          {1, 1, nullptr, [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner& r) {
                               GameObject* g = Find(r, l.arg(1));
                               if (!g) return Step::Ok();
                               return Step::Failed("expected no object at " + Quoted(l.arg(1)) + ", saw one (" +
                                                   (g->activeInHierarchy() ? "active" : "inactive") + ")");
                           }});
}

}  // namespace lumeko
