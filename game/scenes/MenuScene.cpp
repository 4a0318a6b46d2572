/*
 * Builds the menu's whole object tree in code: camera, click sound, canvas, main buttons and
 * overlay panels. BuildMenuScene fills one MenuBuild with the texts, canvas components and click
 * source, then passes it to a helper per panel. The helpers create the widgets, register them for
 * translation and for landscape or portrait placement, and connect their handlers. MenuBuild lives
 * only during the build, so handlers capture Ref handles or copied values and test each Ref before
 * using it. After the build, control passes through button clicks, with Play leading through the
 * mode, difficulty and tips panels to Menu::Play.
 */
#include "game/scenes/MenuScene.h"

#include <functional>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentJson.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/custom/MenuNextbotPanel.h"
#include "game/custom/NextbotPanel.h"
#include "game/frontend/AdvertsBuild.h"
#include "game/frontend/GameTips.h"
#include "game/frontend/IconChoosePanel.h"
#include "game/frontend/LocTable.h"
#include "game/frontend/Localization.h"
#include "game/frontend/MapsAttributes.h"
#include "game/frontend/Menu.h"
#include "game/frontend/MenuLayout.h"
#include "game/frontend/PlayerPrefsLoader.h"
#include "game/frontend/SettingsPanelBuild.h"
#include "game/frontend/TextChoosePanel.h"
#include "game/scenes/MapScene.h"
#include "game/scenes/MenuUi.h"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
namespace ui = engine::ui;

// Shared state for one build of the scene. `loc` and `layout` must be set before Label, Button or
// Place is called, since those dereference them unchecked; `menu` and `click` must be set before
// the panels that copy them. BuildMenuScene initialises the fields by position, so a reordering
// here has to be matched there.
struct MenuBuild {
    engine::World& world;
    LocTable texts;
    Localization* loc = nullptr;
    MenuLayout* layout = nullptr;
    engine::AudioSource* click = nullptr;
    Menu* menu = nullptr;

    // A label bound to a text key (translated by the scene's Localization).
    engine::Text* Label(GameObject& parent, const std::string& name, const std::string& key, int size,
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
        // The label starts empty; its words come through the binding pushed onto `locTexts`. Text
        // set by hand on such a label does not belong to that binding, so fixed wording is made
        // with MakeLabel instead.
        engine::Text* t = MakeLabel(parent, name, "", size, align);
        loc->locTexts.push_back(texts.Bind(t, key));
        return t;
    }
    // Same binding as Label, but applied to the button's caption, the first child of the button
    // that carries a Text.
    engine::Button* Button(GameObject& parent, const std::string& name, const std::string& key,
                           int size = 30) {
        engine::Button* b = MakeButton(parent, name, size);
        loc->locTexts.push_back(texts.Bind(CaptionOf(*b), key));
        return b;
    }
    // Registers a pair of placements with the scene's MenuLayout, one per orientation. Rectangles
    // that are the same in both go through the static MenuLayout::Place instead and are not
    // registered here.
    void Place(RectTransform* rt, const RectPlacement& landscape, const RectPlacement& portrait) {
        layout->Add(rt, landscape, portrait);
    }
};

// Counterpart of RT for callers that hold the object itself and not one of its components.
RectTransform* Rect(GameObject& g) {
    return g.GetComponent<RectTransform>();
}

// Either pointer may be null. Hiding comes first, so passing the same object twice leaves it
// switched on.
void Toggle(GameObject* show, GameObject* hide) {
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
}

// A full-screen overlay with a dimmed backdrop and a centred window; returns the window.
GameObject* Overlay(MenuBuild& b, GameObject& canvas, const std::string& name, GameObject*& overlay) {
    // The backdrop is itself the overlay object and the window is its child, so switching
    // `overlay` off hides both. It is handed back still switched on; callers that want it closed
    // at the start do that once they have filled it.
    engine::Image* back = ui::CreateImage(canvas, name, engine::Color{0, 0, 0, 0.6f});
    overlay = &back->gameObject();
    MenuLayout::Place(Rect(*overlay), Stretch(0, 0, 1, 1));
    engine::Image* window = ui::CreateImage(*overlay, "Window", engine::Color{0.08f, 0.08f, 0.1f, 0.97f});
    // The window's margins depend on the orientation: 8% at the sides and 6% above and below in
    // landscape, 3% and 8% in portrait, where width is scarce.
    b.Place(RT(window), Stretch(0.08f, 0.06f, 0.92f, 0.94f), Stretch(0.03f, 0.08f, 0.97f, 0.92f));
    return &window->gameObject();
}

