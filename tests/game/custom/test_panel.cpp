// The nextbot choice panel: grid layout, toggling nextbots in and out, counts with the minus
// button's state, the delete dialog, and the loading overlay of the first opening.
#include "engine/audio/AudioSource.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/custom/CustomNextbotRecords.h"
#include "tests/game/custom/CustomFixture.h"

namespace nbtest {
namespace {

using engine::Vector2;

// Anchors and pivot all sit at {0, 1}, the parent's top left corner. Positions can then be read as
// offsets from that corner, with y going negative downwards.
engine::RectTransform* Rect(engine::GameObject& parent, const std::string& name, Vector2 size) {
    engine::RectTransform* rt = engine::ui::CreateRect(parent, name);
    engine::ui::Place(*rt, {0, 1}, {0, 1}, {0, 0}, size, {0, 1});
    return rt;
}

TEST(NextbotPanelLayout, GridPitchAndCustomCellPlaces) {
    QuietWorld q;
    engine::World& w = q.world;
    engine::Canvas* canvas = engine::ui::CreateCanvas(w, "Canvas");
    engine::GameObject& root = canvas->gameObject();
    auto* manager = w.CreateGameObject("Manager")->AddComponent<game::NextbotsManager>();
    // Four built-in nextbots, and with the one button below they fill five cells.
    for (int i = 0; i < 4; ++i)
        manager->nextbotAttributes.push_back(std::make_shared<game::NextbotAttribute>());
    engine::RectTransform* templ = Rect(root, "Template", {100, 100});
    templ->gameObject().AddComponent<engine::Image>();
    engine::RectTransform* content = Rect(root, "Content", {10, 200});

    auto* panel = w.CreateGameObject("Panel", &root.transform())->AddComponent<game::NextbotPanel>();
    panel->nextbotsManager = manager;
    panel->nextbotPanel = &templ->gameObject();
    panel->charactersContent = content;
    // One leading cell is a button and not a nextbot, so a nextbot's cell index is its id plus 1.
    panel->buttonsCount = 1;
    for (int s = 0; s < 5; ++s)
        panel->panels.emplace_back(&Rect(root, "Cell" + std::to_string(s), {100, 100})->gameObject());
    // Makes a custom cell with the same size and corner anchoring as the fixed ones, so that its
    // position can be compared directly with the grid.
    panel->nextbotPanelCustom =
        engine::Prefab{"Cell", [](engine::GameObject& g) {
                           engine::ui::Place(*g.AddComponent<engine::RectTransform>(), {0, 1}, {0, 1}, {0, 0},
                                             {100, 100}, {0, 1});
                       }};
    w.RunFrames(1);

    panel->ReloadCustomPanels();
    EXPECT_FLOAT_EQ(content->rect().width, 300.0f);  // ceil((4 + 1) / 2) columns
    EXPECT_TRUE(panel->customPanels.empty());

    // With two customs there are 4 + 1 + 2 = 7 cells, so ceil(7 / 2) = 4 columns and a content
    // width of 400.
    for (const char* n : {"A", "B"}) {
        auto a = std::make_shared<game::NextbotAttribute>();
        a->name = n;
        a->isCustom = true;
        game::NextbotsManager::customNexbotAttributes(w).push_back(a);
    }
    // Scrolled away on purpose: the reload has to bring the content back to its start.
    content->anchoredPosition = {-50, 0};
    panel->ReloadCustomPanels();
    EXPECT_FLOAT_EQ(content->rect().width, 400.0f);
    EXPECT_EQ(content->anchoredPosition, (Vector2{0, 0}));
    ASSERT_EQ(panel->customPanels.size(), 2u);
    EXPECT_EQ(panel->customPanels[0]->name(), "A");
    // Cells fill a column of two rows before moving right. A is cell 5: column 5 / 2 = 2, row 1,
    // which gives (200, -100). B is cell 6: column 3, row 0, which gives (300, 0).
    EXPECT_EQ(panel->customPanels[0]->GetComponent<engine::RectTransform>()->anchoredPosition,
              (Vector2{200, -100}));
    EXPECT_EQ(panel->customPanels[1]->GetComponent<engine::RectTransform>()->anchoredPosition,
              (Vector2{300, 0}));

    // A pitch factor spreads the grid and shifts it by the offset.
    panel->panelPosScale = {1.5f, 1.0f};
    panel->ReloadCustomPanels();
    // The offset is the growth of the pitch: 100 * (1.5 - 1) = 50 across, and none down because
    // that factor is 1.
    EXPECT_EQ(panel->panelPosOffset(), (Vector2{50, 0}));
    // The offset plus four columns of 100 * 1.5, which is 650.
    EXPECT_FLOAT_EQ(content->rect().width, 50.0f + 4 * 150.0f);
    // A keeps column 2 and row 1: 50 + 2 * 150 = 350 across, still 100 down.
    EXPECT_EQ(panel->customPanels[0]->GetComponent<engine::RectTransform>()->anchoredPosition,
              (Vector2{350, -100}));

    // Lookups past either list find nothing.
    EXPECT_EQ(panel->FindPanel(-2), nullptr);
    // Ids run on from the built-ins into the customs. Id 5 is cell 6, the second custom and the
    // last one, so 6 is past the end; id 3 is cell 4, the last fixed panel.
    EXPECT_EQ(panel->FindPanel(6), nullptr);
    EXPECT_EQ(panel->FindPanel(5), panel->customPanels[1].get());
    EXPECT_EQ(panel->FindPanel(3), panel->panels[4].get());
}

const std::string kCells = "/NextbotPanel/Scroll/Viewport/Content/";

// The fixture reaches cells by id for built-ins and by path for customs, so both ways of
// addressing the same grid are in use below.
struct PanelTest : ::testing::Test {
    MenuWorld m;
    // Indexes the built-in list, so it takes built-in ids and nothing beyond them. Custom cells
    // are written as kCells plus their name.
    std::string Cell(int id) { return kCells + m.panel().nextbotsManager->nextbotAttributes[id]->name; }
    // Also finds the group while it is hidden, which the checks for an inactive group rely on.
    engine::GameObject* Group(int id) { return &m.Find(Cell(id))->transform().Find("Count")->gameObject(); }
    engine::Button* Minus(int id) {
        return Group(id)->transform().Find("Minus")->gameObject().GetComponent<engine::Button>();
    }
    engine::Color Colour(const std::string& cell) {
        return m.Find(cell)->GetComponent<engine::Image>()->color;
    }
    // A 0 stands for "not chosen". It cannot be mistaken for a real count, because the minus stops
    // at 1 and leaving the choice removes the entry.
    int CountOf(int id) {
        for (const game::NBInGame& r : m.chosen())
            if (r.id == id) return r.count;
        return 0;
    }
};

TEST(NextbotPanelMenu, AVisitToTheMenuStartsWithAnEmptyChoice) {
    QuietWorld q;
    game::SetContentRoot(q.world, NB_CONTENT_DIR);
    // A leftover from an earlier visit, nextbot 2 with a count of 3. Building the menu has to
    // empty the list.
    game::NextbotsManager::nbsInGame(q.world) = {game::NBInGame{2, 3}};
    engine::Canvas* canvas = engine::ui::CreateCanvas(q.world, "Canvas");
    game::BuildMenuNextbotPanel(q.world, canvas->gameObject());
    EXPECT_TRUE(game::NextbotsManager::nbsInGame(q.world).empty());
}

TEST_F(PanelTest, TogglePlusAndMinus) {
    m.OpenPanel();
    // Ids 1 and 2 are used below, so there must be at least three built-ins.
    ASSERT_GE(m.builtIn(), 3);
    EXPECT_FALSE(m.Find("/LoadCNBPanel")->activeSelf());
    EXPECT_TRUE(m.chosen().empty());

    ASSERT_TRUE(m.Click(Cell(1)));
    ASSERT_EQ(m.chosen().size(), 1u);
    EXPECT_EQ(m.chosen()[0].id, 1);
    EXPECT_TRUE(Group(1)->activeSelf());
    // The red channel tells the state of a cell: 1 while it is chosen, 0 when it is not.
    EXPECT_EQ(Colour(Cell(1)).r, 1.0f);
    EXPECT_TRUE(m.world.log().Contains("1+"));
    // The pref holds the id of the cell clicked last; the create cell stores -1 there.
    EXPECT_EQ(m.world.prefs().GetInt("NextbotID"), 1);

    ASSERT_TRUE(m.Click(Cell(1) + "/Count/Plus"));
    // The count is 2 now, the first value from which the minus has somewhere to go.
    EXPECT_TRUE(Minus(1)->interactable);
    ASSERT_TRUE(m.Click(Cell(1) + "/Count/Plus"));
    EXPECT_EQ(CountOf(1), 3);
    EXPECT_EQ(m.TextOf(Cell(1) + "/Count/Number"), "3");
    ASSERT_TRUE(m.Click(Cell(1) + "/Count/Minus"));
    ASSERT_TRUE(m.Click(Cell(1) + "/Count/Minus"));
    EXPECT_EQ(CountOf(1), 1);
    EXPECT_FALSE(Minus(1)->interactable);
    // Called directly because the button is disabled at 1: the lower limit has to hold in the
    // method too, not just in the button's state.
    m.panel().SubNBToGame(1);  // at 1 the minus does nothing
    EXPECT_EQ(CountOf(1), 1);
    m.panel().AddNBToGame(2);  // plus for a nextbot not chosen does nothing
    EXPECT_EQ(CountOf(2), 0);

    // Taking a nextbot with count 3 out removes it at once; chosen again it shows 1.
    m.panel().AddNBToGame(1);
    m.panel().AddNBToGame(1);
    // A click on a chosen cell takes the nextbot out whatever its count, and the count is not
    // remembered for the next time.
    ASSERT_TRUE(m.Click(Cell(1)));
    EXPECT_TRUE(m.chosen().empty());
    EXPECT_FALSE(Group(1)->activeSelf());
    EXPECT_EQ(Colour(Cell(1)).r, 0.0f);
    EXPECT_TRUE(m.world.log().Contains("1-"));
    ASSERT_TRUE(m.Click(Cell(1)));
    EXPECT_EQ(m.TextOf(Cell(1) + "/Count/Number"), "1");

    // A, then B, then A out: only B stays.
    ASSERT_TRUE(m.Click(Cell(2)));
    ASSERT_TRUE(m.Click(Cell(1)));
    ASSERT_EQ(m.chosen().size(), 1u);
    EXPECT_EQ(m.chosen()[0].id, 2);

    // The create cell opens the builder and leaves the choice alone.
    ASSERT_TRUE(m.Click(kCells + "Create"));
    EXPECT_EQ(m.world.prefs().GetInt("NextbotID"), -1);
    EXPECT_TRUE(m.Find("/AddNextbotPanel")->activeSelf());
    EXPECT_FALSE(m.Find("/NextbotPanel")->activeSelf());
    EXPECT_EQ(m.chosen().size(), 1u);
}

TEST_F(PanelTest, DeleteDialogDeletesOnceAndClearsTheChoice) {
    // Record slots are written before the panel opens, as the first opening is what turns them
    // into nextbots.
    for (const char* n : {"Red", "Blue", "Green"}) game::AddRecordSlot(m.world.prefs(), n);
    m.OpenPanel();
    ASSERT_EQ(m.customs().size(), 3u);
    // Custom ids follow the built-in ones: Red is b, Blue b + 1 and Green b + 2.
    const int b = m.builtIn();
    ASSERT_TRUE(m.Click(kCells + "Red"));
    ASSERT_TRUE(m.Click(kCells + "Green"));
    ASSERT_TRUE(m.Click(kCells + "Green/Count/Plus"));
    EXPECT_EQ(CountOf(b + 2), 2);
    EXPECT_EQ(Colour(kCells + "Green").r, 1.0f);

    // Edit and delete sit in the count group, shown while the nextbot is chosen.
    EXPECT_FALSE(m.Click(kCells + "Blue/Count/Delete"));
    ASSERT_TRUE(m.Click(kCells + "Blue"));
    ASSERT_TRUE(m.Click(kCells + "Blue/Count/Delete"));
    EXPECT_TRUE(m.Find("/DeleteCustomNBPanel")->activeSelf());
    // The pending value is an id in the whole list, not an index into the customs.
    EXPECT_EQ(m.panel().deletingCustomNB(), b + 1);
    ASSERT_TRUE(m.Click("/DeleteCustomNBPanel/Yes"));
    EXPECT_FALSE(m.Find("/DeleteCustomNBPanel")->activeSelf());
    ASSERT_EQ(m.customs().size(), 2u);
    EXPECT_EQ(m.customs()[1]->name, "Green");
    // With Blue gone, Green moves from id b + 2 to b + 1. Kept entries could then point at the
    // wrong nextbot, so the entire choice is dropped, Red included.
    EXPECT_TRUE(m.chosen().empty());
    EXPECT_EQ(m.panel().deletingCustomNB(), -1);
    EXPECT_FALSE(m.world.prefs().HasKey("CNBName1"));
    // Slots are not renumbered: Blue's slot 1 is now a gap and Green stays in slot 2. CNBCount is
    // therefore the range of slots to look through, not the number of nextbots.
    EXPECT_EQ(m.world.prefs().GetInt("CNBCount"), 3);
    ASSERT_EQ(m.panel().customPanels.size(), 2u);
    EXPECT_EQ(Colour(kCells + "Green").r, 0.0f);

    // A confirmation with nothing pending, or for an id past the list, deletes nothing.
    m.panel().DeleteCNB();
    // Two customs are left, so the last id is b + 1 and b + 7 lies past the list.
    m.panel().OpenDeleteCNBPanel(b + 7);
    m.panel().DeleteCNB();
    m.panel().OpenDeleteCNBPanel(-1);
    m.panel().DeleteCNB();
    EXPECT_EQ(m.customs().size(), 2u);
    EXPECT_TRUE(m.world.prefs().HasKey("CNBName0"));
    EXPECT_TRUE(m.world.prefs().HasKey("CNBName2"));
}

TEST_F(PanelTest, FirstOpeningWaitsForLoadingAndASecondCallIsIgnored) {
    for (const char* n : {"One", "Two", "Three"}) game::AddRecordSlot(m.world.prefs(), n);
    // Taken as a baseline because the menu may have routines of its own running.
    const std::size_t before = m.world.scheduler().RunningRoutines();
    m.chooser().InitPanel();
    m.chooser().InitPanel();
    EXPECT_TRUE(m.chooser().isWaiting());
    // Two calls but one new routine: the second call found the first still waiting and started
    // nothing.
    EXPECT_EQ(m.world.scheduler().RunningRoutines(), before + 1);
    EXPECT_TRUE(m.Find("/LoadCNBPanel")->activeSelf());
    m.world.RunFrames(1);
    // A further call after a frame must not disturb the loading either; a second load would show
    // up as more than three customs.
    m.chooser().InitPanel();
    ASSERT_TRUE(RunUntil(m.world, [&] { return m.panel().isInitialized; }));
    EXPECT_EQ(m.customs().size(), 3u);
    EXPECT_FALSE(m.Find("/LoadCNBPanel")->activeSelf());

    // Opened again in the same menu: no overlay, no rebuild.
    engine::GameObject* first = m.panel().customPanels[0].get();
    m.chooser().InitPanel();
    EXPECT_FALSE(m.Find("/LoadCNBPanel")->activeSelf());
    // The same object as before shows that the cells were kept and not rebuilt.
    EXPECT_EQ(m.panel().customPanels[0].get(), first);
}

}  // namespace
}  // namespace nbtest
