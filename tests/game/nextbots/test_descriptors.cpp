// Descriptors, the id space, the tier table and its checks, the shipped content and the
// --nextbots option.
#include <climits>
#include <filesystem>
#include <fstream>

#include "NextbotFixture.h"
#include "game/nextbots/NextbotContent.h"
#include "game/nextbots/NextbotsSetup.h"

namespace nbtest {
namespace {

using game::DifficultyLevel;
using game::NextbotsManager;

class IdSpace : public NextbotArena {};

// Ids below 0 give the null nextbot, 0 to 2 the built-in records, and ids from 3 on the custom
// list, so id 3 is its slot 0. An empty slot or an id past the end falls back to built-in 0, and
// so each id in the table, even INT_MIN and INT_MAX, yields a record.
TEST_F(IdSpace, ResolvesBelowZeroBuiltInCustomAndOutOfRange) {
    // This is a reference to the World's own list, so assigning or clearing it here changes what
    // GetAttribute finds, with no further call.
    auto& custom = NextbotsManager::customNexbotAttributes(world);
    custom = {Attr("CustomA"), nullptr};  // the second slot was emptied
    struct Case {
        int id;
        const char* name;
    } cases[] = {
        {-1, "Null"},
        {INT_MIN, "Null"},
        {0, "Zero"},
        {2, "Two"},
        {3, "CustomA"},
        {4, "Zero"} /* empty custom slot */,
        {5, "Zero"} /* B + K */,
        {INT_MAX, "Zero"},
    };
    for (const Case& c : cases) {
        auto a = manager->GetAttribute(c.id);
        ASSERT_TRUE(a) << c.id;
        EXPECT_EQ(a->name, c.name) << "id " << c.id;
    }
    custom.clear();
    EXPECT_EQ(manager->GetAttribute(3)->name, "Zero");  // no custom nextbots: id B
}

// Pins what a freshly made record holds. Changing one of these defaults changes each record that
// does not set the field itself. A new tier has no difficulty multipliers, and a new choice counts
// once.
TEST(NextbotRecords, DefaultsAreTheRecordDefaults) {
    const game::NextbotTierClass tier;
    EXPECT_FLOAT_EQ(tier.defaultSpeed, 14);
    EXPECT_FLOAT_EQ(tier.angularSpeed, 1440);
    EXPECT_FLOAT_EQ(tier.acceleration, 32);
    EXPECT_FLOAT_EQ(tier.playerSpeedMultiplier, 1.8f);
    EXPECT_TRUE(tier.difficultyLevelSpeedMultiplier.empty());

    const game::NextbotAttribute a;
    EXPECT_FLOAT_EQ(a.gifTime, 1.0f / 60.0f);
    EXPECT_EQ(a.hurtRange, (game::Vector2Int{0, 60}));
    EXPECT_FLOAT_EQ(a.audioVolume, 0.2f);
    EXPECT_FLOAT_EQ(a.audioRange, 30);
    EXPECT_FLOAT_EQ(a.killForce, 400);
    EXPECT_FLOAT_EQ(a.kickForce, 100);
    EXPECT_FLOAT_EQ(a.noiseNextbotDistance, 20);
    EXPECT_EQ(a.shakeForce, (Vector3{0.1f, 0.1f, 0.1f}));

    const game::NBInGame chosen = game::NBInGame::New(7);
    EXPECT_EQ(chosen.id, 7);
    EXPECT_EQ(chosen.count, 1);
}

class TierClamp : public NextbotArena {};

// A lookup outside the table takes the nearest entry instead of failing: tier 9 reads the last
// tier, difficulty 7 the last multiplier, 2.5, and difficulty -2 the first, 1.0.
TEST_F(TierClamp, TierAndDifficultyOutsideTheTableAreClampedWithAWarning) {
    // The 99 marks the last entry, so the result shows which entry was read.
    manager->nextbotTiers.back().defaultSpeed = 99;
    EXPECT_FLOAT_EQ(manager->Tier(static_cast<NextbotTier>(9)).defaultSpeed, 99);
    EXPECT_TRUE(LogHas("Warning: Nextbot tier 9 has no entry"));
    EXPECT_FLOAT_EQ(manager->DifficultyMultiplier(NextbotTier::Medium, static_cast<DifficultyLevel>(7)),
                    2.5f);
    EXPECT_FLOAT_EQ(manager->DifficultyMultiplier(NextbotTier::Medium, static_cast<DifficultyLevel>(-2)),
                    1.0f);
    EXPECT_TRUE(LogHas("Warning: Difficulty level 7 has no multiplier"));

    // A short table (the component's own five slots) still serves a Tarvok nextbot, and the
    // lookup that SetSpeed repeats on every step is reported once, not on every step.
    manager->nextbotTiers.resize(5);
    // Tarvok, index 5, is now past the end of the table and is served by entry 4. Extreme, index
    // 3, is past these two multipliers and gets the last one, 1.5. The entry marked with 99 was
    // cut off by the resize, which is why 14 is expected below.
    manager->nextbotTiers[4].difficultyLevelSpeedMultiplier = {1.0f, 1.5f};
    const int before = CountLog("Warning:");
    for (int step = 0; step < 50; ++step) {
        EXPECT_FLOAT_EQ(manager->Tier(NextbotTier::Tarvok).defaultSpeed, 14);
        EXPECT_FLOAT_EQ(manager->DifficultyMultiplier(NextbotTier::Tarvok, DifficultyLevel::Extreme), 1.5f);
    }
    // Fifty steps with two lookups each may add two lines at most, one for the tier and one for
    // the multiplier. Counting from before the loop leaves out the earlier warnings.
    EXPECT_LE(CountLog("Warning:") - before, 2);
    manager->nextbotTiers.clear();
    // An empty table has no nearest entry, so the record defaults step in: speed 14 and multiplier
    // 1.
    EXPECT_FLOAT_EQ(manager->Tier(NextbotTier::Fast).defaultSpeed, 14);
    EXPECT_FLOAT_EQ(manager->DifficultyMultiplier(NextbotTier::Fast, DifficultyLevel::Hard), 1.0f);
}

TEST_F(TierClamp, StoredValuesAreClampedToTheEnumerations) {
    struct Case {
        int stored;
        DifficultyLevel expected;
        bool warns;
    } cases[] = {{-3, DifficultyLevel::Nerd, true},
                 {0, DifficultyLevel::Nerd, false},
                 {3, DifficultyLevel::Extreme, false},
                 {9, DifficultyLevel::Extreme, true}};
    for (const Case& c : cases) {
        // The log keeps the lines of earlier rows, so warnings are judged by the difference. The
        // two ends of the range, 0 and 3, have to stay silent.
        const int before = CountLog("Warning:");
        EXPECT_EQ(NextbotsManager::ClampDifficulty(c.stored, "a test"), c.expected) << c.stored;
        EXPECT_EQ(CountLog("Warning:") > before, c.warns) << c.stored;
    }
    EXPECT_EQ(NextbotsManager::ClampTier(12, "a record"), NextbotTier::Tarvok);
    EXPECT_EQ(NextbotsManager::ClampTier(-1, "a record"), NextbotTier::Nerd);
}

TEST_F(TierClamp, DifficultyPreferenceOutsideTheTableIsClampedAtSetUp) {
    // The nextbot reads the preference when it sets itself up in its first frame, so the value has
    // to be stored before that. Clamped to Extreme, it multiplies the tier speed: 14 * 2.5 = 35.
    world.prefs().SetInt("difficultyLevel", 9);
    Nextbot* nb = MakeNextbot({0, 0, 0});
    world.RunFrames(1);
    EXPECT_EQ(nb->difficultyLevel, DifficultyLevel::Extreme);
    EXPECT_TRUE(LogHas("Difficulty level 9 of the preference \"difficultyLevel\""));
    EXPECT_FLOAT_EQ(nb->defaultSummarySpeed, 14 * 2.5f);
}

TEST_F(TierClamp, MissingDifficultyPreferenceKeepsTheTemplateValue) {
    Nextbot* nb = MakeNextbot({0, 0, 0});
    // Set before the first frame, so set-up has the chance to overwrite it. With no stored
    // preference it must not, or Hard would turn into some other level.
    nb->difficultyLevel = DifficultyLevel::Hard;
    world.RunFrames(1);
    EXPECT_EQ(nb->difficultyLevel, DifficultyLevel::Hard);
}

// ---- Content files ----

class ContentFiles : public ::testing::Test {
protected:
    engine::World world;
    // Declared after world because it refers to it. Members are built in this order and destroyed
    // in reverse, so the scope ends while the World still exists.
    engine::WorldScope scope{world};
    std::filesystem::path dir;
    void SetUp() override {
        world.log().SetEchoToStderr(false);
        // Each test gets a folder of its own, emptied first, so files from an earlier run or
        // another test cannot supply something the test expects to be missing.
        dir = std::filesystem::path(NB_BINARY_DIR) / "nextbot_content_test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a loader.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

TEST_F(ContentFiles, ShippedContentCoversEveryTierWithPicturesAndSounds) {
    game::NextbotContent& c = game::LoadNextbotContent(world, NB_CONTENT_DIR);
    // Searching backwards from position 0 can match only at the start of a line, so this asks
    // whether the line begins with Error. Warnings are let through.
    for (const auto& line : world.log().History())
        EXPECT_EQ(line.rfind("Error", 0), std::string::npos) << line;
    ASSERT_GE(c.builtIn.size(), 8u);
    ASSERT_EQ(c.tiers.size(), 6u);
    for (const auto& t : c.tiers) EXPECT_EQ(t.difficultyLevelSpeedMultiplier.size(), 4u) << t.name;
    bool tiers[6] = {};
    int animated = 0;
    for (const auto& a : c.builtIn) {
        // The tier serves as an index into six flags, which relies on the loader holding it to the
        // enumeration.
        tiers[static_cast<int>(a->tier)] = true;
        EXPECT_TRUE(a->texture) << a->name;
        EXPECT_TRUE(a->audioClip) << a->name;
        // A texture can be set even though its picture was not found, as the Ghost record further
        // down shows, so its name is checked as well.
        EXPECT_NE(a->texture->name, "missing") << a->name;
        animated += a->HasFrames();
    }
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(tiers[i]) << "tier " << i;
    EXPECT_GE(animated, 2);
    ASSERT_TRUE(c.nullNextbot);
    EXPECT_TRUE(c.nullNextbot->texture);
    EXPECT_TRUE(c.reference);
    // Loaded once per World: the second call returns the same records.
    EXPECT_EQ(&game::LoadNextbotContent(world, NB_CONTENT_DIR), &c);
}

TEST_F(ContentFiles, ShortTierTableIsLoggedAndFilledFromTheDefaults) {
    // Five of the six tiers are given, A with one multiplier too few and B with one too many. Each
    // list still has to come out with four, and A's own third value, 3, has to survive the
    // filling.
    const std::string path = Write("tiers.json", R"({"tiers": [
        {"name": "A", "defaultSpeed": 5, "difficultyLevelSpeedMultiplier": [1, 2, 3]},
        {"name": "B", "defaultSpeed": -1, "difficultyLevelSpeedMultiplier": [1, 1, 1, 1, 9]},
        {"name": "C"}, {"name": "D"}, {"name": "E"}]})");
    auto table = game::LoadTierTable(path, world.log());
    ASSERT_EQ(table.size(), 6u);
    for (const auto& t : table) EXPECT_EQ(t.difficultyLevelSpeedMultiplier.size(), 4u) << t.name;
    EXPECT_FLOAT_EQ(table[0].defaultSpeed, 5);
    EXPECT_FLOAT_EQ(table[0].difficultyLevelSpeedMultiplier[2], 3);
    EXPECT_FLOAT_EQ(table[1].defaultSpeed, game::DefaultTierTable()[1].defaultSpeed);  // -1 refused
    EXPECT_TRUE(world.log().Contains("has 5 entries, not 6"));
    EXPECT_TRUE(world.log().Contains("has 3 difficulty multipliers, not 4"));
    EXPECT_TRUE(world.log().Contains("has 5 difficulty multipliers, not 4"));