// A title strip at the top of a window and a body area below it.
GameObject* TitledBody(MenuBuild& b, GameObject& window, const std::string& titleKey) {
    engine::Text* title = b.Label(window, "Title", titleKey, 40);
    MenuLayout::Place(RT(title), Stretch(0.03f, 0.86f, 0.97f, 0.98f));
    RectTransform* body = ui::CreateRect(window, "Body");
    // The body spans 0.17 to 0.85 of the window's height. That keeps it below the title, which
    // starts at 0.86, and above the bottom buttons, which end at 0.14; changing one of these bands
    // means checking the other two.
    MenuLayout::Place(body, Stretch(0.03f, 0.17f, 0.97f, 0.85f));
    return &body->gameObject();
}

// A button across the bottom of a window (slot 0 left, 1 right; -1 centred).
engine::Button* BottomButton(MenuBuild& b, GameObject& window, const std::string& name,
                             const std::string& key, int slot) {
    engine::Button* button = b.Button(window, name, key, 30);
    // Slot 0 covers x 0.03 to 0.48, a higher slot 0.52 to 0.97, and a negative slot 0.3 to 0.7,
    // narrower and centred.
    const float x0 = slot < 0 ? 0.3f : slot == 0 ? 0.03f : 0.52f;
    MenuLayout::Place(RT(button), Stretch(x0, 0.03f, x0 + (slot < 0 ? 0.4f : 0.45f), 0.14f));
    return button;
}

// Option buttons: a row in landscape, a column in portrait.
void PlaceOption(MenuBuild& b, RectTransform* rt, int i, int n) {
    // `n` must be above zero; ChoicePanel calls this only from inside its loop over the options,
    // so it is. For option 1 of 4, `w` is 0.25: landscape gives x 0.26 to 0.49, portrait gives y
    // 0.52 to 0.73. Heights count from the bottom, hence the subtraction from 1 that puts option 0
    // at the top.
    const float w = 1.0f / static_cast<float>(n);
    const float fi = static_cast<float>(i);
    b.Place(rt, Stretch(fi * w + 0.01f, 0.3f, (fi + 1) * w - 0.01f, 0.7f),
            Stretch(0.1f, 1.0f - (fi + 1) * w + 0.02f, 0.9f, 1.0f - fi * w - 0.02f));
}

// Each option is a pair of object name and text key. The caption object gets the bare name and its
// slot the name plus "Slot", so the object that carries the Button is called, say, "Coins". The
// panel receives its buttons in option order and is returned so that the caller can set what it
// opens next.
TextChoosePanel* ChoicePanel(MenuBuild& b, GameObject& canvas, const std::string& name,
                             const std::string& titleKey, const std::string& prefsKey,
                             const std::vector<std::pair<std::string, std::string>>& options,
                             GameObject*& overlay) {
    GameObject* window = Overlay(b, canvas, name, overlay);
    GameObject* body = TitledBody(b, *window, titleKey);
    auto* panel = overlay->AddComponent<TextChoosePanel>();
    panel->prefsKeyName = prefsKey;
    panel->clickSound = b.click;
    const int n = static_cast<int>(options.size());
    for (int i = 0; i < n; ++i) {
        // A dark slot under a caption that is the button itself (the panel colours its text).
        engine::Image* slot = ui::CreateImage(*body, options[static_cast<size_t>(i)].first + "Slot",
                                              engine::Color{0, 0, 0, 0.55f});
        PlaceOption(b, RT(slot), i, n);
        engine::Text* caption = b.Label(slot->gameObject(), options[static_cast<size_t>(i)].first,
                                        options[static_cast<size_t>(i)].second, 36);
        caption->color = panel->firstColor;
        MenuLayout::Place(RT(caption), Stretch(0.04f, 0.05f, 0.96f, 0.95f));
        // The caption doubles as the button's target graphic, so the tappable object is the text
        // and not the dark slot behind it.
        auto* button = caption->gameObject().AddComponent<engine::Button>();
        button->targetGraphic = caption;
        engine::Ref<engine::Button> self(button);
        engine::Ref<TextChoosePanel> owner(panel);
        // The tapped button marks itself, then the panel takes the first marked one.
        OnClick(button, [self, owner] {
            if (self) self->interactable = false;
            if (owner) owner->OnClickButton();
        });
        panel->buttons.emplace_back(button);
    }
    engine::Ref<GameObject> hide(overlay);
    // Back only switches the overlay off. The objects and their handlers stay, ready for the next
    // opening.
    OnClick(BottomButton(b, *window, "BackButton", "Back", -1), [hide] {
        if (hide) hide->SetActive(false);
    });
    overlay->SetActive(false);
    return panel;
}

