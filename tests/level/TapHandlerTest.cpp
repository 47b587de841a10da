// Taps: which touches and presses become taps, where they land, and when they are held back.
#include "level/TapHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/GameFixture.h"

namespace lumeko::test {
namespace {

/// Writes the name of every tapped object it is told of.
class TapLog : public Component {
public:
    std::vector<std::string> taps;
    void On(Object*, GameObject* tapped) { taps.push_back(tapped->name()); }
};

// The default screen (540 x 960) with a camera of half-height 5 at the origin: 96 pixels a world unit, the
// screen's centre at (270, 480) is the world's origin.
constexpr Vec2 kCentre{270, 480};
constexpr Vec2 kRight{270 + 2 * 96, 480};  // world (2, 0)
constexpr Vec2 kEmpty{270, 480 + 4 * 96};  // world (0, 4): nothing there

class TapHandlerTest : public GameFixture {
protected:
    TapHandlerTest() { Fresh(); }
    /// A new world, with every tap below beginning at 0.2 s, a time from which a float measures 0.2 s exactly.
    void Fresh() {
        engine.reset();
        engine = std::make_unique<Engine>();
        input = &engine->AddSubsystem(std::make_unique<InputSystem>());
        ui = &engine->AddSubsystem(std::make_unique<UiSystem>(nullptr));
        GameObject& camera = GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();
        Slot("Slot", {0, 0});
        Slot("Other", {2, 0});
        log = &GameObject::Create("Log").AddComponent<TapLog>();
        TapHandler::Instance().TapHappens.Add(log, &TapLog::On);
        Frame(0.2);
    }
    static void Slot(const std::string& name, Vec2 at) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<BoxCollider2D>();
    }
    void Frame(double seconds) { engine->Frame(seconds); }

    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    TapLog* log = nullptr;
};

TEST_F(TapHandlerTest, ShortUnmovedTouchesAreTaps) {
    using P = TouchPhase;
    const struct {
        const char* name;
        double held;  // seconds between the began and the ended frame
        bool moves;
        bool tap;
    } cases[] = {
        {"quick", 0.1, false, true},
        {"exactly the threshold", 0.2, false, true},
        {"a hundredth too long", 0.21, false, false},
        {"moved", 0.1, true, false},
    };
    for (const auto& c : cases) {
        Fresh();
        input->PushTouch(0, P::Began, kCentre);
        Frame(0);  // seen now, at 0.2 s
        if (c.moves) {
            // Back to where it began: any movement spoils the tap.
            input->PushTouch(0, P::Moved, kCentre + Vec2{30, 0});
            Frame(c.held / 2);
            input->PushTouch(0, P::Moved, kCentre);
            Frame(c.held / 4);
            input->PushTouch(0, P::Ended, kCentre);
            Frame(c.held / 4);
        } else {
            input->PushTouch(0, P::Ended, kCentre);
            Frame(c.held);
        }
        EXPECT_EQ(log->taps, c.tap ? std::vector<std::string>{"Slot"} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(TapHandlerTest, TwoFingersInOneFrameTapInTouchOrder) {
    input->PushTouch(1, TouchPhase::Began, kRight);
    input->PushTouch(0, TouchPhase::Began, kCentre);
    Frame(0.05);
    input->PushTouch(1, TouchPhase::Ended, kRight);
    input->PushTouch(0, TouchPhase::Ended, kCentre);
    Frame(0.05);
    EXPECT_EQ(log->taps, (std::vector<std::string>{"Other", "Slot"}));
}

TEST_F(TapHandlerTest, FingerIdsOutsideTheTrackedRangeAreIgnored) {
    for (int id : {-1, TapHandler::kTrackedFingers, 99}) {
        input->PushTouch(id, TouchPhase::Began, kCentre);
        Frame(0.05);
        input->PushTouch(id, TouchPhase::Ended, kCentre);
        Frame(0.05);
        EXPECT_TRUE(log->taps.empty()) << "finger " << id;
    }
    // A tracked finger still taps alongside them.
    input->PushTouch(9, TouchPhase::Began, kCentre);
    Frame(0.05);
    input->PushTouch(9, TouchPhase::Ended, kCentre);
    Frame(0.05);
    EXPECT_EQ(log->taps, std::vector<std::string>{"Slot"});
}

TEST_F(TapHandlerTest, HeldBackTapsReachNoSubscriber) {
    const struct {
        const char* name;
        Vec2 at;
        bool blocked;
        bool uiSelected;
    } cases[] = {
        {"empty space", kEmpty, false, false},
        {"blocked", kCentre, true, false},
        {"a button is selected", kCentre, false, true},
    };
    for (const auto& c : cases) {
        TapHandler::Instance().tapBlocked = c.blocked;
        GameObject* selected = c.uiSelected ? &GameObject::Create("Button") : nullptr;
        ui->SetSelected(selected);
        input->PushMouseButton(0, true, c.at);
        Frame(0.05);
        input->PushMouseButton(0, false, c.at);
        Frame(0.05);
        EXPECT_TRUE(log->taps.empty()) << c.name;
    }
    TapHandler::Instance().tapBlocked = false;
    ui->SetSelected(nullptr);
    input->PushMouseButton(0, true, kRight);
    Frame(5);  // a pointer press has no duration test
    EXPECT_EQ(log->taps, std::vector<std::string>{"Other"});
}

TEST_F(TapHandlerTest, WhereCollidersOverlapTheSmallestTakesTheTap) {
    // A bomb's blast field: newer than the slots and reaching over both. A tap on a slot stays the slot's;
    // where nothing smaller lies, the field is what was tapped.
    GameObject& field = GameObject::Create("Blast Field");
    field.transform().SetPosition({3, 3, 0});
    auto& circle = field.AddComponent<CircleCollider2D>();
    circle.SetRadius(5);
    circle.SetIsTrigger(true);
    for (Vec2 at : {kCentre, kRight, kEmpty}) {
        input->PushMouseButton(0, true, at);
        Frame(0.05);
        input->PushMouseButton(0, false, at);
        Frame(0.05);
    }
    EXPECT_EQ(log->taps, (std::vector<std::string>{"Slot", "Other", "Blast Field"}));
}

TEST_F(TapHandlerTest, ResetForgetsTouchesHandlersAndTheBlock) {
    TapHandler& taps = TapHandler::Instance();
    taps.tapBlocked = true;
    input->PushTouch(0, TouchPhase::Began, kCentre);
    Frame(0.05);
    taps.ResetTapHandler();
    EXPECT_FALSE(taps.tapBlocked);
    EXPECT_EQ(taps.TapHappens.Count(), 0u);

    taps.TapHappens.Add(log, &TapLog::On);
    // The touch that began before the reset is judged against a begin time of 0: long past.
    input->PushTouch(0, TouchPhase::Ended, kCentre);
    Frame(0.05);
    EXPECT_TRUE(log->taps.empty());
    input->PushTouch(0, TouchPhase::Began, kCentre);
    Frame(0.05);
    input->PushTouch(0, TouchPhase::Ended, kCentre);
    Frame(0.05);
    EXPECT_EQ(log->taps, std::vector<std::string>{"Slot"});
}

}  // namespace
}  // namespace lumeko::test