    // A missing or broken file gives the whole default table.
    auto fallback = game::LoadTierTable((dir / "absent.json").string(), world.log());
    EXPECT_EQ(fallback.size(), 6u);
    // The text breaks off inside the array, so it is not valid JSON.
    auto broken = game::LoadTierTable(Write("broken.json", "{\"tiers\": [1, 2"), world.log());
    EXPECT_EQ(broken.size(), 6u);
}

TEST_F(ContentFiles, RecordNamingMissingFilesIsLoggedAndFallsBack) {
    // The three files named here do not exist. The picture is replaced, the sound stays empty and
    // the record counts as having no frames, so a user of a record can rely on a texture but has
    // to allow for a missing sound. Tier 12 is brought down to the last tier.
    const std::string path = Write("ghost.json", R"({"name": "Ghost", "texture": "pictures/none.png",
        "audioClip": "sounds/none.ogg", "gif": ["pictures/none_0.png"], "tier": 12, "hurtRange": [30, 10]})");
    auto a = game::LoadNextbotAttribute(path, dir.string(), world.log());
    ASSERT_TRUE(a);
    EXPECT_TRUE(world.log().Contains("Ghost names a missing picture"));
    EXPECT_TRUE(world.log().Contains("Ghost names a missing sound"));
    EXPECT_TRUE(a->texture);  // a plain stand-in, never empty
    EXPECT_FALSE(a->audioClip);
    EXPECT_FALSE(a->HasFrames());
    EXPECT_EQ(a->tier, NextbotTier::Tarvok);
    EXPECT_EQ(a->hurtRange, (game::Vector2Int{30, 10}));  // kept as written; the draw sorts it
}

// Numbers that pass a type check but would break the game (a NaN position, an overflow in the
// damage, a heal to 2^31) are held to their ranges at load, each with one warning naming the
// record and the field.
TEST_F(ContentFiles, RecordNumbersOutOfRangeAreClampedWithOneWarningEach) {
    struct Case {
        const char* field;
        const char* json;  // the field and its value
        // A lambda without captures converts to this plain function pointer, so each row brings
        // its own way to read the field. Integer fields are turned into float to share one
        // comparison.
        float (*read)(const NextbotAttribute&);
        float expected;
    };
    // The row with 99999999999 does not fit a 32-bit int; the expected 1000 shows that the value
    // is limited rather than wrapped when it is narrowed.
    const Case cases[] = {
        {"kickForce", R"("kickForce": 3.4e38)", [](const NextbotAttribute& a) { return a.kickForce; }, 10000},
        {"killForce", R"("killForce": -5)", [](const NextbotAttribute& a) { return a.killForce; }, 0},
        {"hurtRange x", R"("hurtRange": [-2147483648, 10])",
         [](const NextbotAttribute& a) { return float(a.hurtRange.x); }, 0},
        {"hurtRange y", R"("hurtRange": [0, 99999999999])",
         [](const NextbotAttribute& a) { return float(a.hurtRange.y); }, 1000},
        {"hurtRange x", R"("hurtRange": [-50, -10])",
         [](const NextbotAttribute& a) { return float(a.hurtRange.x); }, 0},
        {"gifTime", R"("gifTime": 1e30)", [](const NextbotAttribute& a) { return a.gifTime; }, 10},
        {"audioRange", R"("audioRange": 1e9)", [](const NextbotAttribute& a) { return a.audioRange; }, 1000},
        {"audioVolume", R"("audioVolume": 7)", [](const NextbotAttribute& a) { return a.audioVolume; }, 1},
        {"moovingTime", R"("moovingTime": -1)", [](const NextbotAttribute& a) { return a.moovingTime; }, 0},
        {"stopingMoovingTime", R"("stopingMoovingTime": 1e7)",
         [](const NextbotAttribute& a) { return a.stopingMoovingTime; }, 3600},
        {"shakeForce y", R"("shakeForce": [0, 1e20, 0])",
         [](const NextbotAttribute& a) { return a.shakeForce.y; }, 10},
        {"noiseNextbotDistance", R"("noiseNextbotDistance": 1e6)",
         [](const NextbotAttribute& a) { return a.noiseNextbotDistance; }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        world.log().History();
        // The log runs on across the rows, so only lines added after this point count for this
        // one.
        const std::size_t before = world.log().History().size();
        const std::string path = Write("odd.json", std::string(R"({"name": "Odd", )") + c.json + "}");
        auto a = game::LoadNextbotAttribute(path, dir.string(), world.log());
        ASSERT_TRUE(a);
        EXPECT_FLOAT_EQ(c.read(*a), c.expected);
        int warnings = 0;
        const auto& lines = world.log().History();
        // A line counts when it names both the record and the field. The space after the field
        // keeps a longer word with the same beginning from matching. Where both damage bounds are
        // negative, only the line about x is counted.
        for (std::size_t i = before; i < lines.size(); ++i)
            warnings += lines[i].find("Odd") != std::string::npos &&
                        lines[i].find(std::string(c.field) + " ") != std::string::npos;
        EXPECT_EQ(warnings, 1);
    }
}

// Two factors of 3e38 already overflow a float when multiplied. With the speed held to 200 and the
// player's factor to 10, the product of all three factors stays finite as long as the difficulty
// multiplier is held too, which the loop checks for each tier.
TEST_F(ContentFiles, TierNumbersAreHeldSoTheirProductsStayFinite) {
    // 1e300 is an ordinary double but too large for a float, so it tests that the limit also holds
    // for a value that would become infinite when narrowed.
    const std::string path = Write("tiers.json", R"({"tiers": [
        {"name": "A", "defaultSpeed": 3e38, "angularSpeed": 3e38, "acceleration": 3e38,
         "playerSpeedMultiplier": 3e38, "difficultyLevelSpeedMultiplier": [3e38, 1e300, 1, 1]},
        {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}, {"name": "F"}]})");
    auto table = game::LoadTierTable(path, world.log());
    ASSERT_EQ(table.size(), 6u);
    EXPECT_FLOAT_EQ(table[0].defaultSpeed, 200);
    EXPECT_FLOAT_EQ(table[0].playerSpeedMultiplier, 10);
    for (const auto& t : table)
        for (float m : t.difficultyLevelSpeedMultiplier) {
            EXPECT_TRUE(std::isfinite(t.defaultSpeed * m * t.playerSpeedMultiplier)) << t.name;
            EXPECT_TRUE(std::isfinite(t.acceleration * m) && std::isfinite(t.angularSpeed * m)) << t.name;
        }
    EXPECT_TRUE(world.log().Contains("defaultSpeed 3e+38 is outside 0.1 to 200"));
}

