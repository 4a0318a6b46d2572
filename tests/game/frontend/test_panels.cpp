// The option, icon and map choice panels: what a tap stores and shows, the blink, the layout of
// the cells and the highlight that comes back from the preferences.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/IconChoosePanel.h"
#include "game/frontend/MapsAttributes.h"
#include "game/frontend/TextChoosePanel.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::TextChoosePanel;

namespace {

// A text choice panel in its own world, with one caption and one button per option. The raw
// pointers refer to objects that the world holds, so they are good only while the fixture lives.
struct TextPanel : ::testing::Test {
    nbtest::QuietWorld q;
    World& world = q.world;
    GameObject* next = nullptr;
    TextChoosePanel* panel = nullptr;
    std::vector<Button*> buttons;

    // Fills the panel's fields before the first frame, so its start finds them complete. The
    // captions are not handed over: the panel gathers them into its own texts list.
    void Build(int n, const char* key = "GameMode", bool withNext = true) {
        GameObject* root = world.CreateGameObject("Panel");
        panel = root->AddComponent<TextChoosePanel>();
        panel->prefsKeyName = key;
        if (withNext) {
            next = world.CreateGameObject("Next");
            // Hidden at first, so that a test can tell when the panel shows it.
            next->SetActive(false);
            panel->activateObject = next;
        }
        for (int i = 0; i < n; ++i) {
            GameObject* b = world.CreateGameObject("Option" + std::to_string(i), &root->transform());
            b->AddComponent<RectTransform>();
            b->AddComponent<Text>()->color = Color{0, 0, 1, 1};  // the scene's own colour
            buttons.push_back(b->AddComponent<Button>());
            // The position in this list is the index that a tap stores.
            panel->buttons.emplace_back(buttons.back());
        }
        world.RunFrames(1);
    }
    // The panel gets no argument telling it which button was tapped; it looks for the one that is
    // no longer interactable. The mark must therefore be set before OnClickButton.
    void Tap(int i) {
        buttons[static_cast<size_t>(i)]->interactable = false;  // the button's own binding
        panel->OnClickButton();
    }
    // Usable only after Build, whose frame lets the panel fill texts.
    Text* Caption(int i) { return panel->texts[static_cast<size_t>(i)].get(); }
};

TEST_F(TextPanel, ATapStoresTheIndexBlinksThenHidesThePanelAndShowsTheNextScreen) {
    Build(3);
    Tap(1);
    // Stored and shown at once, before any frame runs: only the chosen caption stays visible.
    EXPECT_EQ(world.prefs().GetInt("GameMode"), 1);
    EXPECT_FALSE(Caption(0)->enabled());
    EXPECT_TRUE(Caption(1)->enabled());
    EXPECT_FALSE(Caption(2)->enabled());
    std::vector<bool> phases;
    for (int i = 0; i < 3; ++i) {
        world.RunFrames(1);
        phases.push_back(panel->isShowingSecondColor());
    }
    EXPECT_NE(phases[0], phases[1]);  // a 0.02 s step is longer than the 1/60 s blink
    EXPECT_NE(phases[1], phases[2]);
    // Three steps of 0.02 s make 0.06 s, well inside the blink.
    EXPECT_TRUE(panel->gameObject().activeSelf());
    // With the three steps above this makes 53, or 1.06 s.
    world.RunFrames(50);  // past the one-second blink
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(TextPanel, WithoutANextScreenThePanelOnlyHidesItself) {
    Build(2, "difficultyLevel", false);
    Tap(0);
    // 60 steps of 0.02 s are 1.2 s, enough for the whole blink.
    world.RunFrames(60);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(TextPanel, TapsDuringTheBlinkAndTapsWithNoButtonMarkedChangeNothing) {
    Build(3);
    // All buttons are still interactable, so the panel finds no choice: it stores nothing, starts
    // no blink and leaves the captions visible.
    panel->OnClickButton();  // no button marked
    EXPECT_FALSE(world.prefs().HasKey("GameMode"));
    EXPECT_FALSE(panel->isAnimating());
    EXPECT_TRUE(Caption(2)->enabled());
    Tap(2);
    world.RunFrames(1);
    // During the blink the other buttons refuse presses, so the stored index and selectedButtonId
    // keep the first choice.
    EXPECT_FALSE(buttons[0]->Press());  // locked: a tap does not reach the panel
    EXPECT_EQ(world.prefs().GetInt("GameMode"), 2);
    EXPECT_EQ(panel->selectedButtonId, 2);
}

TEST_F(TextPanel, TheStoredChoiceIsHighlightedAndAValueOutsideTheButtonsHighlightsNone) {
    Build(3);
    EXPECT_EQ(Caption(0)->color, (Color{0, 0, 1, 1}));  // never used: the scene's colours
    // Reloading with nothing stored gives every caption the plain colour and replaces the scene's
    // blue.
    panel->ReloadAnim();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Caption(i)->color, panel->firstColor);
    world.prefs().SetInt("GameMode", 2);
    panel->ReloadAnim();
    EXPECT_EQ(Caption(2)->color, panel->secondColor);
    EXPECT_EQ(Caption(0)->color, panel->firstColor);
    // Three buttons have the indices 0 to 2, so 5 matches none. It must neither be clamped to the
    // last button nor read past the list.
    world.prefs().SetInt("GameMode", 5);
    panel->ReloadAnim();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Caption(i)->color, panel->firstColor);
}

TEST_F(TextPanel, ReloadAnimUnlocksAfterAChoice) {
    Build(2);
    Tap(1);
    world.RunFrames(60);
    // The blink has hidden the panel by now; it is shown again as for a second visit.
    panel->gameObject().SetActive(true);
    // A choice leaves the buttons locked and the other captions off. ReloadAnim must undo both, or
    // the reopened panel would accept no tap; the stored index 1 then gets the highlight.
    panel->ReloadAnim();
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_TRUE(Caption(0)->enabled());
    EXPECT_EQ(Caption(1)->color, panel->secondColor);
}

// ---- Icon and map panels ----

struct IconPanels : ::testing::Test {
    nbtest::QuietWorld q;
    World& world = q.world;
    RectTransform* content = nullptr;
    Image* background = nullptr;
    game::MapsManager* manager = nullptr;
    // One texture of each kind per map, in the order of the map list. Tests compare the pointers,
    // so equal pixels do not matter.
    std::vector<std::shared_ptr<Texture>> plain, blurred;

