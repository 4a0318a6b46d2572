#include <gtest/gtest.h>

#include "engine/core/SceneSingleton.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// A kind found by its object's name before it registers.
class Named : public Component, public SceneSingleton<Named> {
public:
    NB_TYPENAME(Named)
    static constexpr const char* kSingletonObject = "Named object";
};

// A kind found only once it registered; it also answers for an interface.
class IClock : public SceneSingleton<IClock> {
public:
    static constexpr const char* kSingletonObject = "";
    virtual ~IClock() = default;
};
class Clock : public Component, public IClock, public SceneSingleton<Clock> {
public:
    NB_TYPENAME(Clock)
    static constexpr const char* kSingletonObject = "";
    using SceneSingleton<Clock>::instance;
    void Start() override {
        SceneSingleton<Clock>::RegisterSingleton(world(), this);
        SceneSingleton<IClock>::RegisterSingleton(world(), this);
    }
};

TEST(SceneSingleton, RegisteredElseByNameAndPerWorld) {
    nbtest::QuietWorld q;
    World& w = q.world;
    EXPECT_EQ(Named::instance(w), nullptr);
    GameObject* first = w.CreateGameObject("Named object");
    auto* named = first->AddComponent<Named>();
    EXPECT_EQ(Named::instance(w), named);  // by name, before any start
    EXPECT_EQ(Named::instance(), named);   // the current World's
    w.Destroy(first);
    w.RunFrames(1);
    auto* again = w.CreateGameObject("Named object")->AddComponent<Named>();
    EXPECT_EQ(Named::instance(w), again);  // found again once the cached one is gone

    auto* clock = w.CreateGameObject("Clock")->AddComponent<Clock>();
    EXPECT_EQ(Clock::instance(w), nullptr);  // no name: nothing until it registers
    EXPECT_EQ(IClock::instance(w), nullptr);
    w.RunFrames(1);
    EXPECT_EQ(Clock::instance(w), clock);
    EXPECT_EQ(IClock::instance(w), static_cast<IClock*>(clock));

    World other(nbtest::QuietOptions());
    EXPECT_EQ(Clock::instance(other), nullptr);  // each World has its own
    w.Destroy(clock);
    EXPECT_EQ(IClock::instance(w), nullptr);  // a destroyed one is not answered
}

}  // namespace
}  // namespace engine