// Nothing is kept here, so a map's picture is requested twice per build: by BuildMenuScene for the
// background and by MapsPanel for the cell.
std::shared_ptr<engine::Texture> Picture(engine::World& world, const std::string& relative) {
    return engine::Texture::Load(ContentPath(world, relative), &world.log());
}

// Sets up the map chooser without creating its cells: the panel gets a recipe for a cell and a
// list of maps with their pictures. The map button's handler calls InitPanel after it shows the
// overlay.
MapsChoosePanel* MapsPanel(MenuBuild& b, GameObject& canvas, MapsManager* background, GameObject*& overlay) {
    GameObject* window = Overlay(b, canvas, "MapsPanel", overlay);
    GameObject* body = TitledBody(b, *window, "ChooseMap");
    engine::ScrollRect* scroll = ui::CreateScrollView(*body, "Maps");
    scroll->vertical = false;
    scroll->horizontal = true;
    MenuLayout::Place(Rect(scroll->gameObject()), Stretch(0, 0, 1, 1));
    RectTransform* content = scroll->content.get();
    if (content) {
        // Anchored to the left edge over the full height, with the pivot on the left: the content
        // starts at zero width, and any width it is given extends to the right, the direction in
        // which this view scrolls.
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {0, 0};
    }
    auto* panel = overlay->AddComponent<MapsChoosePanel>();
    panel->prefsKeyName = "SCENE";
    panel->clickSound = b.click;
    panel->charactersContent = content;
    panel->mapsAttributesManager = background;
    // These sizes and the alpha repeat the 300 by 300 and 0.8 written in the cell recipe below, so
    // change them together.
    panel->panelSize = {300, 300};
    panel->iconPanelSize = {300, 300};
    panel->iconPanelAlpha = 0.8f;
    // The recipe captures nothing, so it can run after this function has returned and the
    // MenuBuild is gone. For the same reason its caption comes from MakeLabel and starts empty,
    // with no translation binding.
    panel->iconPanel = engine::Prefab{
        "MapCell", [](GameObject& cell) {
            auto* rt = cell.AddComponent<RectTransform>();
            rt->anchorMin = {0, 0.5f};
            rt->anchorMax = {0, 0.5f};
            rt->pivot = {0, 0.5f};
            rt->sizeDelta = {300, 300};
            cell.AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.8f};
            auto* button = cell.AddComponent<engine::Button>();
            engine::Ref<GameObject> self(&cell);
            // The tapped cell switches itself off; the panel finds it and switches it on again.
            OnClick(button, [self] {
                if (self) self->SetActive(false);
            });
            engine::RawImage* picture = ui::CreateRawImage(cell, "Picture");
            MenuLayout::Place(RT(picture), Stretch(0.05f, 0.2f, 0.95f, 0.95f));
            // Neither the picture nor the caption takes raycasts, so a tap on them lands on the
            // cell's own Image, on the object that holds the Button.
            picture->raycastTarget = false;
            engine::Text* caption = MakeLabel(cell, "Caption", "", 30, engine::TextAnchor::MiddleCenter);
            caption->raycastTarget = false;
            MenuLayout::Place(RT(caption), Stretch(0.05f, 0.02f, 0.95f, 0.19f));
        }};
    for (const std::string& map : MapSceneNames())
        panel->iconPanelObjects.push_back({map, map, Picture(b.world, "mappictures/" + map + ".png")});
    engine::Ref<GameObject> hide(overlay);
    OnClick(BottomButton(b, *window, "BackButton", "Back", -1), [hide] {
        if (hide) hide->SetActive(false);
    });
    overlay->SetActive(false);
    return panel;
}