    // Template for one cell. Its click handler switches the cell off, which is the mark by which
    // the panel recognises the tapped one.
    static Prefab Cell() {
        return Prefab{"Cell", [](GameObject& g) {
                          g.AddComponent<RectTransform>();
                          // Black at half alpha, so the red highlight stands out in the colour
                          // checks.
                          g.AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
                          auto* button = g.AddComponent<Button>();
                          // The handler outlives this function, so it holds a Ref and tests it
                          // before use.
                          Ref<GameObject> self(&g);
                          // Subscribed while the cell is being built, hence before the panel can
                          // add a handler of its own.
                          button->onClick.Subscribe(g, [self] {
                              if (self) self->SetActive(false);
                          });
                          World* w = World::Current();
                          w->CreateGameObject("Picture", &g.transform())->AddComponent<RawImage>();
                          w->CreateGameObject("Caption", &g.transform())->AddComponent<Text>();
                      }};
    }
    template <class P>
    P* Make(const char* key, int items) {
        // Sets up the panel but does not open it: cells appear only when the test calls InitPanel.
        GameObject* root = world.CreateGameObject("Panel");
        content = world.CreateGameObject("Content", &root->transform())->AddComponent<RectTransform>();
        auto* p = root->AddComponent<P>();
        p->prefsKeyName = key;
        p->iconPanel = Cell();
        p->iconPanelAlpha = 0.5f;
        p->charactersContent = content;
        for (int i = 0; i < items; ++i) {
            // Names and keys differ on purpose: the name ends up on the cell object, the key in
            // the preferences, and a mix-up would show.
            auto t = Texture::SolidColor(2, 2, Color::white());
            p->iconPanelObjects.push_back({"Item" + std::to_string(i), "Key" + std::to_string(i), t});
        }
        return p;
    }
    game::MapsChoosePanel* Maps(int items) {
        GameObject* m = world.CreateGameObject("Maps");
        background = world.CreateGameObject("Background", &m->transform())->AddComponent<Image>();
        auto* attributes = m->AddComponent<game::MapsAttributes>();
        for (int i = 0; i < items; ++i) {
            plain.push_back(Texture::SolidColor(1, 1, Color::white()));
            blurred.push_back(Texture::SolidColor(1, 1, Color::white()));
            // The plain picture comes first and the blurred one second.
            attributes->backgrounds.push_back({plain.back(), blurred.back()});
        }
        manager = m->AddComponent<game::MapsManager>();
        manager->backgroundImage = background;
        manager->mapsAttributes = attributes;
        auto* p = Make<game::MapsChoosePanel>("SCENE", items);
        // The panel needs the manager to change the background as soon as a map is chosen.
        p->mapsAttributesManager = manager;
        return p;
    }
    static Color ColorOf(game::IconChoosePanel* p, size_t i) {
        return p->panels[i]->GetComponent<Image>()->color;
    }
    // Goes through Press, so the cell's own handler marks it as a real tap would.
    static void Tap(game::IconChoosePanel* p, size_t i) { p->panels[i]->GetComponent<Button>()->Press(); }
};

TEST_F(IconPanels, OpeningTwiceBuildsTheCellsOnceInOneRow) {
    auto* p = Make<game::IconChoosePanel>("Icon", 3);
    p->InitPanel();
    p->InitPanel();
    // A second opening must reuse the cells; building again would give six.
    ASSERT_EQ(p->panels.size(), 3u);
    EXPECT_EQ(p->offset(), (Vector2{0, 0}));
    for (size_t i = 0; i < 3; ++i) {
        auto* rt = p->panels[i]->GetComponent<RectTransform>();
        // Cells are 300 wide and stand side by side at 0, 300 and 600, which makes the content 900
        // wide.
        EXPECT_EQ(rt->anchoredPosition, (Vector2{300.0f * static_cast<float>(i), 0}));
        EXPECT_EQ(rt->sizeDelta, (Vector2{300, 350}));
        EXPECT_EQ(p->panels[i]->name(), "Item" + std::to_string(i));
    }
    EXPECT_FLOAT_EQ(content->rect().width, 900.0f);
}

TEST_F(IconPanels, TheStoredKeyComesBackAsTheHighlightAndAnUnknownOneHighlightsTheFirst) {
    world.prefs().SetString("Icon", "Key1");
    auto* p = Make<game::IconChoosePanel>("Icon", 3);
    p->InitPanel();
    // Red with the panel's iconPanelAlpha of 0.5; the other cells keep the colour of the template.
    EXPECT_EQ(ColorOf(p, 1), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(ColorOf(p, 0), (Color{0, 0, 0, 0.5f}));
    // No item has this key, so the highlight falls back to cell 0.
    world.prefs().SetString("Other", "Nothing");
    auto* q2 = Make<game::IconChoosePanel>("Other", 2);
    q2->InitPanel();
    EXPECT_EQ(ColorOf(q2, 0), (Color{1, 0, 0, 0.5f}));
}

TEST_F(IconPanels, ATapStoresTheItemKeyAndAnUnmarkedTapChoosesItemZero) {
    auto* p = Make<game::IconChoosePanel>("Icon", 3);
    p->InitPanel();
    Tap(p, 2);
    EXPECT_EQ(world.prefs().GetString("Icon"), "Key2");
    // The tap switched the cell off; the panel must switch it on again, or the chosen cell would
    // vanish.
    EXPECT_TRUE(p->panels[2]->activeSelf());
    EXPECT_EQ(ColorOf(p, 2), (Color{1, 0, 0, 0.5f}));
    // Called directly, with no cell switched off, so the choice falls to item 0 and overwrites
    // Key2. The text panel ignores such a call instead.
    p->ChoosePanel();
    EXPECT_EQ(world.prefs().GetString("Icon"), "Key0");
}

TEST_F(IconPanels, ChoosingTheThirdMapStoresItShowsItsPictureAndABlurredManagerFollows) {
    auto* p = Maps(3);
    world.RunFrames(1);
    EXPECT_EQ(background->sprite, plain[0]);  // fresh install: map 0
    // The panel hid itself in the frame above because it had not been opened yet.
    p->gameObject().SetActive(true);          // opened by its menu button
    p->InitPanel();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ColorOf(p, i), (Color{0, 0, 0, 0.5f}));  // nothing highlighted
    Tap(p, 2);
    EXPECT_EQ(world.prefs().GetString("SCENE"), "Key2");
    // A map choice is stored twice, as key and as index; the managers find their picture by the
    // index.
    EXPECT_EQ(world.prefs().GetInt("SCENEINDEX"), 2);
    // No frame runs between the tap and this check: the manager is updated within the tap.
    EXPECT_EQ(background->sprite, plain[2]);
    EXPECT_EQ(ColorOf(p, 2), (Color{1, 0, 0, 0.5f}));

    GameObject* other = world.CreateGameObject("Loading");
    Image* image = world.CreateGameObject("Image", &other->transform())->AddComponent<Image>();
    // This manager sees no tap. It takes index 2 from the preferences when it starts, and
    // blurBackground makes it use the second picture of the pair.
    auto* blur = other->AddComponent<game::MapsManager>();
    blur->backgroundImage = image;
    blur->mapsAttributes = manager->mapsAttributes;
    blur->blurBackground = true;
    world.RunFrames(1);
    EXPECT_EQ(image->sprite, blurred[2]);
}

TEST_F(IconPanels, AStoredMapIndexBeyondThePicturesShowsMapZero) {
    // Stored before the manager starts; with two pictures only 0 and 1 are valid, so 9 falls back
    // to 0.
    world.prefs().SetInt("SCENEINDEX", 9);
    Maps(2);
    world.RunFrames(1);
    EXPECT_EQ(background->sprite, plain[0]);
}

TEST_F(IconPanels, AnActivePanelHidesItselfAtStartUnlessItWasOpenedFirst) {
    auto* closed = Make<game::IconChoosePanel>("A", 1);
    auto* opened = Make<game::IconChoosePanel>("B", 1);
    // Opening before the first frame is what counts: the panel's start must not close a panel that
    // was just opened.
    opened->InitPanel();
    world.RunFrames(1);
    EXPECT_FALSE(closed->gameObject().activeSelf());
    EXPECT_TRUE(opened->gameObject().activeSelf());
}

}  // namespace
