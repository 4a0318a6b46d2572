#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

TEST(Events, OrderDropDuringRaiseAndReceivers) {
    Event<int> e;
    std::vector<std::string> out;
    Connection second;
    std::vector<Connection> late;
    Connection first = e.Subscribe([&](int v) {
        out.push_back("a" + std::to_string(v));
        second.Disconnect();  // dropped before its turn: skipped
        late.push_back(e.Subscribe(
            [&](int w) { out.push_back("late" + std::to_string(w)); }));  // waits for the next raise
    });
    second = e.Subscribe([&](int v) { out.push_back("b" + std::to_string(v)); });
    auto receiver = std::make_unique<Object>();
    e.Subscribe(*receiver, [&](int v) { out.push_back("c" + std::to_string(v)); });
    e(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "c1"}));
    EXPECT_EQ(e.Count(), 3u);
    out.clear();
    receiver.reset();
    e(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2", "late2"}));
    e.Clear();
    EXPECT_TRUE(e.Empty());
    EXPECT_FALSE(first.Connected());
}

TEST(Events, StaysUsableAfterAHandlerThrows) {
    Event<> e;
    int calls = 0;
    auto token = e.Subscribe([&] {
        ++calls;
        throw std::runtime_error("x");
    });
    EXPECT_THROW(e(), std::runtime_error);
    token.Disconnect();
    EXPECT_TRUE(e.Empty());
    EXPECT_NO_THROW(e());
    EXPECT_EQ(calls, 1);
}

// A connection unsubscribes when it goes out of scope or is moved over, and one that outlives
// its event does nothing.
TEST(Events, ConnectionsEndWithTheirKeeper) {
    int calls = 0;
    auto e = std::make_unique<Event<>>();
    {
        Connection kept = e->Subscribe([&] { ++calls; });
        (*e)();
        Connection moved = std::move(kept);
        EXPECT_FALSE(kept.Connected());
        (*e)();
    }
    (*e)();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(e->Empty());

    Connection a = e->Subscribe([&] { calls += 10; });
    a = e->Subscribe([&] { calls += 100; });  // the first handler is dropped
    (*e)();
    EXPECT_EQ(calls, 102);
    e.reset();
    EXPECT_FALSE(a.Connected());
    a.Disconnect();  // no event left: nothing happens
}

// The receiver of a tied subscription is a component: once it is destroyed (marked at once,
// gone at the end of the frame) the event no longer calls it.
class Listener : public Component {
public:
    int heard = 0;
    NB_TYPENAME(Listener)
};

TEST(Events, DestroyedReceiverIsNoLongerCalled) {
    nbtest::QuietWorld q;
    Event<int> e;
    GameObject* object = q.world.CreateGameObject("Listener");
    auto* listener = object->AddComponent<Listener>();
    auto* other = object->AddComponent<Listener>();
    e.Subscribe(*listener, [listener](int v) { listener->heard += v; });
    e.Subscribe(*other, [other](int v) { other->heard += v; });
    e(1);
    EXPECT_EQ(listener->heard, 1);
    q.world.Destroy(listener);
    e(2);  // the listener still exists until the frame ends, but is destroyed already
    EXPECT_EQ(listener->heard, 1);
    EXPECT_EQ(other->heard, 3);
    EXPECT_EQ(e.Count(), 1u);
    q.world.Destroy(object);
    q.world.RunFrames(1);
    e(4);  // both freed: a call would touch freed memory
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace engine
