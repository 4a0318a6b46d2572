// The first-run loader and the tips panel: what each start writes to the preferences.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/frontend/GameTips.h"
#include "game/frontend/PlayerPrefsLoader.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::PlayerPrefsLoader;
using Key = PlayerPrefsLoader::PlayerPrefsKey;
using Type = PlayerPrefsLoader::KeyType;

namespace {

struct FirstRun : ::testing::Test {
    nbtest::QuietWorld q;
    // This reference binds to the world inside `q`, so `q` must stay declared above it: members
    // are initialised in declaration order.
    World& world = q.world;

    // Plays one start of the game. Each call adds a new loader to the same world, so preferences
    // left by an earlier call are what the next one finds, as they would be after a restart.
    PlayerPrefsLoader* Start(const std::string& id, std::vector<Key> rows) {
        auto* loader = world.CreateGameObject("Loader")->AddComponent<PlayerPrefsLoader>();
        // The identifier and rows are set before the frame runs, because the loader acts on them
        // when it starts.
        loader->prefsIdkey = id;
        loader->key = std::move(rows);
        world.RunFrames(1);
        return loader;
    }
    int LoadedLines(const std::string& n) {
        int count = 0;
        // The whole line is compared, so asking for "1" doesn't also count "10".
        for (const auto& e : world.log().History()) count += e == "Info: Loaded prefs " + n;
        return count;
    }
};

TEST_F(FirstRun, FirstStartWritesTheTableThenOnlyCounts) {
    // Values are held as text and converted by the type of their row, so "2" is stored as an
    // integer and "1.5" as a float.
    const std::vector<Key> rows{{"SCENE", Type::String, "Yard"},
                                {"GameMode", Type::Integer, "2"},
                                {"sensitivity", Type::Float, "1.5"}};
    Start("build-1", rows);
    EXPECT_EQ(world.prefs().GetString("prefsIdkey"), "build-1");
    EXPECT_EQ(world.prefs().GetString("SCENE"), "Yard");
    EXPECT_EQ(world.prefs().GetInt("GameMode"), 2);
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("sensitivity"), 1.5f);
    EXPECT_EQ(world.prefs().GetInt("FIRSTLOAD"), 1);
    EXPECT_EQ(LoadedLines("1"), 1);

    world.prefs().SetInt("GameMode", 0);  // the player's choice survives the next start
    Start("build-1", rows);
    EXPECT_EQ(world.prefs().GetInt("GameMode"), 0);
    // With the identifier unchanged the table is not written again, and only the start counter
    // moves, from 1 to 2.
    EXPECT_EQ(world.prefs().GetInt("FIRSTLOAD"), 2);
    EXPECT_EQ(LoadedLines("2"), 1);
}

TEST_F(FirstRun, AChangedIdentifierClearsEverythingAndWritesTheTableAgain) {
    world.prefs().SetString("prefsIdkey", "build-1");
    world.prefs().SetInt("FIRSTLOAD", 7);
    world.prefs().SetInt("CNBCount", 3);
    world.prefs().SetString("MProomName", "den");
    Start("build-2", {{"GameMode", Type::Integer, "1"}});
    EXPECT_FALSE(world.prefs().HasKey("CNBCount"));
    EXPECT_FALSE(world.prefs().HasKey("MProomName"));
    EXPECT_EQ(world.prefs().GetInt("GameMode"), 1);
    // The old count of 7 goes with everything else before this start is counted, so it reads 1,
    // not 8.
    EXPECT_EQ(world.prefs().GetInt("FIRSTLOAD"), 1);
}

TEST_F(FirstRun, AnEmptyIdentifierMatchesAnAbsentOne) {
    world.prefs().SetInt("CNBCount", 3);
    Start("", {});
    // No identifier was stored beforehand, and the surviving CNBCount shows that this start
    // cleared nothing.
    EXPECT_EQ(world.prefs().GetInt("CNBCount"), 3);
}

TEST_F(FirstRun, ARowThatDoesNotParseIsLoggedAndSkippedAndTheRestIsWritten) {
    // Rows a, b and d fail: "12x" has trailing text, "1,5" uses a comma and "nan" is refused as a
    // number. That makes the three errors counted below, while the empty string in e is a valid
    // value and is written.
    Start("b", {{"a", Type::Integer, "12x"},
                {"b", Type::Float, "1,5"},
                {"c", Type::Integer, "4"},
                {"d", Type::Float, "nan"},
                {"e", Type::String, ""}});
    EXPECT_FALSE(world.prefs().HasKey("a"));
    EXPECT_FALSE(world.prefs().HasKey("b"));
    EXPECT_FALSE(world.prefs().HasKey("d"));
    EXPECT_EQ(world.prefs().GetInt("c"), 4);
    EXPECT_TRUE(world.prefs().HasKey("e"));
    // Rows that fail don't stop the start from being counted.
    EXPECT_EQ(world.prefs().GetInt("FIRSTLOAD"), 1);
    int errors = 0;
    // Searching backwards from position 0 can match only at the beginning, so this tests for lines
    // that start with "Error: ".
    for (const auto& e : world.log().History()) errors += e.rfind("Error: ", 0) == 0;
    EXPECT_EQ(errors, 3);
}

