/*
 * Pins down how an event calls its handlers: in the order added, duplicates included, with changes
 * made during a raise held back until the next one and destroyed subscribers dropped. Each test
 * adds listeners, raises the event with a number and compares the lines they wrote to one shared
 * list.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

struct Listener : Component {
    std::string label;
    Lines* out = nullptr;
    Event<int>* event = nullptr;
    // Runs after the line is written, so a test can change or raise the event from inside a
    // handler.
    std::function<void()> during;
    void On(Object*, int v) {
        out->push_back(label + " " + std::to_string(v));
        if (during) during();
    }
    void Other(Object*, int v) { out->push_back(label + " other " + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    Listener& Make(std::string label) {
        auto& l = GameObject::Create(label).AddComponent<Listener>();
        l.label = std::move(label);
        l.out = &out;
        l.event = &event;
        return l;
    }
    Engine engine;
    Event<int> event;
    Lines out;
};

TEST_F(EventTest, OrderDuplicatesAndRemovalOfOneMatch) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Add(&a, &Listener::On);
    event.Add(&b, &Listener::On);
    event.Add(&a, &Listener::On);  // a second time: runs twice
    event.Add(&a, &Listener::Other);
    event.Raise(nullptr, 1);
    EXPECT_EQ(out, (Lines{"a 1", "b 1", "a 1", "a other 1"}));
    out.clear();
    // The handlers were a, b, a, a other; dropping the second "a" leaves the first one ahead of b.
    event.Remove(&a, &Listener::On);     // takes away the latest match only
    event.Remove(&b, &Listener::Other);  // no such handler: nothing
    event.Raise(nullptr, 2);
    EXPECT_EQ(out, (Lines{"a 2", "b 2", "a other 2"}));
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectNextRaise) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    Listener& c = Make("c");
    // The first raise still reaches b, already removed, and not c, already added. The second raise
    // reaches c alone.
    a.during = [&] {
        event.Remove(&a, &Listener::On);  // itself
        event.Remove(&b, &Listener::On);  // one still to come in this raise
        event.Add(&c, &Listener::On);     // a newcomer
    };
    event.Add(&a, &Listener::On);
    event.Add(&b, &Listener::On);
    event.Raise(nullptr, 1);
    event.Raise(nullptr, 2);
    EXPECT_EQ(out, (Lines{"a 1", "b 1", "c 2"}));
}

TEST_F(EventTest, ReentrantRaiseAndSenderPassThrough) {
    Listener& a = Make("a");
    Object* seen = nullptr;
    struct Probe : Object {
        Object** seen;
        void On(Object* sender, int) { *seen = sender; }
    } probe;
    probe.seen = &seen;
    int depth = 0;
    a.during = [&] {
        // Raises 10 and then 20 from inside the handler and stops at the third call, when depth is
        // 2.
        if (depth++ < 2) event.Raise(&a, depth * 10);
    };
    event.Add(&a, &Listener::On);
    event.Add(&probe, &Probe::On);
    event.Raise(&a, 0);
    EXPECT_EQ(out, (Lines{"a 0", "a 10", "a 20"}));
    EXPECT_EQ(seen, &a);
}

TEST_F(EventTest, DeadSubscriberIsNeverCalled) {
    Listener& a = Make("a");
    event.Add(&a, &Listener::On);
    EXPECT_EQ(event.Count(), 1u);
    GameObject::Destroy(a.gameObject());
    // Destruction takes effect at the end of the frame, and the handler goes with its subscriber
    // without a call to Remove.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(event.Count(), 0u);
    event.Raise(nullptr, 1);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lumeko::test
