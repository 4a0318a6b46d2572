#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Event.h"

namespace engine {
namespace {

TEST(Events, OrderUnsubscribeDuringRaiseAndOwners) {
    Event<int> e;
    std::vector<std::string> out;
    Event<int>::Token second = 0;
    e += [&](int v) {
        out.push_back("a" + std::to_string(v));
        e.Unsubscribe(second);  // removed before its turn: skipped
        e.Subscribe([&](int w) { out.push_back("late" + std::to_string(w)); });  // waits for the next raise
    };
    second = e.Subscribe([&](int v) { out.push_back("b" + std::to_string(v)); });
    int owner = 0;
    e.Subscribe([&](int v) { out.push_back("c" + std::to_string(v)); }, &owner);
    e(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "c1"}));
    EXPECT_EQ(e.Count(), 3u);
    out.clear();
    e.UnsubscribeOwner(&owner);
    e(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2", "late2"}));
    e.Clear();
    EXPECT_TRUE(e.Empty());
}

TEST(Events, StaysUsableAfterAHandlerThrows) {
    Event<> e;
    int calls = 0;
    auto token = e.Subscribe([&] {
        ++calls;
        throw std::runtime_error("x");
    });
    EXPECT_THROW(e(), std::runtime_error);
    e.Unsubscribe(token);
    EXPECT_TRUE(e.Empty());
    EXPECT_NO_THROW(e());
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
