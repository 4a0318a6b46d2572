// The engine knows no game: its headers name none of the game's things (its enemies, pick-ups,
// marker groups or respawning), so the next game or the room server can take it as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first game name in `text`, or "" when there is none.
std::string GameName(const std::string& text) {
    static const std::regex names(R"(nextbot|\bcoins?\b|CoinMarks|respawn|medkit|KeyMarks|ExitDoors)",
                                  std::regex::icase);
    std::smatch m;
    return std::regex_search(text, m, names) ? m.str() : std::string();
}

TEST(EngineNames, TheCheckerFindsGameNamesAndLeavesEngineWordsAlone) {
    struct Case {
        const char* text;
        bool found;
    };
    for (const Case& c :
         {Case{"// the nextbots' faces", true}, Case{"\"CoinMarks\"", true}, Case{"int coins = 0;", true},
          Case{"void Respawn();", true}, Case{"inline constexpr const char* KeyMarks", true},
          Case{"enum class Key { W };", false}, Case{"points coincide", false},
          Case{"bool HasKey(const std::string& key)", false}})
        EXPECT_EQ(!GameName(c.text).empty(), c.found) << c.text;
}

TEST(EngineNames, NoEngineHeaderNamesTheGame) {
    const fs::path engine = fs::path(NB_SOURCE_DIR) / "engine";
    int headers = 0;
    for (const auto& entry : fs::recursive_directory_iterator(engine)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        ++headers;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string found = GameName(text.str());
        EXPECT_TRUE(found.empty()) << fs::relative(entry.path(), engine).generic_string() << " names \""
                                   << found << "\"";
    }
    EXPECT_GT(headers, 50);  // the tree was found
}

}  // namespace