// Makes one group of texts per game mode, all filling the same body, and starts with every group
// switched off. The names Coins, Survival and Escape are the same as the option names of the mode
// panel in BuildMenuScene; a new mode needs an entry in both lists. `b.menu` must already be set,
// because both GameTips and the Play button take it.
GameTips* TipsPanel(MenuBuild& b, GameObject& canvas, GameObject*& overlay) {
    GameObject* window = Overlay(b, canvas, "TipsPanel", overlay);
    GameObject* body = TitledBody(b, *window, "Tips");
    auto* tips = overlay->AddComponent<GameTips>();
    tips->menu = b.menu;
    const char* modes[][2] = {{"Coins", "TipsCoins"}, {"Survival", "TipsSurvival"}, {"Escape", "TipsEscape"}};
    for (auto& [name, key] : modes) {
        RectTransform* group = ui::CreateRect(*body, std::string(name) + "Tips");
        MenuLayout::Place(group, Stretch(0, 0, 1, 1));
        engine::Text* tip = b.Label(group->gameObject(), "Tip", key, 32);
        MenuLayout::Place(RT(tip), Stretch(0.02f, 0.5f, 0.98f, 1.0f));
        engine::Text* bhop = b.Label(group->gameObject(), "BhopTip", "TipBhop", 28);
        MenuLayout::Place(RT(bhop), Stretch(0.02f, 0.02f, 0.98f, 0.46f));
        bhop->color = engine::Color{1, 0.85f, 0.3f, 1};
        // This tip occupies the same lower half as the "BhopTip" above, so the two would overlap
        // if both were shown. It starts hidden and the other visible; GameTips receives both
        // objects along with the group.
        engine::Text* nerd = b.Label(group->gameObject(), "NerdTip", "TipNerd", 28);
        MenuLayout::Place(RT(nerd), Stretch(0.02f, 0.02f, 0.98f, 0.46f));
        nerd->color = engine::Color{0.6f, 1, 0.6f, 1};
        nerd->gameObject().SetActive(false);
        group->gameObject().SetActive(false);
        tips->textFields.push_back({name, &group->gameObject(), &bhop->gameObject(), &nerd->gameObject()});
    }
    engine::Ref<Menu> menu(b.menu);
    OnClick(BottomButton(b, *window, "PlayButton", "Play", -1), [menu] {
        if (menu) menu->Play();
    });
    overlay->SetActive(false);
    return tips;
}

// The four pages lie on top of each other in one rectangle, so just one may be active at a time;
// page 1 starts on. The pager holds them in reading order, and their texts use the keys
// TutorialPage1 to TutorialPage4.
void TutorialPanel(MenuBuild& b, GameObject& canvas, GameObject*& overlay) {
    GameObject* window = Overlay(b, canvas, "TutorialPanel", overlay);
    GameObject* body = TitledBody(b, *window, "Tutorial");
    auto* pager = overlay->AddComponent<Vestamor::Tutorial>();
    for (int i = 1; i <= 4; ++i) {
        engine::Text* page =
            b.Label(*body, "Page" + std::to_string(i), "TutorialPage" + std::to_string(i), 34);
        MenuLayout::Place(RT(page), Stretch(0.03f, 0.05f, 0.97f, 0.95f));
        page->gameObject().SetActive(i == 1);
        pager->tutorialPanels.emplace_back(&page->gameObject());
    }
    // Three buttons share the bottom strip here, which BottomButton's slots do not allow for, so
    // they are placed by hand. Landscape leaves gaps of 0.05 between them and portrait 0.035.
    engine::Button* prev = b.Button(*window, "PreviousButton", "Previous", 30);
    b.Place(RT(prev), Stretch(0.03f, 0.03f, 0.31f, 0.14f), Stretch(0.03f, 0.03f, 0.32f, 0.12f));
    engine::Button* close = b.Button(*window, "CloseButton", "Close", 30);
    b.Place(RT(close), Stretch(0.36f, 0.03f, 0.64f, 0.14f), Stretch(0.355f, 0.03f, 0.645f, 0.12f));
    engine::Button* next = b.Button(*window, "NextButton", "Next", 30);
    b.Place(RT(next), Stretch(0.69f, 0.03f, 0.97f, 0.14f), Stretch(0.68f, 0.03f, 0.97f, 0.12f));
    pager->prewButton = &prev->gameObject();
    pager->nextButton = &next->gameObject();
    // Matches the starting state: page 1 is showing and has no page before it.
    prev->gameObject().SetActive(false);
    engine::Ref<Vestamor::Tutorial> p(pager);
    OnClick(prev, [p] {
        if (p) p->Prew();
    });
    OnClick(next, [p] {
        if (p) p->Next();
    });
    engine::Ref<GameObject> hide(overlay);
    OnClick(close, [hide] {
        if (hide) hide->SetActive(false);
    });
    overlay->SetActive(false);
}

