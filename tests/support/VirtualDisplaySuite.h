#pragma once
// A test suite that draws in real windows: one private Xvfb of `Width` x `Height` for the whole
// suite, started before its first test and stopped after its last; every test is skipped, with
// the reason, when no virtual display could start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/VirtualDisplay.h"

namespace nbtest {

template <int Width, int Height>
class VirtualDisplaySuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb = std::make_unique<engine::VirtualDisplay>();
        if (!xvfb->Start(Width, Height)) reason = xvfb->error();
    }
    static void TearDownTestSuite() { xvfb.reset(); }
    void SetUp() override {
        if (!xvfb->running()) GTEST_SKIP() << "no virtual display: " << reason;
    }

private:
    static inline std::unique_ptr<engine::VirtualDisplay> xvfb;
    static inline std::string reason;
};

}  // namespace nbtest
