/*
 * Gives each UI test its own world, current while the test runs, with the screen size set before
 * the fixture asks for the UI system, and a rectangle check that allows 0.001 per value.
 */
#pragma once
// A headless World with an 800x600 screen for UI tests.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace uitest {

using nbtest::QuietOptions;

class UiWorld : public ::testing::Test {
protected:
    engine::World world{QuietOptions()};
    engine::WorldScope scope{world};
    // Members initialise in declaration order, so Init() may use world and scope.
    engine::UiSystem& ui = Init();

    engine::UiSystem& Init() {
        world.Service<engine::Display>().SetVirtualSize(800, 600);
        return world.Service<engine::UiSystem>();
    }
};

inline void ExpectRect(const engine::UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace uitest
