/*
 * Turns lines of an automation script into the SDL events a player's input would produce, and into
 * checks on the live scene. AddPresentationCommands registers a table of commands and expectations
 * with the runner, all sharing one ScriptInput. A step is called again each frame until it returns
 * Ok or Failed. Input steps push their events once, keep their progress in the line's state and
 * then poll Applied, so the next line runs after the game has seen the input. Expectations look
 * once and answer at once. Word checks run when the script is read, which is why steps parse their
 * arguments again without testing the result.
 */
#include "app/presentation/ScriptCommands.h"

#include <chrono>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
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
    // 0 means nothing has been pushed yet. Most commands end in stage 1, while Tap goes on to 2
    // for the lift.
    int stage = 0;
    // -1 until Applied finds the input queue empty. Resize has no events to wait for and stores
    // here the frame it must outlast.
    std::int64_t appliedFrame = -1;
};

// The first call on a line creates the record, and from then on s.data having a value means the
// line has started, which Press relies on. A line may keep only one type here: the any_cast gives
// null for another type, so a step that stores something else, as PhysicsOverlay does, must not
// call this.
Injection& StateOf(ScriptRunner::LineState& s) {
    if (!s.data.has_value()) s.data = Injection{};
    return *std::any_cast<Injection>(&s.data);
}

InputSystem* InputOf(ScriptRunner& r) { return r.engine().GetSubsystem<InputSystem>(); }

// Done once the input step of some frame has taken everything pushed and that frame has run to its end.
bool Applied(ScriptRunner& r, Injection& in) {
    // A missing input system would keep this false forever, so steps test for it before they start
    // to wait.
    InputSystem* input = InputOf(r);
    if (!input || input->pending()) return false;
    // The first call that finds the queue empty only notes the frame. If that is frame 12, the
    // answer is still false in 12 and becomes true in 13, when the game's own code has had all of
    // frame 12 to react.
    if (in.appliedFrame < 0) {
        in.appliedFrame = r.engine().frameCount();
        return false;
    }
    return r.engine().frameCount() > in.appliedFrame;
}

// Checks the words at first and first + 1. Only whether they parse matters, so a point outside the
// screen is accepted. The rows that use this require enough words for both to exist.
std::optional<std::string> CheckPoint(const ScriptLine& l, size_t first) {
    for (size_t i = first; i < first + 2; ++i) {
        double v;
        if (!ScriptRunner::ParseNumber(l.arg(i), v))
            return "expected a screen point in pixels, got \"" + Log::Excerpt(l.arg(i)) + "\"";
    }
    return std::nullopt;
}

