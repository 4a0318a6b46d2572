/*
 * Checks the folder order of the source tree in two stages. Hand-written pairs of file and include
 * with known verdicts first prove that the layout functions tell allowed from forbidden. The same
 * functions then run over the real tree under NB_SOURCE_DIR, where each quoted include and each
 * link line of a game library has to pass. Lower bounds on the files and libraries counted keep a
 * wrong root from passing as an empty, faultless tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/layout/IncludeRules.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IncludeRules, TheCheckerRefusesEachForbiddenInclude) {
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    } cases[] = {
        {"engine/core/World.cpp", "engine/core/Log.h", true},
        {"engine/core/World.cpp", "game/player/Player.h", false},
        {"engine/app/Loop.cpp", "apps/nextbots/GameApp.h", false},
        {"game/player/Player.cpp", "game/scenes/MapScene.h", false},
        {"game/multiplayer/NetworkSetup.cpp", "game/scenes/Scenes.h", false},
        {"game/scenes/Scenes.cpp", "game/scenes/MapScene.h", true},
        {"apps/nextbots/GameApp.cpp", "game/scenes/Scenes.h", true},
        {"tests/e2e/GameFixture.h", "game/scenes/MapScene.h", true},
        {"bench/balance/bench_balance.cpp", "game/scenes/Scenes.h", true},
        {"tools/mapgen/MapGen.cpp", "game/scenes/MapScene.h", false},
        {"game/nextbots/Nextbot.cpp", "game/player/IPlayer.h", true},
        {"game/player/Player.cpp", "game/nextbots/Nextbot.h", false},
        {"game/nextbots/NextbotsController.cpp", "game/world/Timer.h", false},
        {"game/world/ItemsController.cpp", "game/multiplayer/NextbotsRoomMenu.h", false},
        {"game/common/RoomSession.h", "game/player/Player.h", false},
        {"game/multiplayer/NextbotsRoomMenu.h", "game/common/RoomSession.h", true},
        {"game/elsewhere/Thing.cpp", "game/common/Content.h", false},
        {"tests/game/player/PlayerFixture.h", "game/world/Timer.h", true},
    };
    // A rule function answers with the text of the problem, so an empty string means the include
    // is allowed. Both directions stand in the table: a checker that refused everything, or
    // nothing, would fail here.
    for (const Case& c : cases)
        EXPECT_EQ(layout::IncludeViolation(c.file, c.included).empty(), c.allowed)
            << c.file << " -> " << c.included;

    // Of the three lines only the middle one counts: angle brackets are no quoted include, spaces
    // around the hash don't hide one, and a commented-out include is ignored.
    EXPECT_EQ(layout::QuotedIncludes("#include <vector>\n  #  include \"game/a/B.h\"\n// #include \"x.h\"\n"),
              (std::vector<std::string>{"game/a/B.h"}));
    EXPECT_TRUE(layout::LinkViolations("world", "PUBLIC nb_core nb_game_common nb_game_player nb_game_world")
                    .empty());
    // nb_game_common is fine for player, so the one violation is nb_game_scenes.
    EXPECT_EQ(layout::LinkViolations("player", "nb_game_common nb_game_scenes").size(), 1u);
}

TEST(IncludeRules, TheSourceTreeKeepsThem) {
    const fs::path root = NB_SOURCE_DIR;
    int files = 0;
    for (const char* top : {"engine", "game", "apps", "tests", "bench", "tools"}) {
        // The directory iterator throws on a folder that does not exist, so an absent one is
        // skipped first.
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc"))
                continue;
            // The rules compare paths from the root with forward slashes, as in the table above;
            // generic_string gives that form on Windows too.
            const std::string file = fs::relative(entry.path(), root).generic_string();
            ++files;
            for (const std::string& included : layout::QuotedIncludes(ReadAll(entry.path()))) {
                const std::string problem = layout::IncludeViolation(file, included);
                EXPECT_TRUE(problem.empty()) << file << ": " << problem;
            }
        }
    }
    EXPECT_GT(files, 100);  // the tree was found

    int libraries = 0;
    for (const auto& entry : fs::directory_iterator(root / "game")) {
        const fs::path cmake = entry.path() / "CMakeLists.txt";
        if (!entry.is_directory() || !fs::exists(cmake)) continue;
        ++libraries;
        const std::string folder = entry.path().filename().string();
        EXPECT_TRUE(layout::GameRank(folder))
            << "game/" << folder << "/ has no place in the game's folder order";
        // ADD_FAILURE does not stop the test, so one run lists all the bad links.
        for (const std::string& problem : layout::LinkViolations(folder, ReadAll(cmake)))
            ADD_FAILURE() << problem;
    }
    EXPECT_GE(libraries, 6);
}

}  // namespace
