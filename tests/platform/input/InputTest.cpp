// Touches, pointer buttons and keys as the game sees them frame by frame, and the window's SDL events
// turned into them.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputPump.h"

namespace lumeko {
namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() : input(engine.AddSubsystem(std::make_unique<InputSystem>())) {}
    void Frame() { engine.Frame(1.0 / 60.0); }
    // "id:Phase" for every touch of this frame, in order.
    std::string Touches() {
        static const char* const names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        std::string out;
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
        }
        return out;
    }
    Engine engine;
    InputSystem& input;
};

TEST_F(InputTest, TouchPhasesArriveOneChangeAFramePerFinger) {
    struct Step {
        std::vector<std::pair<int, TouchPhase>> push;  // finger, phase, pushed before the frame
        const char* seen;
    };
    using P = TouchPhase;
    const Step steps[] = {
        {{{0, P::Began}}, "0:Began"},
        {{}, "0:Stationary"},
        {{{0, P::Moved}, {0, P::Moved}, {1, P::Began}}, "0:Moved 1:Began"},  // two moves merge into one
        {{{0, P::Ended}, {1, P::Canceled}}, "0:Ended 1:Canceled"},
        {{}, ""},
        {{{3, P::Began}, {3, P::Ended}}, "3:Began"},  // down and up in one frame: the up waits a frame
        {{}, "3:Ended"},
        {{{2, P::Began}, {2, P::Moved}, {2, P::Ended}}, "2:Began"},
        {{}, "2:Moved"},
        {{}, "2:Ended"},
    };
    int n = 0;
    for (const Step& s : steps) {
        for (auto [finger, phase] : s.push) input.PushTouch(finger, phase, {10.f * finger, 20});
        Frame();
        EXPECT_EQ(Touches(), s.seen) << "step " << n++;
    }
}

TEST_F(InputTest, PositionsAndDeltasAreBottomLeftPixels) {
    input.PushTouch(0, TouchPhase::Began, InputSystem::FromTopLeft({100, 900}, 960));
    Frame();
    input.PushTouch(0, TouchPhase::Moved, InputSystem::FromTopLeft({130, 880}, 960));
    Frame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, (Vec2{130, 80}));
    EXPECT_EQ(t.deltaPosition, (Vec2{30, 20}));
}

TEST_F(InputTest, ButtonAndKeyEdgesLastOneFrame) {
    input.PushMouseButton(0, true, {5, 5});
    input.PushMouseButton(0, false, {5, 5});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    input.PushKey(KeyCode::Escape, true);
    input.PushKey(KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape)) << "the back key counts when released";
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, EventsKeepTheirOrderAcrossSources) {
    // A click and then the back key: the key waits behind the button's release.
    input.PushMouseButton(0, true, {5, 5});
    input.PushMouseButton(0, false, {5, 5});
    input.PushKey(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A landscape window shows the game area in its middle (see Screen): window points become points of the game
// area, from its bottom-left, and a scripted point of the game area goes back to the same window point.
TEST_F(InputTest, SdlPumpMapsWindowPointsIntoTheGameArea) {
    SdlInputPump pump(1200, 800);
    pump.SetArea(300, 0, 600, 800);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 310;
    down.button.y = 5;
    pump.Translate(down, input);
    pump.Translate(Finger(SDL_FINGERDOWN, 3, 0.75f, 0.5f), input);  // finger points are fractions of the window
    Frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].position, (Vec2{10, 795}));
    EXPECT_EQ(input.touches()[1].position, (Vec2{600, 400}));
    EXPECT_EQ(pump.ToWindow({10, 5}), (Vec2{310, 5}));
}

TEST_F(InputTest, SdlPumpNumbersFingersAndMirrorsThePointer) {
    SdlInputPump pump(540, 960);
    // SDL's finger ids are arbitrary; ours are the lowest free ones.
    pump.Translate(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), input);
    pump.Translate(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f), input);
    Frame();
    EXPECT_EQ(Touches(), "0:Began 1:Began");
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{270, 720}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger is also the primary pointer";
    EXPECT_EQ(input.frameEvents()[1].synthetic, true);
    pump.Translate(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f), input);
    Frame();
    pump.Translate(Finger(SDL_FINGERDOWN, 77, 0.3f, 0.3f), input);
    Frame();
    EXPECT_EQ(Touches(), "1:Stationary 0:Began") << "a freed id is used again";
    pump.Translate(Finger(SDL_FINGERUP, 5, 0, 0), input);  // never seen going down: ignored
    EXPECT_FALSE(input.pending());

    // The mouse is finger 0 (a mirror) and the primary button (the real event).
    SdlInputPump desk(540, 960);
    InputSystem other;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 950;
    desk.Translate(down, other);
    other.Input();
    ASSERT_EQ(other.touches().size(), 1u);
    EXPECT_EQ(other.touches()[0].position, (Vec2{10, 10}));
    EXPECT_TRUE(other.mouseButtonDown(0));
    EXPECT_TRUE(other.frameEvents()[1].synthetic);
}

TEST_F(InputTest, BackAndEscapeAreTheSameKey) {
    EXPECT_EQ(SdlInputPump::KeyFromScancode(SDL_SCANCODE_AC_BACK), KeyCode::Escape);
    EXPECT_EQ(SdlInputPump::KeyFromScancode(SDL_SCANCODE_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(SdlInputPump::KeyFromScancode(SDL_SCANCODE_F13), KeyCode::None);
}

}  // namespace
}  // namespace lumeko