// Captions are written directly and never added to `locTexts`, so a change of language leaves
// these names as they are. A tap sets the id first and then calls Setlocalization.
void LanguagePanel(MenuBuild& b, GameObject& canvas, GameObject*& overlay) {
    GameObject* window = Overlay(b, canvas, "LanguagePanel", overlay);
    GameObject* body = TitledBody(b, *window, "Language");
    overlay->AddComponent<LanguagesPanel>();
    // Each language in its own words, so a player who cannot read the current one finds theirs.
    const std::pair<const char*, int> languages[] = {
        {"English", Languages::English}, {"Bahasa Indonesia", Languages::Indonesian},
        {"Español", Languages::Spanish}, {"Українська", Languages::Ukrainian},
        {"中文", Languages::Chinese},    {"日本語", Languages::Japanese},
        {"한국어", Languages::Korean},
    };
    engine::Ref<Localization> loc(b.loc);
    for (int i = 0; i < 7; ++i) {
        engine::Button* button = MakeButton(*body, "Language" + std::to_string(languages[i].second), 30);
        CaptionOf(*button)->text = languages[i].first;
        // Landscape uses two columns of four rows, portrait a single column of seven. The seventh
        // entry (i = 6) gets column 0, row 3: x 0.02 to 0.48 and y 0.02 to 0.23. An added language
        // needs a new loop bound, a new portrait divisor of 7 and, beyond eight entries, a smaller
        // row height than 0.25.
        const float col = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
        b.Place(RT(button),
                Stretch(0.02f + col * 0.5f, 1.0f - (row + 1) * 0.25f + 0.02f, 0.48f + col * 0.5f,
                        1.0f - row * 0.25f - 0.02f),
                Stretch(0.1f, 1.0f - (i + 1) / 7.0f + 0.01f, 0.9f, 1.0f - i / 7.0f - 0.01f));
        // Copied out of the local array because the handler runs long after that array is gone.
        const int id = languages[i].second;
        OnClick(button, [loc, id] {
            if (!loc) return;
            loc->SetLanguageId(id);
            loc->Setlocalization();
        });
    }
    engine::Ref<GameObject> hide(overlay);
    OnClick(BottomButton(b, *window, "BackButton", "Back", -1), [hide] {
        if (hide) hide->SetActive(false);
    });
    overlay->SetActive(false);
}

// The first string of each pair names the button and is also what the handler passes to
// Menu::CallMethod. A null second string marks a caption that is translated; the others are
// written as they stand.
void LinksPanel(MenuBuild& b, GameObject& canvas, GameObject*& overlay) {
    GameObject* window = Overlay(b, canvas, "LinksPanel", overlay);
    GameObject* body = TitledBody(b, *window, "MoreGames");
    // Our other games keep their own names in every language.
    const std::pair<const char*, const char*> links[] = {
        {"Skarrow2", "Skarrow 2"},
        {"Drennick", "Drennick"},
        {"CorvaneSimulator", "Corvane Simulator"},
        {"QuellarSimulator", "Quellar Simulator"},
        {"OstrelinGamesDevelopment", nullptr},
        {"DonateIdea", nullptr},
    };
    engine::Ref<Menu> menu(b.menu);
    for (int i = 0; i < 6; ++i) {
        const std::string op = links[i].first;
        engine::Button* button = nullptr;
        if (links[i].second) {
            button = MakeButton(*body, op + "Button", 30);
            CaptionOf(*button)->text = links[i].second;
        } else {
            button = b.Button(*body, op + "Button", op == "DonateIdea" ? "Donate" : "DeveloperPage", 30);
        }
        // Six buttons make two columns of three rows in landscape. For i = 5 that is column 1, row
        // 2: x 0.52 to 0.98, y 0.03 to about 0.30. Portrait stacks all six in one column.
        const float col = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
        b.Place(RT(button),
                Stretch(0.02f + col * 0.5f, 1.0f - (row + 1) / 3.0f + 0.03f, 0.48f + col * 0.5f,
                        1.0f - row / 3.0f - 0.03f),
                Stretch(0.1f, 1.0f - (i + 1) / 6.0f + 0.015f, 0.9f, 1.0f - i / 6.0f - 0.015f));
        OnClick(button, [menu, op] {
            if (menu) menu->CallMethod(op);
        });
    }
    engine::Ref<GameObject> hide(overlay);
    OnClick(BottomButton(b, *window, "BackButton", "Back", -1), [hide] {
        if (hide) hide->SetActive(false);
    });
    overlay->SetActive(false);
}

