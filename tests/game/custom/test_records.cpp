// Custom nextbot records: slots and their holes, start-up loading with its progress text, the
// descriptor a record becomes, and the number rules the builder stores by.
#include "tests/game/custom/CustomFixture.h"

#include "engine/core/Prefs.h"
#include "game/custom/CustomNextbotRecords.h"

namespace nbtest {
namespace {

using game::NextbotFileLoader;

// The expected figures fit a single-precision ratio times 100, rounded up. With 5 slots, 3/5 is
// held slightly above 0.6, so the product lands just over 60 and shows as 61, while 1/5, 2/5 and
// 4/5 come out exact. With 3 slots, 33.3 becomes 34 and 66.7 becomes 67. Double precision or
// rounding to nearest would change these texts.
TEST(CustomRecords, ProgressPercentInSinglePrecision) {
    struct Case {
        int slots;
        std::vector<int> shown;
    };
    for (const Case& c :
         {Case{5, {0, 20, 40, 61, 80, 100}}, Case{3, {0, 34, 67, 100}}, Case{4, {0, 25, 50, 75, 100}}}) {
        std::vector<int> got;
        // The bound is inclusive, so five slots give six readings, from nothing loaded (0) to
        // every slot passed (100).
        for (int loaded = 0; loaded <= c.slots; ++loaded)
            got.push_back(game::LoadingPercent(loaded, c.slots));
        EXPECT_EQ(got, c.shown) << c.slots << " slots";
    }
    EXPECT_EQ(game::LoadingProgressText(61), "Loading nextbots 61%...");
}

TEST(CustomRecords, NumberFieldsAndClamps) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // One leading sign is allowed, but at least one digit must follow and the whole text must be
    // used up: "+7" is 7, while "+-3", " 3" and "12a" give no value. A number beyond int, such as
    // 99999999999, also gives no value instead of wrapping; 2147483647 is the largest that fits.
    for (const Case& c : {Case{"42", 42}, Case{"-5", -5}, Case{"+7", 7}, Case{"0", 0}, Case{"", std::nullopt},
                          Case{"-", std::nullopt}, Case{"+", std::nullopt}, Case{"12a", std::nullopt},
                          Case{"abc", std::nullopt}, Case{" 3", std::nullopt}, Case{"+-3", std::nullopt},
                          Case{"99999999999", std::nullopt}, Case{"2147483647", 2147483647}})
        EXPECT_EQ(game::ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
    // The lower bounds differ: damage is kept in 1 to 100, so 0 becomes 1, while shake is kept in
    // 0 to 100, so it can be turned off.
    EXPECT_EQ(game::ClampDamage(150), 100);
    EXPECT_EQ(game::ClampDamage(0), 1);
    EXPECT_EQ(game::ClampShake(-5), 0);
    EXPECT_EQ(game::ClampShake(250), 100);
}

TEST(CustomRecords, DeleteAndRecreateLeaveHolesAndNeverLowerTheCount) {
    engine::Prefs prefs;
    // The three names take CNBName0 to CNBName2 and leave CNBCount at 3.
    for (const char* n : {"A", "B", "C"}) game::AddRecordSlot(prefs, n);
    for (const char* s : {"ImgPath", "VidPath", "AdPath"}) prefs.SetString(std::string("A") + s, "/x");
    for (const char* s : {"_TIER", "_DMGMIN", "_DMGMAX", "_SH"}) prefs.SetInt(std::string("A") + s, 3);
    // This key resembles "A_TIER" apart from its case and ending. It must survive, so deletion has
    // to remove exact keys, not whatever looks similar.
    prefs.SetString("a_TIER_kept", "other key");

    game::DeleteRecord(prefs, "A");
    // The count is the end of the slot range, not the number of records. A new name goes into the
    // slot the count points at, so lowering it to 2 here would make the next add overwrite "C" in
    // slot 2.
    EXPECT_EQ(prefs.GetInt("CNBCount"), 3);
    EXPECT_FALSE(prefs.HasKey("CNBName0"));
    EXPECT_EQ(prefs.GetString("CNBName1"), "B");
    for (const char* s : {"ImgPath", "VidPath", "AdPath", "_TIER", "_DMGMIN", "_DMGMAX", "_SH"})
        EXPECT_FALSE(prefs.HasKey(std::string("A") + s)) << s;
    EXPECT_TRUE(prefs.HasKey("a_TIER_kept"));

    // Recreating takes a new slot; deleting a name that is not there changes no slot.
    game::AddRecordSlot(prefs, "A");
    EXPECT_EQ(prefs.GetString("CNBName3"), "A");
    EXPECT_EQ(prefs.GetInt("CNBCount"), 4);
    game::DeleteRecord(prefs, "Nobody");
    game::DeleteRecord(prefs, "C");
    EXPECT_EQ(prefs.GetInt("CNBCount"), 4);
    // Slots 0 and 2 are now holes, with "B" in 1 and "A" in 3; nothing moves down to fill them.
    EXPECT_FALSE(prefs.HasKey("CNBName2"));
    EXPECT_EQ(prefs.GetString("CNBName3"), "A");
}

// Start-up loading over stored records, driven through the panel's opening.
TEST(CustomRecords, StartUpLoadingShowsProgressAndSkipsHoles) {
    MenuWorld m;
    engine::Prefs& prefs = m.world.prefs();
    for (const char* n : {"One", "Two", "Three", "Four", "Five"}) game::AddRecordSlot(prefs, n);
    // Only the name key goes and CNBCount stays at 5, so the loader still has five slots to walk
    // but four records to build.
    prefs.DeleteKey("CNBName1");  // a hole
    // Neither the "Error" image path nor the empty FourAdPath keeps "Four" out: it is one of the
    // four records counted below.
    prefs.SetString("FourImgPath", "Error");
    prefs.SetString("FourAdPath", "");
    prefs.SetInt("Five_TIER", 4);
    prefs.SetInt("Five_DMGMIN", 5);
    prefs.SetInt("Five_DMGMAX", 9);
    prefs.SetInt("Five_SH", 25);

    ASSERT_TRUE(m.Click("/OpenNextbots"));
    EXPECT_TRUE(m.Find("/LoadCNBPanel")->activeSelf());
    // This text is on the panel before any loading frame has run; the first frame replaces it with
    // 0%.
    EXPECT_EQ(m.TextOf("/LoadCNBPanel/Progress"), "Loading nextbots 1%...");
    std::vector<std::string> shown;
    // The limit of 20 frames makes a stuck load fail instead of hanging. Repeated texts are folded
    // into one, so the order of the texts is checked, not how many frames each stays up.
    for (int i = 0; i < 20 && !m.panel().isInitialized; ++i) {
        m.world.RunFrames(1);
        const std::string t = m.TextOf("/LoadCNBPanel/Progress");
        if (shown.empty() || shown.back() != t) shown.push_back(t);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading nextbots 0%...", "Loading nextbots 20%...",
                                               "Loading nextbots 40%...", "Loading nextbots 61%...",
                                               "Loading nextbots 80%...", "Loading nextbots 100%..."}));
    EXPECT_FALSE(m.Find("/LoadCNBPanel")->activeSelf());