// The parse results are ignored because CheckPoint has already refused anything that is not a
// number.
Vec2 PointArg(const ScriptLine& l, size_t first) {
    double x = 0, y = 0;
    ScriptRunner::ParseNumber(l.arg(first), x);
    ScriptRunner::ParseNumber(l.arg(first + 1), y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Scripts name points of the game area; the events carry window points, as a window's would.
SDL_Event FingerEvent(Uint32 type, const SdlInputPump& pump, Vec2 gameTopLeft) {
    // SDL gives finger positions as fractions of the window, not pixels: x = 270 in a window 1080
    // wide becomes 0.25.
    Vec2 topLeft = pump.ToWindow(gameTopLeft);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7001;  // one scripted finger; the pump numbers it as ours (0 when no other is down)
    e.tfinger.x = topLeft.x / static_cast<float>(pump.width());
    e.tfinger.y = topLeft.y / static_cast<float>(pump.height());
    return e;
}

// Builds one half of a left click. The position is in whole window pixels, as SDL reports the
// mouse, so unlike a finger's it is not divided by the window's size.
SDL_Event MouseButtonEvent(Uint32 type, const SdlInputPump& pump, Vec2 gameTopLeft) {
    Vec2 topLeft = pump.ToWindow(gameTopLeft);
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // floor keeps a point in the pixel that contains it on both sides of zero: 10.7 gives 10 and
    // -0.5 gives -1, where a plain cast would give 0.
    e.button.x = static_cast<Sint32>(std::floor(topLeft.x));
    e.button.y = static_cast<Sint32>(std::floor(topLeft.y));
    return e;
}

// Only the scancode is filled in and keysym.sym stays 0, so whatever reads the event has to go by
// the scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

// A click at a top-left point: both events at once; the input step spreads them over two frames.
Step Click(ScriptRunner& r, ScriptRunner::LineState& s, SdlInputPump& pump, Vec2 topLeft) {
    // topLeft is read only in stage 0. Later calls just wait, so a caller may then pass any point.
    Injection& in = StateOf(s);
    InputSystem* input = InputOf(r);
    if (!input) return Step::Failed("no input system to click with");
    if (in.stage == 0) {
        pump.Translate(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, pump, topLeft), *input);
        pump.Translate(MouseButtonEvent(SDL_MOUSEBUTTONUP, pump, topLeft), *input);
        in.stage = 1;
        return Step::Again();
    }
    return Applied(r, in) ? Step::Ok() : Step::Again();
}

// The index found is cast straight to TouchPhase, so the names must stay in the order of that
// enum. The match is exact, including case.
std::optional<TouchPhase> PhaseNamed(const std::string& name) {
    static const char* const names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    for (int i = 0; i < 5; ++i)
        if (name == names[i]) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

// An object whose destruction has been requested already counts as gone, so "expect missing"
// passes and "expect exists" fails without waiting for the removal itself.
GameObject* Find(ScriptRunner& r, const std::string& path) {
    GameObject* g = r.engine().FindPath(path);
    return g && !g->destroyRequested() ? g : nullptr;
}

std::string Quoted(const std::string& s) { return "\"" + Log::Excerpt(s) + "\""; }

// Three decimals for failure messages: 1.23456 reads "1.235". snprintf cuts off a number too long
// for the buffer instead of writing past it.
std::string Units(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(v));
    return buffer;
}

// Both ends are included, but the loop stops at the words present, so an optional last word may be
// missing. For "expect position" the range is 2 to 4, and without a tolerance only 2 and 3 are
// checked.
std::optional<std::string> CheckNumbers(const ScriptLine& l, size_t first, size_t last, const char* what) {
    for (size_t i = first; i <= last && i < l.argCount(); ++i) {
        double v;
        if (!ScriptRunner::ParseNumber(l.arg(i), v))
            return std::string("expected ") + what + ", got " + Quoted(l.arg(i));
    }
    return std::nullopt;
}

// ---- the commands: each a check of its words (when the script is read) and a step (each frame it runs) ----

using LineState = ScriptRunner::LineState;
using Check = std::optional<std::string> (*)(const ScriptLine&);
using Run = Step (*)(const ScriptInput&, const ScriptLine&, LineState&, ScriptRunner&);

std::optional<std::string> CheckOnePoint(const ScriptLine& l) { return CheckPoint(l, 0); }

// Runs in three stages: push the touch, hold it, then push the lift and wait until that has been
// applied too. Both events carry the same point, so the finger does not move.
Step Tap(const ScriptInput& io, const ScriptLine& l, LineState& s, ScriptRunner& r) {
    InputSystem* input = InputOf(r);
    if (!input) return Step::Failed("no input system to tap with");
    Injection& in = StateOf(s);
    Vec2 at = PointArg(l, 0);
    if (in.stage == 0) {
        io.pump->Translate(FingerEvent(SDL_FINGERDOWN, *io.pump, at), *input);
        in.stage = 1;
        return Step::Again();
    }
    if (in.stage == 1) {
        // The finger lifts two frames after the frame that saw it touch.
        if (in.appliedFrame < 0) Applied(r, in);
        // If the touch is first found applied at frame count 20, the step still waits at 20 and
        // pushes the lift at 21.
        if (in.appliedFrame < 0 || r.engine().frameCount() < in.appliedFrame + 1) return Step::Again();
        // After the lift the frame goes back to -1. With the touch's old frame left in place,
        // Applied would be satisfied as soon as the queue emptied, before the frame that took the
        // lift had run to its end.
        io.pump->Translate(FingerEvent(SDL_FINGERUP, *io.pump, at), *input);
        in = {2, -1};
        return Step::Again();
    }
    return Applied(r, in) ? Step::Ok() : Step::Again();
}

std::optional<std::string> CheckTouch(const ScriptLine& l) {
    if (!PhaseNamed(l.arg(0)))
        return "expected a phase (Began, Moved, Stationary, Ended, Canceled), got " + Quoted(l.arg(0));
    // The upper bound also makes the cast to int in Touch lossless.
    long long finger;
    if (!ScriptRunner::ParseInt(l.arg(1), finger) || finger < 0 || finger > 1000)
        return "expected a finger id from 0, got " + Quoted(l.arg(1));
    return CheckPoint(l, 2);
}

// Goes straight to the input system, not through the pump, so the script chooses the finger id and
// each phase itself. One line pushes one phase: a touch begun here stays down until another line
// ends or cancels it.
Step Touch(const ScriptInput&, const ScriptLine& l, LineState& s, ScriptRunner& r) {
    InputSystem* input = InputOf(r);
    if (!input) return Step::Failed("no input system to touch with");
    Injection& in = StateOf(s);
    if (in.stage == 0) {
        long long finger = 0;
        ScriptRunner::ParseInt(l.arg(1), finger);
        // Dereferencing the phase is valid because CheckTouch refused unknown names. The point
        // needs the screen's height because scripts count y from the top and the input system does
        // not.
        input->PushTouch(static_cast<int>(finger), *PhaseNamed(l.arg(0)),
                         InputSystem::FromTopLeft(PointArg(l, 2), Screen::height()));
        in.stage = 1;
        return Step::Again();
    }
    return Applied(r, in) ? Step::Ok() : Step::Again();
}

Step ClickAt(const ScriptInput& io, const ScriptLine& l, LineState& s, ScriptRunner& r) {
    return Click(r, s, *io.pump, PointArg(l, 0));
}

Step Press(const ScriptInput& io, const ScriptLine& l, LineState& s, ScriptRunner& r) {
    // The path is looked up only on the first call. The click may itself destroy or hide the
    // object, and looking again would then fail a press that worked. Click ignores the empty point
    // once it has started.
    if (s.data.has_value()) return Click(r, s, *io.pump, {});
    GameObject* g = Find(r, l.arg(0));
    if (!g) return Step::Failed("press: no object at " + Quoted(l.arg(0)));
    if (!g->activeInHierarchy()) return Step::Failed("press: " + Quoted(l.arg(0)) + " is not active");
    Vec2 at;
    if (!ScreenCentreOf(*g, at))
        return Step::Failed("press: " + Quoted(l.arg(0)) + " is a world object and there is no camera");
    // ScreenCentreOf counts y from the bottom, while scripts and events count it from the top: on
    // a screen 1280 high, y = 1000 becomes 280.
    Vec2 topLeft{at.x, static_cast<float>(Screen::height()) - at.y};
    return Click(r, s, *io.pump, topLeft);
}

// Sends the scancode SDL reports for Android's back key. As in Click, press and release are pushed
// together and the step then waits until both are applied.
Step Back(const ScriptInput& io, const ScriptLine&, LineState& s, ScriptRunner& r) {
    InputSystem* input = InputOf(r);
    if (!input) return Step::Failed("no input system for the back key");
    Injection& in = StateOf(s);
    if (in.stage == 0) {
        io.pump->Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), *input);
        io.pump->Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_AC_BACK), *input);
        in.stage = 1;
        return Step::Again();
    }
    return Applied(r, in) ? Step::Ok() : Step::Again();
}