// Unlike the other overlays, this one is left switched on at the end of its build, so no button
// has to open it and its pointer is not handed back. The darker backdrop, 0.9 against the usual
// 0.6, hides more of the menu behind it.
void DisclaimerPanel(MenuBuild& b, GameObject& canvas) {
    GameObject* overlay = nullptr;
    GameObject* window = Overlay(b, canvas, "DisclaimerPanel", overlay);
    overlay->GetComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.9f};
    GameObject* body = TitledBody(b, *window, "DisclaimerTitle");
    engine::Text* text = b.Label(*body, "Text", "DisclaimerBody", 32);
    MenuLayout::Place(RT(text), Stretch(0.02f, 0.02f, 0.98f, 0.98f));
    auto* disclaimer = overlay->AddComponent<Disclaimer>();
    engine::Ref<Disclaimer> d(disclaimer);
    OnClick(BottomButton(b, *window, "ConfirmButton", "DisclaimerOk", -1), [d] {
        if (d) d->DisclaimerConfirm();
    });
}

// A full-screen root, switched off, for a panel that another part of the game fills.
GameObject* EmptyRoot(GameObject& canvas, const std::string& name) {
    RectTransform* rt = ui::CreateRect(canvas, name);
    MenuLayout::Place(rt, Stretch(0, 0, 1, 1));
    rt->gameObject().SetActive(false);
    return &rt->gameObject();
}

// The nextbot choice and builder screens live under `root`; the menu's own Nextbots button
// opens the choice panel, so the screens' stand-alone open button is not shown here.
std::function<void()> NextbotScreens(engine::World& world, GameObject& root) {
    // EmptyRoot left this root switched off. It has to be on, because the opener returned below
    // activates only the inner panel, which would stay hidden under an inactive parent.
    root.SetActive(true);
    BuildMenuNextbotPanel(world, root);
    if (engine::Transform* open = root.transform().Find("NextbotsMenu/OpenNextbots"))
        open->gameObject().SetActive(false);
    // These paths must match the object names that BuildMenuNextbotPanel creates. If the panel or
    // its loader is not found, the Ref stays empty and the returned opener does nothing when
    // called.
    engine::Transform* panel = root.transform().Find("NextbotsMenu/NextbotPanel");
    engine::Transform* menu = root.transform().Find("NextbotsMenu");
    engine::Ref<GameObject> panelRef(panel ? &panel->gameObject() : nullptr);
    engine::Ref<ChooseNextbotLoader> chooser(menu ? menu->gameObject().GetComponent<ChooseNextbotLoader>()
                                                  : nullptr);
    return [panelRef, chooser] {
        if (!panelRef || !chooser) return;
        panelRef->SetActive(true);
        chooser->InitPanel();
    };
}

// The settings screen in a window of its own with a way back; returns the overlay.
GameObject* SettingsScreen(MenuBuild& b, GameObject& canvas) {
    GameObject* overlay = nullptr;
    GameObject* window = Overlay(b, canvas, "SettingsPanelRoot", overlay);
    // The settings go straight into the window's body while the overlay is still on; it is
    // switched off only after the back button has been added.
    BuildSettingsPanel(b.world, *TitledBody(b, *window, "Settings"));
    engine::Ref<GameObject> hide(overlay);
    OnClick(BottomButton(b, *window, "BackButton", "Back", -1), [hide] {
        if (hide) hide->SetActive(false);
    });
    overlay->SetActive(false);
    return overlay;
}

// Copies the string entries of a flat JSON object into `menu.links`, replacing a value already
// stored under the same key. A file that yields no object changes nothing, and other value types
// are skipped: {"Drennick": "a", "DonateIdea": 5} stores just the first.
void ReadLinks(engine::World& world, Menu& menu) {
    const std::string path = ContentPath(world, "menu/links.json");
    auto json = engine::content::LoadJsonFile(path, world.log());
    if (!json || !json->is_object()) return;
    for (const auto& [op, value] : json->items())
        if (value.is_string()) menu.links[op] = value.get<std::string>();
}

}  // namespace