TEST_F(FirstRun, SetKeyIntValueRewritesTheChosenRowByItsType) {
    auto* loader =
        Start("b", {{"x", Type::Integer, "0"}, {"y", Type::String, "s"}, {"z", Type::Float, "0.5"}});
    loader->SetKeyId(2);
    // The integer becomes the row's text, "5", and is then stored by the row's own type. Row 2 is
    // a float, so z reads back as 5.0.
    loader->SetKeyIntValue(5);
    EXPECT_EQ(loader->key[2].value, "5");
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("z"), 5.0f);
}

TEST_F(FirstRun, EveryShippedRowParses) {
    std::vector<Key> rows;
    std::string id;
    ASSERT_TRUE(
        game::ReadPrefsTable(std::string(NB_CONTENT_DIR) + "/prefs/firstrun.json", world.log(), rows, id));
    EXPECT_FALSE(id.empty());
    ASSERT_FALSE(rows.empty());
    auto* loader = Start(id, rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Start only logs a row that fails; calling SetKey again gives a result for each row, so a
        // failure names the row at fault.
        EXPECT_TRUE(loader->SetKey(static_cast<int>(i))) << rows[i].name;
        EXPECT_TRUE(world.prefs().HasKey(rows[i].name)) << rows[i].name;
    }
    EXPECT_EQ(world.prefs().GetString("SCENE"), "Yard");
}

// ---- Tips ----

struct Tips : ::testing::Test {
    nbtest::QuietWorld q;
    World& world = q.world;

    struct Run {
        bool stayed;
        bool bhopShown, nerdShown;
    };
    // Plays one opening of the tips panel. The mode and difficulty must be stored before the frame
    // in which the component starts.
    Run Play(int mode, int difficulty) {
        world.prefs().SetInt("GameMode", mode);
        world.prefs().SetInt("difficultyLevel", difficulty);
        GameObject* panel = world.CreateGameObject("Tips");
        auto* tips = panel->AddComponent<game::GameTips>();
        GameObject *bhop = nullptr, *nerd = nullptr;
        for (int m = 0; m < 3; ++m) {
            GameObject* t = world.CreateGameObject("T");
            GameObject* b = world.CreateGameObject("B");
            GameObject* n = world.CreateGameObject("N");
            // The third object starts hidden and the second visible, so a change in either flag
            // shows that the component swapped them.
            n->SetActive(false);
            tips->textFields.push_back({"m", t, b, n});
            // Mode 7 matches none of the three rows, so both pointers stay null and both flags
            // come out false.
            if (m == mode) bhop = b, nerd = n;
        }
        world.RunFrames(1);
        Run r{tips->stayed(), bhop && bhop->activeSelf(), nerd && nerd->activeSelf()};
        EXPECT_EQ(panel->activeSelf(), r.stayed);
        // The panel goes at once but the preferences stay, so the next Play meets the marks this
        // one left.
        world.DestroyImmediate(panel);
        return r;
    }
};

TEST_F(Tips, EachModeShowsItsTipsOnceAboveDifficultyZeroAndOnceAtZero) {
    // Showing the tips writes both a key for the mode and a key for its non-zero difficulty.
    EXPECT_TRUE(Play(1, 2).stayed);
    EXPECT_TRUE(world.prefs().HasKey("tipsSurvivalMode"));
    EXPECT_TRUE(world.prefs().HasKey("difficultyLevelNormal1"));
    EXPECT_FALSE(Play(1, 2).stayed);

    EXPECT_TRUE(Play(0, 1).stayed);
    // Mode 0 was already seen at difficulty 1, yet difficulty 0 has its own mark, so its tips
    // still show once, with the nerd object in place of the bhop one.
    Run nerd = Play(0, 0);
    EXPECT_TRUE(nerd.stayed);
    EXPECT_FALSE(nerd.bhopShown);
    EXPECT_TRUE(nerd.nerdShown);
    EXPECT_TRUE(world.prefs().HasKey("bhopMode0"));
    EXPECT_FALSE(Play(0, 0).stayed);

    EXPECT_TRUE(Play(2, 0).stayed);
    EXPECT_TRUE(Play(2, 3).stayed);  // "difficultyLevelNormal2" was still absent
    EXPECT_FALSE(Play(2, 3).stayed);
}

TEST_F(Tips, AModeWithoutTipsGoesStraightOn) {
    // With no row for the mode the panel doesn't stay, and Play also checks that it was switched
    // off.
    EXPECT_FALSE(Play(7, 2).stayed);
}

}  // namespace