std::optional<std::string> CheckSize(const ScriptLine& l) {
    for (size_t i = 0; i < 2; ++i) {
        long long v = 0;
        // Refuses zero and negative sizes, and keeps both values small enough for Resize to cast
        // them to int.
        if (!ScriptRunner::ParseInt(l.arg(i), v) || v < 1 || v > 8192)
            return "expected a size in pixels from 1 to 8192, got \"" + l.arg(i) + "\"";
    }
    return std::nullopt;
}

// resize W H: the window (or the headless screen) becomes W x H pixels, as a player resizing it; the game
// lays itself out again from the next frame.
Step Resize(const ScriptInput& io, const ScriptLine& l, LineState& s, ScriptRunner& r) {
    // The stage makes sure the screen is resized once, although the step is called on several
    // frames.
    Injection& in = StateOf(s);
    if (in.stage == 0) {
        long long w = 0, h = 0;
        ScriptRunner::ParseInt(l.arg(0), w);
        ScriptRunner::ParseInt(l.arg(1), h);
        std::string error;
        if (!io.resize) return Step::Failed("this build cannot resize its screen");
        if (!io.resize(static_cast<int>(w), static_cast<int>(h), error)) return Step::Failed("resize: " + error);
        in.stage = 1;
        // The pump and Screen learn the new size in an input step, not in this call, so the line
        // waits for a whole further frame. Resized at frame count 30, it stores 31 and finishes at
        // 32.
        in.appliedFrame = r.engine().frameCount() + 1;
        return Step::Again();
    }
    return r.engine().frameCount() > in.appliedFrame ? Step::Ok() : Step::Again();
}

