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

TEST_F(IdSpace, ResolvesBelowZeroBuiltInCustomAndOutOfRange) {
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

TEST_F(TierClamp, TierAndDifficultyOutsideTheTableAreClampedWithAWarning) {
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
    manager->nextbotTiers[4].difficultyLevelSpeedMultiplier = {1.0f, 1.5f};
    const int before = CountLog("Warning:");
    for (int step = 0; step < 50; ++step) {
        EXPECT_FLOAT_EQ(manager->Tier(NextbotTier::Tarvok).defaultSpeed, 14);
        EXPECT_FLOAT_EQ(manager->DifficultyMultiplier(NextbotTier::Tarvok, DifficultyLevel::Extreme), 1.5f);
    }
    EXPECT_LE(CountLog("Warning:") - before, 2);
    manager->nextbotTiers.clear();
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
        const int before = CountLog("Warning:");
        EXPECT_EQ(NextbotsManager::ClampDifficulty(c.stored, "a test"), c.expected) << c.stored;
        EXPECT_EQ(CountLog("Warning:") > before, c.warns) << c.stored;
    }
    EXPECT_EQ(NextbotsManager::ClampTier(12, "a record"), NextbotTier::Tarvok);
    EXPECT_EQ(NextbotsManager::ClampTier(-1, "a record"), NextbotTier::Nerd);
}

TEST_F(TierClamp, DifficultyPreferenceOutsideTheTableIsClampedAtSetUp) {
    world.prefs().SetInt("difficultyLevel", 9);
    Nextbot* nb = MakeNextbot({0, 0, 0});
    world.RunFrames(1);
    EXPECT_EQ(nb->difficultyLevel, DifficultyLevel::Extreme);
    EXPECT_TRUE(LogHas("Difficulty level 9 of the preference \"difficultyLevel\""));
    EXPECT_FLOAT_EQ(nb->defaultSummarySpeed, 14 * 2.5f);
}

TEST_F(TierClamp, MissingDifficultyPreferenceKeepsTheTemplateValue) {
    Nextbot* nb = MakeNextbot({0, 0, 0});
    nb->difficultyLevel = DifficultyLevel::Hard;
    world.RunFrames(1);
    EXPECT_EQ(nb->difficultyLevel, DifficultyLevel::Hard);
}

// ---- Content files ----

class ContentFiles : public ::testing::Test {
protected:
    engine::World world;
    engine::WorldScope scope{world};
    std::filesystem::path dir;
    void SetUp() override {
        world.log().SetEchoToStderr(false);
        dir = std::filesystem::path(NB_BINARY_DIR) / "nextbot_content_test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

TEST_F(ContentFiles, ShippedContentCoversEveryTierWithPicturesAndSounds) {
    game::NextbotContent& c = game::LoadNextbotContent(world, NB_CONTENT_DIR);
    for (const auto& line : world.log().History())
        EXPECT_EQ(line.rfind("Error", 0), std::string::npos) << line;
    ASSERT_GE(c.builtIn.size(), 8u);
    ASSERT_EQ(c.tiers.size(), 6u);
    for (const auto& t : c.tiers) EXPECT_EQ(t.difficultyLevelSpeedMultiplier.size(), 4u) << t.name;
    bool tiers[6] = {};
    int animated = 0;
    for (const auto& a : c.builtIn) {
        tiers[static_cast<int>(a->tier)] = true;
        EXPECT_TRUE(a->texture) << a->name;
        EXPECT_TRUE(a->audioClip) << a->name;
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
    auto broken = game::LoadTierTable(Write("broken.json", "{\"tiers\": [1, 2"), world.log());
    EXPECT_EQ(broken.size(), 6u);
}

TEST_F(ContentFiles, RecordNamingMissingFilesIsLoggedAndFallsBack) {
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

TEST_F(ContentFiles, MissingContentFolderStillGivesANextbot) {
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
