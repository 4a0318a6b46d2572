// The custom nextbot builder: what a creation stores, overwriting in place, the number
// fields' clamps and safe parsing, and input that arrives while a creation runs.
#include "engine/core/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/custom/CustomNextbotRecords.h"
#include "tests/game/custom/CustomFixture.h"

namespace nbtest {
namespace {

// Drives the builder form with clicks and typed text, then compares what the prefs hold, what the
// list of custom nextbots holds and what the form shows. A press on Create writes the record
// first; the nextbot joins the list later, and isCreating drops only once the choice has been
// emptied. Tests therefore run frames until the state they need is reached before they read it.
// Records are stored under the nextbot's name plus a suffix, while CNBCount and the numbered
// CNBName entries keep the order.
const std::string kCells = "/NextbotPanel/Scroll/Viewport/Content/";

struct BuilderTest : ::testing::Test {
    MenuWorld m;
    TempDir dir;
    // Must stay below dir, since members are built in order of declaration and the path comes from
    // it. The width of 4 is read back later from the loaded texture.
    std::string png = WritePng(dir.File("a.png"), 4, 4, 1, 2, 3);
    engine::Prefs& prefs() { return m.world.prefs(); }
    engine::InputField* Field(const std::string& name) {
        return m.Find("/AddNextbotPanel/" + name)->GetComponent<engine::InputField>();
    }
    // Opens the builder empty and picks a picture.
    void OpenWithPicture() {
        ASSERT_TRUE(m.Click(kCells + "Create"));
        // The answer is queued before the press that asks for it.
        m.picker().Answer(png);
        ASSERT_TRUE(m.Click("/AddNextbotPanel/PickImage"));
        // Loading ends in its own time, so frames run until the picture is there.
        ASSERT_TRUE(RunUntil(m.world, [&] { return m.loader().hasImage(); }));
    }
    // Leaves the builder for the choice panel, whose cells the next step presses.
    void Reopen() { ASSERT_TRUE(m.Click("/AddNextbotPanel/Back")); }
};

TEST_F(BuilderTest, CreatingStoresTheRecordAndEmptiesTheChoiceAfterHalfASecond) {
    m.OpenPanel();
    // Chooses a built-in nextbot, so that emptying the choice later has something to remove.
    ASSERT_TRUE(m.Click(kCells + m.panel().nextbotsManager->nextbotAttributes[0]->name));
    ASSERT_EQ(m.chosen().size(), 1u);
    OpenWithPicture();
    EXPECT_FALSE(m.Find("/AddNextbotPanel/Create")->activeSelf());  // no name yet
    ASSERT_TRUE(m.Type("/AddNextbotPanel/Name", "A"));
    EXPECT_EQ(m.TextOf("/AddNextbotPanel/Create"), "Create");
    ASSERT_TRUE(engine::ui::SelectOption(m.world, MenuWorld::kRoot + "/AddNextbotPanel/Tier", 3));

    ASSERT_TRUE(m.Click("/AddNextbotPanel/Create"));
    // The record is checked before the wait for the nextbot to load: it is written by the press
    // itself.
    EXPECT_EQ(prefs().GetString("AImgPath"), png);
    EXPECT_EQ(prefs().GetString("AVidPath"), "");
    EXPECT_EQ(prefs().GetString("AAdPath"), "");
    EXPECT_EQ(prefs().GetInt("A_TIER"), 3);
    // The damage fields were not touched, so the values they started with are stored.
    EXPECT_EQ(prefs().GetInt("A_DMGMIN"), 50);
    EXPECT_EQ(prefs().GetInt("A_DMGMAX"), 70);
    EXPECT_EQ(prefs().GetInt("A_SH"), 0);
    // Waits for the list and not for isCreating, which would already be past the half second
    // examined below.
    ASSERT_TRUE(RunUntil(m.world, [&] { return m.customs().size() == 1; }));
    EXPECT_EQ(prefs().GetString("CNBName0"), "A");
    EXPECT_EQ(prefs().GetInt("CNBCount"), 1);
    const auto a = m.customs()[0];
    EXPECT_EQ(a->tier, game::NextbotTier::Fast);
    EXPECT_EQ(a->hurtRange, (game::Vector2Int{50, 70}));
    ASSERT_TRUE(a->texture2d);
    EXPECT_EQ(a->texture2d->width(), 4);

    // The choice stays until the half second has passed, then the panel rebuilds.
    m.world.RunSeconds(0.4f);
    EXPECT_EQ(m.chosen().size(), 1u);
    EXPECT_TRUE(m.loader().isCreating());
    // Together 0.4 s and 0.2 s make 0.6 s, just past the half second.
    m.world.RunSeconds(0.2f);
    EXPECT_TRUE(m.chosen().empty());
    EXPECT_FALSE(m.loader().isCreating());
    ASSERT_EQ(m.panel().customPanels.size(), 1u);
    EXPECT_EQ(m.panel().customPanels[0]->name(), "A");
    // The form renewed: the numbers and tier are the reference's again.
    EXPECT_EQ(Field("DamageMin")->text(), "50");
    EXPECT_EQ(m.Find("/AddNextbotPanel/Tier")->GetComponent<engine::Dropdown>()->value(),
              static_cast<int>(m.loader().refAttribute->tier));
    EXPECT_TRUE(m.world.log().Contains("IMG LOADED " + png));
}

TEST_F(BuilderTest, OverwritingKeepsSlotAndId) {
    m.OpenPanel();
    m.BuildNextbot("A", png, "");
    Reopen();
    m.BuildNextbot("B", png, "");
    ASSERT_EQ(m.customs().size(), 2u);
    // Holding this pointer keeps the old descriptor alive, so its address cannot be reused and the
    // inequality below really proves a new object.
    const auto oldA = m.customs()[0];
    Reopen();

    // Edit A: its cell's edit button fills the builder from the record.
    ASSERT_TRUE(m.Click(kCells + "A"));
    ASSERT_TRUE(m.Click(kCells + "A/Count/Edit"));
    EXPECT_TRUE(m.Find("/AddNextbotPanel")->activeSelf());
    EXPECT_EQ(m.TextOf("/AddNextbotPanel/Name"), "A");
    EXPECT_EQ(m.TextOf("/AddNextbotPanel/Create"), "Overwrite");
    EXPECT_EQ(Field("DamageMax")->text(), "70");
    ASSERT_TRUE(m.Type("/AddNextbotPanel/DamageMax", "90"));
    ASSERT_TRUE(m.Click("/AddNextbotPanel/Create"));
    ASSERT_TRUE(RunUntil(m.world, [&] { return !m.loader().isCreating(); }));

    ASSERT_EQ(m.customs().size(), 2u);
    // The slot gets a new descriptor; the old one is not edited in place.
    EXPECT_NE(m.customs()[0], oldA);
    EXPECT_EQ(m.customs()[0]->name, "A");
    EXPECT_EQ(m.customs()[0]->hurtRange.y, 90);
    EXPECT_EQ(prefs().GetInt("CNBCount"), 2);
    EXPECT_EQ(prefs().GetString("CNBName0"), "A");
    EXPECT_TRUE(m.chosen().empty());

    // A name differing only in case is a new nextbot.
    ASSERT_TRUE(m.Type("/AddNextbotPanel/Name", "a"));
    EXPECT_EQ(m.TextOf("/AddNextbotPanel/Create"), "Create");
    ASSERT_TRUE(m.Click("/AddNextbotPanel/Create"));
    ASSERT_TRUE(RunUntil(m.world, [&] { return !m.loader().isCreating(); }));
    EXPECT_EQ(m.customs().size(), 3u);
    // A and B hold slots 0 and 1, so the new name takes slot 2.
    EXPECT_EQ(prefs().GetString("CNBName2"), "a");
}

TEST_F(BuilderTest, NumberFieldsClampAndUnreadableTextCountsAsEmpty) {
    m.OpenPanel();
    OpenWithPicture();
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
    };
    // The order matters to the checks after the loop: the last entries leave both damages at 1 and
    // the shake at 40.
    for (const Case& c :
         {Case{"DamageMin", "150", "100"}, Case{"DamageMin", "0", "1"}, Case{"DamageMax", "-7", "1"},
          Case{"Shake", "-5", "0"}, Case{"Shake", "250", "100"}, Case{"Shake", "40", "40"}}) {
        ASSERT_TRUE(m.Type("/AddNextbotPanel/" + std::string(c.field), c.typed));
        // The clamped value is also written back into the field, so 150 shows as 100.
        EXPECT_EQ(Field(c.field)->text(), c.shown) << c.field << " " << c.typed;
    }
    // A reference to the loader's own pointer, so it follows whichever descriptor the loader is
    // working on.
    const auto& work = m.loader().customAttribute;
    EXPECT_EQ(work->hurtRange, (game::Vector2Int{1, 1}));
    EXPECT_TRUE(work->shake);
    // The force is the percentage divided by 1000: 40 gives 0.04.
    EXPECT_FLOAT_EQ(work->shakeForce.z, 0.04f);
    ASSERT_TRUE(m.Type("/AddNextbotPanel/Shake", "0"));
    EXPECT_FALSE(work->shake);