Step Screenshot(const ScriptInput& io, const ScriptLine& l, LineState&, ScriptRunner& r) {
    std::string error;
    if (!io.screenshot) return Step::Failed("this build cannot take screenshots");
    // Scripts run before the frame draws: as the first line, there is nothing to see yet.
    auto* render = r.engine().GetSubsystem<RenderSystem>();
    // Without a render system this falls through, and the callback reports the error instead of
    // the line waiting forever.
    if (render && render->framesDrawn() == 0) return Step::Again();
    if (!io.screenshot(l.arg(0), error)) return Step::Failed("screenshot: " + error);
    return Step::Ok();
}

std::optional<std::string> CheckOverlay(const ScriptLine& l) {
    if (l.arg(0) != "on" && l.arg(0) != "off") return "expected on or off, got " + Quoted(l.arg(0));
    // The seconds are optional, and the check is told to look for them at word 1.
    return ScriptRunner::CheckTimeout(l, 1);
}

// physicsOverlay on|off [SECONDS]: does nothing itself; it waits while someone presses F3 in the window.
// A frame must also have been drawn since, so that a screenshot on the next line shows what was asked for.
struct OverlayWait {
    // Real time on a steady clock, because the wait is for a person and must not shift when the
    // system clock is changed.
    std::chrono::steady_clock::time_point deadline;
    std::int64_t seenAtDrawn = -1;  // frames drawn when the overlay was first seen as asked
};

Step PhysicsOverlay(const ScriptInput& io, const ScriptLine& l, LineState& s, ScriptRunner& r) {
    if (!io.physicsOverlay) return Step::Failed("this build has no physics overlay");
    auto* render = r.engine().GetSubsystem<RenderSystem>();
    if (!render) return Step::Failed("physicsOverlay: no screen");
    // Made on the first step, so the time runs from when the script reaches this line, not from
    // when it was read. The default is 10 seconds.
    if (!s.data.has_value()) s.data = OverlayWait{ScriptRunner::TimeoutDeadline(l, 1, 10)};
    auto& w = *std::any_cast<OverlayWait>(&s.data);
    const bool want = l.arg(0) == "on";
    if (io.physicsOverlay() == want) {
        // If the overlay is first seen as asked with 50 frames drawn, the line finishes once 51
        // are. The deadline is not tested on this path, so a toggle just in time still succeeds.
        if (w.seenAtDrawn < 0) w.seenAtDrawn = render->framesDrawn();
        if (render->framesDrawn() > w.seenAtDrawn) return Step::Ok();
        return Step::Again();
    }
    // The overlay is not, or no longer, in the wanted state. Forgetting the earlier sighting means
    // that toggling it away and back requires a newly drawn frame again.
    w.seenAtDrawn = -1;
    if (std::chrono::steady_clock::now() > w.deadline)
        return Step::Failed("expected the physics overlay " + l.arg(0) + " within " +
                            (l.argCount() == 2 ? l.arg(1) : std::string("10")) + " s, saw it " + (want ? "off" : "on") +
                            " (F3 in a window toggles it)");
    return Step::Again();
}

// ---- the expectations ("expect KIND ..."): arg(0) is KIND, the words after it follow ----

Step ExpectText(const ScriptInput&, const ScriptLine& l, LineState&, ScriptRunner& r) {
    const std::string& path = l.arg(1);
    GameObject* g = Find(r, path);
    if (!g) return Step::Failed("expected text at " + Quoted(path) + ", but there is no such object");
    auto* text = g->GetComponent<Text>();
    if (!text) return Step::Failed("expected text at " + Quoted(path) + ", but it has no Text");
    // The whole text must match exactly, including case and spaces. There is no waiting, so text
    // that changes later needs a wait on an earlier line.
    if (text->text == l.arg(2)) return Step::Ok();
    return Step::Failed("expected text " + Quoted(l.arg(2)) + " at " + Quoted(path) + ", saw " + Quoted(text->text));
}