// The order of steps matters. Texts are loaded before anything is bound to them, the canvas
// components exist before the first label or button, and panels exist before the handlers that
// open them are connected.
void BuildMenuScene(engine::World& world) {
    MenuBuild b{world, {}, nullptr, nullptr, nullptr, nullptr};
    b.texts.Load(ContentPath(world, "texts/menu.json"), world.log());

    // First, so that every other reader of the preferences sees the settled store.
    GameObject* prefsObject = world.CreateGameObject("PlayerPrefsLoader");
    auto* prefs = prefsObject->AddComponent<PlayerPrefsLoader>();
    ReadPrefsTable(ContentPath(world, "prefs/firstrun.json"), world.log(), prefs->key, prefs->prefsIdkey);

    GameObject* cameraObject = world.CreateGameObject("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::SolidColor;
    camera->backgroundColor = engine::Color{0.05f, 0.05f, 0.07f, 1};

    GameObject* clickObject = world.CreateGameObject("ClickSound");
    b.click = clickObject->AddComponent<engine::AudioSource>();
    b.click->clip = engine::AudioClip::LoadFile(ContentPath(world, "sounds/ui/Click.ogg"), world.log());
    // Keeps the click from sounding as the scene starts. The mode, difficulty and map panels share
    // this one source.
    b.click->playOnAwake = false;

    engine::Canvas* canvasComponent = ui::CreateCanvas(world, "Canvas", 0, {1280, 720});
    GameObject& canvas = canvasComponent->gameObject();
    // These three must be in place before any helper runs: Place uses the layout, Label and Button
    // use the localization, and the tips and links panels take the menu.
    b.layout = canvas.AddComponent<MenuLayout>();
    b.loc = canvas.AddComponent<Localization>();
    b.menu = canvas.AddComponent<Menu>();
    b.menu->localization = b.loc;
    ReadLinks(world, *b.menu);

    // The chosen map's picture behind everything.
    engine::Image* background = ui::CreateImage(canvas, "Background");
    MenuLayout::Place(RT(background), Stretch(0, 0, 1, 1));
    b.layout->Cover(RT(background), 16.0f / 9.0f);
    // The picture fills the canvas, so it must not catch taps itself.
    background->raycastTarget = false;
    auto* attributes = canvas.AddComponent<MapsAttributes>();
    // Filled in MapSceneNames order, the same as the cells in MapsPanel, so an index means the
    // same map in both lists. Each entry pairs the plain picture with its "_blur" variant.
    for (const std::string& map : MapSceneNames())
        attributes->backgrounds.push_back({Picture(world, "mappictures/" + map + ".png"),
                                           Picture(world, "mappictures/" + map + "_blur.png")});
    auto* maps = canvas.AddComponent<MapsManager>();
    maps->backgroundImage = background;
    maps->mapsAttributes = attributes;

    // Made with MakeLabel and not b.Label, so the title reads the same in every language.
    engine::Text* title = MakeLabel(canvas, "Title", "NEXTBOTS", 72, engine::TextAnchor::MiddleLeft);
    title->color = engine::Color{1, 0.2f, 0.15f, 1};
    b.Place(RT(title), Stretch(0.04f, 0.83f, 0.6f, 0.97f), Stretch(0.06f, 0.86f, 0.94f, 0.96f));

    engine::Image* errorBox = ui::CreateImage(canvas, "LoadError", engine::Color{0.45f, 0.05f, 0.05f, 0.9f});
    b.Place(RT(errorBox), Stretch(0.38f, 0.04f, 0.96f, 0.22f), Stretch(0.05f, 0.68f, 0.95f, 0.84f));
    engine::Text* errorText =
        MakeLabel(errorBox->gameObject(), "Text", "", 24, engine::TextAnchor::MiddleLeft);
    MenuLayout::Place(RT(errorText), Stretch(0.03f, 0.05f, 0.97f, 0.95f));
    b.menu->loadErrorBox = &errorBox->gameObject();
    b.menu->loadErrorText = errorText;
    // Bound without a label, and not added to `locTexts`: the menu holds this translated text
    // itself, next to the box and the empty text it belongs with.
    b.menu->loadErrorLead = b.texts.Bind(nullptr, "LoadFailed");
    errorBox->gameObject().SetActive(false);

    // The main buttons, one slot each; the nextbots and settings slots wait for their panels.
    RectTransform* column = ui::CreateRect(canvas, "Main");
    b.Place(column, Stretch(0.04f, 0.04f, 0.34f, 0.8f), Stretch(0.12f, 0.04f, 0.88f, 0.66f));
    // The last two slots wait for the nextbots' and the settings panels.
    const char* mainButtons[][2] = {{"PlayButton", "Play"},           {"MapButton", "Map"},
                                    {"TutorialButton", "Tutorial"},   {"LanguageButton", "Language"},
                                    {"MoreGamesButton", "MoreGames"}, {"QuitButton", "Quit"},
                                    {"NextbotsButton", "Nextbots"},   {"SettingsButton", "Settings"}};
    // Handlers are attached further down by name. Indexing with a name that is not in the table
    // above inserts a null pointer, which OnClick ignores, so a misspelt name gives a dead button
    // and no error.
    std::map<std::string, engine::Button*> buttons;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        engine::Button* button = b.Button(column->gameObject(), mainButtons[i][0], mainButtons[i][1], 32);
        // Each slot is an eighth of the column less a margin of 0.008 at both ends: button 0 spans
        // y 0.883 to 0.992, button 7 0.008 to 0.117. The float operands matter, since i / n on
        // integers would be 0 for every button.
        MenuLayout::Place(RT(button),
                          Stretch(0, 1.0f - (i + 1.0f) / n + 0.008f, 1, 1.0f - i / float(n) - 0.008f));
        buttons[mainButtons[i][0]] = button;
    }

    GameObject *modeOverlay = nullptr, *difficultyOverlay = nullptr, *tipsOverlay = nullptr,
               *mapsOverlay = nullptr, *tutorialOverlay = nullptr, *languageOverlay = nullptr,
               *linksOverlay = nullptr;
    MapsChoosePanel* mapsPanel = MapsPanel(b, canvas, maps, mapsOverlay);
    // The two strings after the object name are the title's text key and the preferences key. They
    // happen to be equal here, but the difficulty panel has "Difficulty" and "difficultyLevel", so
    // they cannot be merged.
    TextChoosePanel* mode = ChoicePanel(
        b, canvas, "ModePanel", "GameMode", "GameMode",
        {{"Coins", "ModeCoins"}, {"Survival", "ModeSurvival"}, {"Escape", "ModeEscape"}}, modeOverlay);
    TextChoosePanel* difficulty = ChoicePanel(
        b, canvas, "DifficultyPanel", "Difficulty", "difficultyLevel",
        {{"Nerd", "DiffNerd"}, {"Medium", "DiffMedium"}, {"Hard", "DiffHard"}, {"Extreme", "DiffExtreme"}},
        difficultyOverlay);
    TipsPanel(b, canvas, tipsOverlay);
    // Linked only now because each panel points at the overlay after it, which must have been
    // built first.
    mode->activateObject = difficultyOverlay;
    difficulty->activateObject = tipsOverlay;
    TutorialPanel(b, canvas, tutorialOverlay);
    LanguagePanel(b, canvas, languageOverlay);
    LinksPanel(b, canvas, linksOverlay);
    GameObject* nextbotRoot = EmptyRoot(canvas, "NextbotPanelRoot");
    GameObject* settingsRoot = SettingsScreen(b, canvas);
    DisclaimerPanel(b, canvas);

    // Play runs the game-mode choice, then the difficulty, then the tips on to loading.
    engine::Ref<TextChoosePanel> modeRef(mode), difficultyRef(difficulty);
    engine::Ref<GameObject> modeObj(modeOverlay);
    OnClick(buttons["PlayButton"], [modeRef, difficultyRef, modeObj] {
        if (!modeObj) return;
        // The overlay is switched on before the panels are reset. Both are reset on each Play,
        // including the difficulty panel that appears only later, so neither carries over its
        // state from an earlier round.
        modeObj->SetActive(true);
        if (modeRef) modeRef->ReloadAnim();
        if (difficultyRef) difficultyRef->ReloadAnim();
    });
    engine::Ref<MapsChoosePanel> mapsRef(mapsPanel);
    engine::Ref<GameObject> mapsObj(mapsOverlay);
    OnClick(buttons["MapButton"], [mapsRef, mapsObj] {
        if (mapsObj) mapsObj->SetActive(true);
        if (mapsRef) mapsRef->InitPanel();
    });
    // Makes a handler that shows one overlay and hides nothing. The Ref is copied into the inner
    // function, as `target` is gone once `opens` returns.
    auto opens = [](GameObject* target) {
        engine::Ref<GameObject> t(target);
        return [t] { Toggle(t.get(), nullptr); };
    };
    // NextbotScreens runs here, during the build, and creates its screens at once; only the
    // function it returns waits for the click.
    OnClick(buttons["NextbotsButton"], NextbotScreens(world, *nextbotRoot));
    OnClick(buttons["SettingsButton"], opens(settingsRoot));
    OnClick(buttons["TutorialButton"], opens(tutorialOverlay));
    OnClick(buttons["LanguageButton"], opens(languageOverlay));
    OnClick(buttons["MoreGamesButton"], opens(linksOverlay));
    engine::Ref<Menu> menuRef(b.menu);
    OnClick(buttons["QuitButton"], [menuRef] {
        if (menuRef) menuRef->Quit();
    });
    BuildAdverts(world, true);
}

}  // namespace game