    // Texts that are no whole number leave the descriptor alone in the handlers ...
    for (const char* bad : {"", "-", "+", "12x", "99999999999"}) {
        // Calls the handlers directly, without the field. The last text is all digits but too
        // large for a 32-bit int.
        m.loader().SetMinDamage(bad);
        m.loader().SetShakeForce(bad);
    }
    EXPECT_EQ(work->hurtRange.x, 1);
    EXPECT_FALSE(work->shake);

    // ... and store the reference's value (shake 0); what is stored is clamped even when no
    // handler ran.
    Field("DamageMin")->SetTextWithoutNotify("-");
    // Setting the text without notifying skips the handlers, so only the clamp made while storing
    // can turn 500 into 100.
    Field("DamageMax")->SetTextWithoutNotify("500");
    Field("Shake")->SetTextWithoutNotify("-");
    ASSERT_TRUE(m.Type("/AddNextbotPanel/Name", "N"));
    ASSERT_TRUE(m.Click("/AddNextbotPanel/Create"));
    const auto& ref = m.loader().refAttribute;
    EXPECT_EQ(prefs().GetInt("N_DMGMIN"), game::ClampDamage(ref->hurtRange.x));
    EXPECT_EQ(prefs().GetInt("N_DMGMAX"), 100);
    EXPECT_EQ(prefs().GetInt("N_SH"), 0);
    Field("Shake")->SetTextWithoutNotify("");
    ASSERT_TRUE(RunUntil(m.world, [&] { return !m.loader().isCreating(); }));
    m.loader().SetMinDamage("99999999999");
    // This is the largest 32-bit int, so it can be read and is then clamped to 100, while the
    // longer number above counts as unreadable.
    m.loader().SetMaxDamage("2147483647");
    Field("DamageMin")->SetTextWithoutNotify("");
    ASSERT_TRUE(m.Click("/AddNextbotPanel/Create"));
    EXPECT_EQ(prefs().GetInt("N_DMGMAX"), 100);
    EXPECT_EQ(prefs().GetInt("N_DMGMIN"), game::ClampDamage(ref->hurtRange.x));
}

TEST_F(BuilderTest, InputDuringACreationIsIgnored) {
    m.OpenPanel();
    OpenWithPicture();
    ASSERT_TRUE(m.Type("/AddNextbotPanel/Name", "First"));
    ASSERT_TRUE(m.Click("/AddNextbotPanel/Create"));
    ASSERT_TRUE(m.loader().isCreating());
    // A copy of the pointer, so it still names the descriptor being created after the form renews.
    const auto working = m.loader().customAttribute;

    // Another press, a new name, a number edit, a tier and a pick change nothing of it.
    ASSERT_TRUE(m.Type("/AddNextbotPanel/Name", "Second"));
    m.loader().CreateNB();
    ASSERT_TRUE(m.Type("/AddNextbotPanel/DamageMin", "9"));
    m.loader().SetTier(5);
    // A pick that got through would add a request to the picker, so an unchanged count shows it
    // was stopped earlier.
    const std::size_t asked = m.picker().requests().size();
    m.loader().LoadSound();
    EXPECT_EQ(m.picker().requests().size(), asked);
    EXPECT_EQ(working->name, "First");
    EXPECT_EQ(working->hurtRange.x, 50);
    EXPECT_NE(working->tier, game::NextbotTier::Tarvok);

    ASSERT_TRUE(RunUntil(m.world, [&] { return !m.loader().isCreating(); }));
    ASSERT_EQ(m.customs().size(), 1u);
    // The descriptor that was being worked on is itself the one listed, not a copy.
    EXPECT_EQ(m.customs()[0], working);
    EXPECT_EQ(prefs().GetString("CNBName0"), "First");
    // A second creation would have taken slot 1 and stored a tier under its own name.
    EXPECT_FALSE(prefs().HasKey("CNBName1"));
    EXPECT_FALSE(prefs().HasKey("Second_TIER"));

    // Once the form has renewed, input reaches it again.
    ASSERT_TRUE(m.Type("/AddNextbotPanel/DamageMin", "9"));
    // Read from the loader again, because working now belongs to the finished nextbot.
    EXPECT_EQ(m.loader().customAttribute->hurtRange.x, 9);
}

}  // namespace
}  // namespace nbtest