// A name the file system refuses (too long, a symlink loop) is one error for its record; the
// other records still load.
TEST_F(ContentFiles, PathsTheSystemRefusesSkipOnlyTheirRecord) {
    std::filesystem::create_directories(dir / "nextbots");
    // These two links point at each other, and a relative target is resolved from the folder of
    // the link, so following either one never reaches a file. The picture link leads into the same
    // loop.
    std::filesystem::create_symlink("loop_b", dir / "nextbots" / "loop_a.json");
    std::filesystem::create_symlink("loop_a.json", dir / "nextbots" / "loop_b");
    std::filesystem::create_symlink("loop_a.json", dir / "nextbots" / "loop_pic.png");
    // Common file systems limit a name to 255 bytes. With 300 letters even asking whether the file
    // exists is an error, and the std::filesystem queries that take no error code throw on it.
    const std::string longName(300, 'n');
    std::ofstream(dir / "nextbots" / "good.json") << R"({"name": "Good"})";
    std::ofstream(dir / "nextbots" / "pictured.json")
        << R"({"name": "Pictured", "texture": "nextbots/loop_pic.png", "gif": "nextbots/)" + longName +
               R"(", "audioClip": "nextbots/)" + longName + R"(.ogg"})";
    std::ofstream(dir / "nextbots" / "nextbots.json")
        << R"({"builtIn": [")" + longName + R"(.json", "loop_a.json", "good.json", "pictured.json"]})";
    game::NextbotContent& c = game::LoadNextbotContent(world, dir.string());
    // Refused records leave no gap: good.json is third in the list but becomes index 0.
    ASSERT_EQ(c.builtIn.size(), 2u);
    EXPECT_EQ(c.builtIn[0]->name, "Good");
    EXPECT_EQ(c.builtIn[1]->name, "Pictured");
    EXPECT_TRUE(c.builtIn[1]->texture);
    int errors = 0;
    for (const auto& line : world.log().History()) errors += line.rfind("Error: Nextbot record", 0) == 0;
    EXPECT_EQ(errors, 5);  // the two records, the picture, the frames and the sound
}

