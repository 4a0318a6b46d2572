/*
 * Checks that the command line parser turns a full set of valid options into their fields and
 * refuses each malformed one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/nextbots/CommandLine.h"

TEST(CommandLine, ParsesOptionsAndRejectsBadOnes) {
    auto r = game::ParseCommandLine({"--headless", "--scene", "Yard", "--frames", "10", "--seed", "42",
                                     "--prefs", "p.txt", "--script", "s.txt", "--screenshot", "o.png",
                                     "--nextbots", "0:1,2:3", "--mode", "2", "--difficulty", "3"});
    // Stops here on failure, since the fields checked below mean nothing after a parse error.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "Yard");
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_EQ(r.options.seed, 42u);
    // The nextbot list stays as raw text at this stage.
    EXPECT_EQ(r.options.nextbots, "0:1,2:3");
    EXPECT_EQ(r.options.gameMode, 2);
    EXPECT_EQ(r.options.difficulty, 3);

    // Covers a missing value, a non-number, a negative count, empty strings and an unknown option.
    // The seed is beyond 4294967295, the largest 32-bit value. Mode 3 lies one past the last mode,
    // and difficulties -1 and 4 lie just outside 0..3.
    for (auto bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                          {"--frames", "x"},
                                                          {"--frames", "-2"},
                                                          {"--seed", "99999999999"},
                                                          {"--bogus"},
                                                          {"--size", "12"},
                                                          {"--mode", "3"},
                                                          {"--difficulty", "-1"},
                                                          {"--difficulty", "4"},
                                                          {"--prefs", ""},
                                                          {"--nextbots", ""}}) {
        EXPECT_FALSE(game::ParseCommandLine(bad).ok()) << bad[0];
    }
}