std::optional<std::string> CheckTrueOrFalse(const ScriptLine& l) {
    if (l.arg(2) != "true" && l.arg(2) != "false") return "expected true or false, got " + Quoted(l.arg(2));
    return std::nullopt;
}

Step ExpectActive(const ScriptInput&, const ScriptLine& l, LineState&, ScriptRunner& r) {
    const std::string& path = l.arg(1);
    // A missing object fails whether true or false was asked: "inactive" means present but
    // switched off.
    GameObject* g = Find(r, path);
    if (!g)
        return Step::Failed("expected " + Quoted(path) + " to be " + (l.arg(2) == "true" ? "active" : "inactive") +
                            ", but there is no such object");
    bool want = l.arg(2) == "true";
    if (g->activeInHierarchy() == want) return Step::Ok();
    // Tells an object that is off itself from one that is on but sits under an inactive parent,
    // since the two have different causes in a scene.
    std::string seen = g->activeInHierarchy() ? "active"
                       : g->activeSelf()      ? "inactive (a parent is inactive)"
                                              : "inactive";
    return Step::Failed("expected " + Quoted(path) + " to be " + (want ? "active" : "inactive") + ", saw it " + seen);
}

std::optional<std::string> CheckPosition(const ScriptLine& l) {
    if (auto err = CheckNumbers(l, 2, 4, "a number of world units")) return err;
    double tolerance = 0;
    // argCount includes the kind, so 5 means position, PATH, X, Y and TOLERANCE. The comma
    // operator parses the value, already known to be a number, before it is compared.
    if (l.argCount() == 5 && (ScriptRunner::ParseNumber(l.arg(4), tolerance), tolerance < 0))
        return "a tolerance cannot be negative";
    return std::nullopt;
}

// expect position PATH X Y [TOLERANCE]: the object's world x and y, each within the tolerance (0.05 units).
Step ExpectPosition(const ScriptInput&, const ScriptLine& l, LineState&, ScriptRunner& r) {
    double x = 0, y = 0, tolerance = 0.05;
    ScriptRunner::ParseNumber(l.arg(2), x);
    ScriptRunner::ParseNumber(l.arg(3), y);
    if (l.argCount() == 5) ScriptRunner::ParseNumber(l.arg(4), tolerance);
    GameObject* g = Find(r, l.arg(1));
    if (!g)
        return Step::Failed("expected " + Quoted(l.arg(1)) + " at (" + l.arg(2) + ", " + l.arg(3) +
                            "), but there is no such object");
    Vec3 p = g->transform().position();
    // Each axis is tested alone, so the accepted area is a square: with 0.05, an object off by
    // 0.04 on both axes passes although it is about 0.057 away. z is ignored. The position is a
    // float compared with a double, so a tolerance of 0 can only match numbers a float holds
    // exactly, such as 0.5 but not 0.1.
    if (std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance) return Step::Ok();
    return Step::Failed("expected " + Quoted(l.arg(1)) + " at (" + l.arg(2) + ", " + l.arg(3) + ") within " +
                        Units(static_cast<float>(tolerance)) + ", saw (" + Units(p.x) + ", " + Units(p.y) + ")");
}

// expect inside PATH AREA: the object's world position lies in a collider (a trigger, usually) of the AREA
// object or of its children.
Step ExpectInside(const ScriptInput&, const ScriptLine& l, LineState&, ScriptRunner& r) {
    GameObject* g = Find(r, l.arg(1));
    GameObject* area = Find(r, l.arg(2));
    if (!g)
        return Step::Failed("expected " + Quoted(l.arg(1)) + " inside " + Quoted(l.arg(2)) +
                            ", but there is no object " + Quoted(l.arg(1)));
    if (!area)
        return Step::Failed("expected " + Quoted(l.arg(1)) + " inside " + Quoted(l.arg(2)) +
                            ", but there is no such area");
    // Reported separately, because an area without colliders could never contain anything and the
    // position would be a misleading reason.
    if (area->GetComponentsInChildren<Collider2D>().empty())
        return Step::Failed(Quoted(l.arg(2)) + " has no collider to be inside of");
    Vec3 p = g->transform().position();
    for (Collider2D* c : Physics2D::Of(r.engine()).CollidersAt(p.xy())) {
        // Climbs from the collider's object through its parents, so a collider at any depth below
        // the area counts. Colliders of other objects at the same point are passed over.
        for (GameObject* o = &c->gameObject(); o; o = o->parent())
            if (o == area) return Step::Ok();
    }
    return Step::Failed("expected " + Quoted(l.arg(1)) + " inside " + Quoted(l.arg(2)) + ", saw it at (" + Units(p.x) +
                        ", " + Units(p.y) + "), outside");
}