TEST_F(ContentFiles, MissingContentFolderStillGivesANextbot) {
    // The folder exists but is empty, as SetUp has just made it. The loader still supplies one
    // record with a picture, a null nextbot and six tiers, so the fallback to built-in 0 has
    // something to return.
    game::NextbotContent& c = game::LoadNextbotContent(world, dir.string());
    ASSERT_EQ(c.builtIn.size(), 1u);
    EXPECT_TRUE(c.builtIn[0]->texture);
    EXPECT_TRUE(c.nullNextbot);
    EXPECT_EQ(c.tiers.size(), 6u);
}

// ---- --nextbots ----

TEST(NextbotsOption, ParsesPairsAndRefusesBadInput) {
    engine::World world;
    world.log().SetEchoToStderr(false);
    // The text is a list of id:count pairs split by commas. A repeated id adds up its counts, so
    // 2:1,2:2 becomes 2:3. Negative ids are accepted, counts below 1 are not. One bad part, such
    // as a trailing comma, a stray letter, a leading space or a number too large for an int,
    // refuses the whole text.
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        {"0:1,2:3", true, {{0, 1}, {2, 3}}},
        {"-1:2", true, {{-1, 2}}},
        {"2:1,2:2", true, {{2, 3}}},
        {"", false, {}},
        {"1", false, {}},
        {"a:1", false, {}},
        {"1:0", false, {}},
        {"1:-2", false, {}},
        {"1:2,", false, {}},
        {"1:2x", false, {}},
        {" 1:2", false, {}},
        {"1:99999999999", false, {}},
    };
    for (const Case& c : cases) {
        // A marker entry that no row expects. Success has to replace it and failure has to leave
        // it alone, so the list shows which of the two happened.
        game::NextbotsManager::nbsInGame(world) = {game::NBInGame{5, 5}};
        std::string error;
        EXPECT_EQ(game::ParseNextbotsOption(world, c.text, error), c.ok) << c.text;
        const auto& list = game::NextbotsManager::nbsInGame(world);
        if (c.ok) {
            ASSERT_EQ(list.size(), c.expected.size()) << c.text;
            for (std::size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i].id, c.expected[i].first) << c.text;
                EXPECT_EQ(list[i].count, c.expected[i].second) << c.text;
            }
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
            ASSERT_EQ(list.size(), 1u) << c.text;  // unchanged
            EXPECT_EQ(list[0].id, 5);
        }
    }
}

}  // namespace
}  // namespace nbtest
