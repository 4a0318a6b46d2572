/*
 * Tests recording without hardware. A headless World first has no capture device, so Start fails;
 * then a scripted device is added and Feed plays the part of the driver, pushing samples into the
 * clip that Start returned. An empty device name reaches the only device there is.
 */
#include <gtest/gtest.h>

#include "engine/audio/Microphone.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(Microphone, HeadlessHasNoDevicesAndSaysSo) {
    World world(nbtest::QuietOptions());
    auto& mic = world.Service<Microphone>();
    EXPECT_TRUE(mic.devices().empty());
    EXPECT_EQ(mic.Start("", true, 1, 16000), nullptr);
    EXPECT_FALSE(mic.IsRecording(""));
    EXPECT_EQ(mic.GetPosition(""), 0);
    EXPECT_EQ(mic.Start("Some mic", true, 1, 16000), nullptr);
    // One line for each of the two failed Start calls; asking for state or position logs nothing.
    ASSERT_EQ(world.log().History().size(), 2u);
    EXPECT_EQ(world.log().History()[0], "Warning: microphone: no capture device");
}

TEST(Microphone, ScriptedDeviceFillsARingOrStopsWhenFull) {
    World world(nbtest::QuietOptions());
    auto& mic = world.Service<Microphone>();
    mic.AddScriptedDevice("Test mic");
    ASSERT_EQ(mic.devices(), std::vector<std::string>{"Test mic"});
    EXPECT_EQ(mic.Start("", true, 1, 4000000), nullptr);  // absurd rate refused

    auto ring = mic.Start("", true, 1, 8000);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->samples(), 8000);
    std::vector<float> chunk(5000, 0.5f);
    mic.Feed("Test mic", chunk.data(), 5000);
    EXPECT_EQ(mic.GetPosition(""), 5000);
    chunk.assign(5000, -0.25f);
    // The 10000 samples fed wrap in a ring of 8000 to position 2000. Frames 0 to 1999 are new,
    // while 2000 to 4999 still hold the first chunk.
    mic.Feed("", chunk.data(), 5000);
    EXPECT_EQ(mic.GetPosition(""), 2000);  // wrapped
    EXPECT_FLOAT_EQ(ring->data()[1999], -0.25f);
    EXPECT_FLOAT_EQ(ring->data()[2000], 0.5f);
    mic.End("");
    EXPECT_FALSE(mic.IsRecording("Test mic"));

    auto once = mic.Start("Test mic", false, 1, 8000);
    mic.Feed("Test mic", chunk.data(), 5000);
    // Only 3000 of these 5000 samples still fit, and the position stays at 8000 instead of
    // wrapping.
    mic.Feed("Test mic", chunk.data(), 5000);
    EXPECT_EQ(mic.GetPosition("Test mic"), 8000);
    // A full clip ends its recording on the next frame.
    world.RunFrames(1);
    EXPECT_FALSE(mic.IsRecording("Test mic"));
    EXPECT_FLOAT_EQ(once->data()[7999], -0.25f);
}