// Being active is not required. Use "expect active" for that.
Step ExpectExists(const ScriptInput&, const ScriptLine& l, LineState&, ScriptRunner& r) {
    if (Find(r, l.arg(1))) return Step::Ok();
    return Step::Failed("expected an object at " + Quoted(l.arg(1)) + ", saw none");
}

Step ExpectMissing(const ScriptInput&, const ScriptLine& l, LineState&, ScriptRunner& r) {
    GameObject* g = Find(r, l.arg(1));
    if (!g) return Step::Ok();
    // Says whether the object found is active, which shows a script that expected removal that the
    // object was merely hidden.
    return Step::Failed("expected no object at " + Quoted(l.arg(1)) + ", saw one (" +
                        (g->activeInHierarchy() ? "active" : "inactive") + ")");
}

// One row a command: its name, whether it is an expectation kind, how many words it takes, the check of
// its words (nullptr: any) and its step. docs/automation.md describes each.
struct Row {
    const char* name;
    bool expectation;
    // For an expectation these counts leave out the kind, although arg(0) is the kind: "text"
    // takes 2 words, found at arg(1) and arg(2). Checks and steps index their words without
    // testing the count, so the minimum must cover every word they read unconditionally.
    size_t minArgs, maxArgs;
    Check check;
    Run run;
};
constexpr Row kRows[] = {
    {"tap", false, 2, 2, CheckOnePoint, Tap},
    {"touch", false, 4, 4, CheckTouch, Touch},
    {"click", false, 2, 2, CheckOnePoint, ClickAt},
    {"press", false, 1, 1, nullptr, Press},
    {"back", false, 0, 0, nullptr, Back},
    {"resize", false, 2, 2, CheckSize, Resize},
    {"screenshot", false, 1, 1, nullptr, Screenshot},
    {"physicsOverlay", false, 1, 2, CheckOverlay, PhysicsOverlay},
    {"text", true, 2, 2, nullptr, ExpectText},
    {"active", true, 2, 2, CheckTrueOrFalse, ExpectActive},
    {"position", true, 3, 4, CheckPosition, ExpectPosition},
    {"inside", true, 2, 2, nullptr, ExpectInside},
    {"exists", true, 1, 1, nullptr, ExpectExists},
    {"missing", true, 1, 1, nullptr, ExpectMissing},
};

}  // namespace

// Gives a point in screen pixels with y counted from the bottom. When it returns false, out is
// left as it was.
bool ScreenCentreOf(const GameObject& object, Vec2& out) {
    // UI elements come first because their bounds are already on the screen and need no camera.
    if (auto* rt = object.GetComponent<RectTransform>()) {
        // Where the element is now, even before the frame's own layout pass (the first frame of a scene).
        Canvas::ForceUpdateCanvases();
        out = rt->ScreenBounds().center();
        return true;
    }
    Camera* camera = Camera::main();
    if (!camera) return false;
    Vec3 world = object.transform().position();
    // Aims at the middle of what is drawn, which may lie away from the object's own position. The
    // bounds are flat, so z still comes from the transform.
    if (auto* r = object.GetComponent<Renderer>()) world = Vec3(r->bounds().center(), world.z);
    out = camera->WorldToScreenPoint(world).xy();
    return true;
}

void AddPresentationCommands(ScriptRunner& runner, ScriptInput inputs) {
    // Every command's closure holds this one copy, which therefore lives as long as any of them.
    // The pump inside it is a plain pointer that the steps dereference, so it must be set
    // beforehand and outlive the runner's use of these commands.
    auto shared = std::make_shared<ScriptInput>(std::move(inputs));
    for (const Row& row : kRows) {
        ScriptRunner::Command command{row.minArgs, row.maxArgs, nullptr,
                                      [shared, run = row.run](const ScriptLine& l, LineState& s, ScriptRunner& r) {
                                          return run(*shared, l, s, r);
                                      }};
        if (row.check) command.check = row.check;
        if (row.expectation)
            runner.AddExpectation(row.name, std::move(command));
        else
            runner.AddCommand(row.name, std::move(command));
    }
}

}  // namespace lumeko