    // The list closes up over the hole, so a list index is not a slot number: "Three" sits in slot
    // 2 but at index 1, and "Five" in slot 4 but at index 3.
    ASSERT_EQ(m.customs().size(), 4u);
    EXPECT_EQ(m.customs()[0]->name, "One");
    EXPECT_EQ(m.customs()[1]->name, "Three");
    const auto& five = m.customs()[3];
    EXPECT_EQ(five->name, "Five");
    EXPECT_TRUE(five->isCustom);
    EXPECT_FLOAT_EQ(five->audioVolume, 1.0f);
    EXPECT_EQ(five->tier, game::NextbotTier::Jumping);
    EXPECT_EQ(five->hurtRange, (game::Vector2Int{5, 9}));
    // The stored shake of 25 is divided by 1000 to give the force.
    EXPECT_FLOAT_EQ(five->shakeForce.y, 0.025f);
    EXPECT_TRUE(five->shake);
    EXPECT_FALSE(five->texture2d);
    // Everything else is the reference's.
    const auto& ref = m.loader().refAttribute;
    EXPECT_FLOAT_EQ(five->kickForce, ref->kickForce);
    EXPECT_FLOAT_EQ(five->killForce, ref->killForce);
    EXPECT_FLOAT_EQ(five->audioRange, ref->audioRange);
    EXPECT_FLOAT_EQ(five->noiseNextbotDistance, ref->noiseNextbotDistance);
    EXPECT_FLOAT_EQ(five->stopingMoovingTime, ref->stopingMoovingTime);
    // "One" has no stored _SH, so its shake flag stays as the reference has it.
    EXPECT_EQ(m.customs()[0]->shakeForce.x, 0.0f);
    EXPECT_EQ(m.customs()[0]->shake, ref->shake);

    // The list outlives the opening: a second call finds it filled and loads nothing.
    m.loader().LoadCustomNextbots();
    EXPECT_FALSE(m.loader().loadNextbots);
    EXPECT_EQ(NextbotFileLoader::FindCustomNextbotIndex(m.world, "Three"), 1);
    // The name lookup is case-sensitive, and a miss gives null.
    EXPECT_EQ(NextbotFileLoader::FindCustomNextbot(m.world, "three"), nullptr);
}

TEST(CustomRecords, AllHolesStillEndTheLoading) {
    MenuWorld m;
    // A count with no name keys makes all four slots holes. The load must still reach its end and
    // 100%, though it never builds a record.
    m.world.prefs().SetInt("CNBCount", 4);
    m.OpenPanel();
    EXPECT_TRUE(m.customs().empty());
    EXPECT_EQ(m.TextOf("/LoadCNBPanel/Progress"), "Loading nextbots 100%...");
}

}  // namespace
}  // namespace nbtest
