// The entry points that take a reference, an index or a registration stop a wrong call at once, with a
// message that names the call and says the fix (builds with asserts: debug, the testers', sanitizers).
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Assert.h"
#include "platform/engine/Event.h"
#include "tests/platform/engine/TestComponents.h"

namespace lumeko::test {
namespace {

// Holds nothing, because the case needs only its type: the first AddSubsystem call is valid, and
// the second meets a type that is already present.
class Probe final : public Subsystem {};
// Lends its type and a method pointer to Event::Add. No Listener is created, since the case passes
// a null subscriber.
struct Listener {
    void On(Object*, int) {}
};

class AssertDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the child process runs the test program again up to the death statement,
        // instead of going on from a bare fork, so it has to be set before the first EXPECT_DEATH.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        RegisterTestTypes();
    }
    Engine engine;
};

TEST_F(AssertDeathTest, AWrongCallStopsWithWhatItWasAndTheFix) {
    if (!LUMEKO_ASSERTS_ON) GTEST_SKIP() << "asserts are off in this build (NDEBUG)";
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;  // a pattern of the report: what went wrong, then the fix
    };
    // Each message is a regular expression searched for in the child's error output. That is why
    // the parentheses of childCount are escaped, and why a case may give just the first line of a
    // report.
    const Case cases[] = {
        {"an unset Ref", [] { Ref<Recorder>()->enabled(); },
         "a Ref used while unset or after its object was freed\n  fix: test the reference first"},
        {"a Ref to a freed object",
         [this] {
             GameObject& g = GameObject::Create("Gone");
             Ref<GameObject> ref(g);
             GameObject::Destroy(g);
             // Running a frame after Destroy gets the object freed, so the Ref was set once and is
             // now stale, unlike the unset one in the case above.
             engine.Frame(1.0 / 60);
             (*ref).name();
         },
         "a Ref dereferenced while unset or after its object was freed"},
        {"a child past the last", [] { GameObject::Create("Parent").GetChild(0); },
         "GetChild: no child at that index\n  fix: ask childCount\\(\\) first"},
        {"a negative child index",
         [] {
             GameObject& p = GameObject::Create("Parent");
             // With one child present, index 0 would be valid, so only the sign of -1 can cause
             // the stop.
             GameObject::Create("Child").SetParent(&p, false);
             p.GetChild(-1);
         },
         "GetChild: no child at that index"},
        {"a parent loop",
         [] {
             GameObject& p = GameObject::Create("Parent");
             GameObject& c = GameObject::Create("Child");
             c.SetParent(&p, false);
             // The first SetParent is legal. This one closes the loop p, c, p.
             p.SetParent(&c, false);
         },
         "SetParent would make an object its own ancestor\n  fix: parent it to an object outside its own subtree"},
        {"an event handler without a subscriber",
         [] {
             Event<int> e;
             e.Add<Listener>(nullptr, &Listener::On);
         },
         "Event::Add without a subscriber or a method\n  fix: pass the object that handles the event"},
        {"a second subsystem of a type",
         [this] {
             engine.AddSubsystem(std::make_unique<Probe>());
             engine.AddSubsystem(std::make_unique<Probe>());
         },
         "AddSubsystem: a second subsystem of one type\n  fix: add each subsystem once"},
    };
    // The call runs in a child process, so neither its stop nor the objects it makes reach the
    // next case.
    for (const Case& c : cases) EXPECT_DEATH(c.call(), c.message) << c.what;
}

}  // namespace
}  // namespace lumeko::test
