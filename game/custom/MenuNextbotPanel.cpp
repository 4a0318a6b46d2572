/*
 * Builds the menu's nextbot screens as one object tree and connects their controls to the
 * components that do the work. The shipped content is applied to a manager first, because the
 * choice cells and the tier options are read from it once, during the build. The choice panel,
 * builder, delete dialog and loading overlay are then made in that order, each hidden until
 * needed, and later siblings draw over earlier ones. The panel, the file loader and the chooser
 * receive references to each other and to the widgets, so taps go through onClick handlers into
 * their methods.
 */
#include "game/custom/MenuNextbotPanel.h"

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/custom/NextbotFileLoader.h"
#include "game/custom/NextbotPanel.h"
#include "game/nextbots/NextbotContent.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vector2;

// Cell size in UI units. PlaceGridCell steps by it and the scroll view's height is derived from
// it, so changing it moves the whole grid.
constexpr float kCellWidth = 150.0f;
constexpr float kCellHeight = 190.0f;
// Background opacity of a cell. The panel receives the same value as nextbotPanelCustomAlpha, so
// both places must keep using this constant.
constexpr float kCellAlpha = 0.75f;
const engine::Color kScreen{0.08f, 0.08f, 0.1f, 0.94f};

// The position in this list is the stored value: the dropdown's index is cast to NextbotTier and
// saved in the record as an integer. Reordering the names would change what saved nextbots mean.
const std::vector<std::string> kTierNames{"Nerd", "Slow", "Medium", "Fast", "Jumping", "Tarvok"};

// The tier selector's options, index = NextbotTier: the tier table's names where it has them.
std::vector<std::string> TierOptions(const NextbotsManager& manager) {
    std::vector<std::string> out = kTierNames;
    // Bounded by both lists: a shorter tier table leaves the remaining default names, and a longer
    // one has its extra entries ignored, so the dropdown keeps six options.
    for (std::size_t i = 0; i < out.size() && i < manager.nextbotTiers.size(); ++i)
        if (!manager.nextbotTiers[i].name.empty()) out[i] = manager.nextbotTiers[i].name;
    return out;
}

// Gives one point as both anchors, so `size` is the real size of the rect and does not stretch
// with the parent.
engine::RectTransform& PlaceAt(engine::RectTransform& rt, Vector2 anchor, Vector2 position, Vector2 size) {
    return ui::Place(rt, anchor, anchor, position, size);
}

// Yields null when the object has no RectTransform. Callers dereference the result at once, so
// pass only components that sit on UI objects.
engine::RectTransform* RectOf(engine::Component* c) {
    return c->gameObject().GetComponent<engine::RectTransform>();
}

// Fills the parent less `inset` on each side. An inset of 20 gives offsets (20, 20) and (-20,
// -20), so the rect is 40 narrower and 40 lower than its parent.
engine::GameObject& Stretched(engine::GameObject& parent, const std::string& name, float inset = 0.0f) {
    engine::RectTransform* rt = ui::CreateRect(parent, name);
    rt->Stretch();
    rt->SetOffsetMin({inset, inset});
    rt->SetOffsetMax({-inset, -inset});
    return rt->gameObject();
}

// `name` becomes the object's name, which later Find calls and the documented object paths rely
// on; `label` is only what the player reads.
engine::Button* SmallButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                            Vector2 anchor, Vector2 position, Vector2 size) {
    engine::Button* b = ui::CreateButton(parent, name, label);
    PlaceAt(*RectOf(b), anchor, position, size);
    return b;
}

// A cell: background and tap button on the object, then picture, name and count group.
void FillCell(engine::GameObject& cell, const std::string& name,
              const std::shared_ptr<engine::Texture>& picture, bool countGroup, bool custom) {
    // Anchors and pivot are all the top left corner, so anchoredPosition is the distance from the
    // content's corner to the cell's corner. PlaceGridCell sets nothing but that position and
    // depends on this.
    ui::Place(*cell.GetComponent<engine::RectTransform>(), {0, 1}, {0, 1}, {0, 0}, {kCellWidth, kCellHeight},
              {0, 1});
    cell.AddComponent<engine::Image>()->color = {0, 0, 0, kCellAlpha};
    cell.AddComponent<engine::Button>();
    engine::RawImage* raw = ui::CreateRawImage(cell, "Picture");
    // The picture hangs 8 below the top and is 110 high, so it ends at 118, exactly where the name
    // line starts.
    ui::Place(*RectOf(raw), {0.5f, 1}, {0.5f, 1}, {0, -8}, {110, 110}, {0.5f, 1});
    raw->texture = picture;
    // Neither the picture nor the name may catch the pointer, or a tap on them would not reach the
    // button on the cell itself.
    raw->raycastTarget = false;
    engine::Text* label = ui::CreateText(cell, "Name", name, 16);
    // Stretched across the cell with a width of -8: 150 - 8 leaves 142 for the name.
    ui::Place(*RectOf(label), {0, 1}, {1, 1}, {0, -118}, {-8, 20}, {0.5f, 1});
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    // The create cell ends here without a "Count" child. The wiring loop tests for that child,
    // which is how this cell gets no plus and minus handlers.
    if (!countGroup) return;

    engine::RectTransform* group = ui::CreateRect(cell, "Count");
    ui::Place(*group, {0, 0}, {1, 0}, {0, 4}, {0, 40}, {0.5f, 0});
    SmallButton(group->gameObject(), "Plus", "+", {0, 0.5f}, {20, 0}, {30, 30});
    engine::Button* minus = SmallButton(group->gameObject(), "Minus", "-", {0, 0.5f}, {54, 0}, {30, 30});
    minus->interactable = false;
    engine::Text* number = ui::CreateText(group->gameObject(), "Number", "1", 18);
    PlaceAt(*RectOf(number), {0, 0.5f}, {84, 0}, {26, 30});
    number->alignment = engine::TextAnchor::MiddleCenter;
    if (custom) {
        // The two buttons are stacked at the right edge: centres 24 apart and 22 high each leave a
        // gap of 2 between them.
        SmallButton(group->gameObject(), "Edit", "Edit", {1, 0.5f}, {-26, 12}, {46, 22});
        SmallButton(group->gameObject(), "Delete", "Del", {1, 0.5f}, {-26, -12}, {46, 22});
    }
    // Hidden at first. The wiring in BuildMenuNextbotPanel looks the group up by name after this,
    // so it has to be found while inactive.
    group->gameObject().SetActive(false);
    if (custom) {
        // Over the foot of the picture, on a dark strip so it reads on any picture.
        engine::Image* strip = ui::CreateImage(cell, "Missing", {0.0f, 0.0f, 0.0f, 0.8f});
        // Starts 96 below the top and is 22 high, so it ends at 118, level with the picture's
        // lower edge.
        ui::Place(*RectOf(strip), {0.5f, 1}, {0.5f, 1}, {0, -96}, {110, 22}, {0.5f, 1});
        strip->raycastTarget = false;
        engine::Text* missing = ui::CreateText(strip->gameObject(), "Text", NextbotPanel::kMissingText, 14);
        RectOf(missing)->Stretch();
        missing->alignment = engine::TextAnchor::MiddleCenter;
        missing->color = {1.0f, 0.6f, 0.25f, 1.0f};
        missing->raycastTarget = false;
        strip->gameObject().SetActive(false);
    }
}

// Makes a cell at build time; `name` serves as both object name and visible label. The custom
// extras (edit, delete, missing strip) are left out, as those come only through the prefab.
engine::GameObject& BuildCell(engine::GameObject& parent, const std::string& name,
                              const std::shared_ptr<engine::Texture>& picture, bool countGroup) {
    engine::GameObject& cell = ui::CreateRect(parent, name)->gameObject();
    FillCell(cell, name, picture, countGroup, false);
    return cell;
}

// Fills the grid column by column, two rows to a column, so that it grows sideways with the
// scroll. Slot 5 is column 5 / 2 = 2, row 5 % 2 = 1, which gives (300, -190); y is negative
// because rows go down from the top.
void PlaceGridCell(engine::GameObject& cell, int s) {
    if (auto* rt = cell.GetComponent<engine::RectTransform>())
        rt->anchoredPosition = {kCellWidth * static_cast<float>(s / 2),
                                -static_cast<float>(s % 2) * kCellHeight};
}

// Places a caption and its field around one position: the caption 95 to the left, the field 50 to
// the right. At x = -130 that is -225 and -80, the numbers the tier row repeats by hand to stay in
// line, so change them together.
engine::InputField* NumberField(engine::GameObject& parent, const std::string& name,
                                const std::string& caption, Vector2 position) {
    engine::Text* label = ui::CreateText(parent, name + "Label", caption, 16);
    PlaceAt(*RectOf(label), {0.5f, 1}, {position.x - 95, position.y}, {150, 30});
    label->alignment = engine::TextAnchor::MiddleRight;
    engine::InputField* field = ui::CreateInputField(parent, name, "");
    PlaceAt(*RectOf(field), {0.5f, 1}, {position.x + 50, position.y}, {120, 30});
    // This limits typing only. The loader still parses the text and clamps the number before using
    // it.
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    return field;
}

std::shared_ptr<engine::Texture> ContentPicture(engine::World& world, const std::string& relative) {
    return engine::Texture::Load(ContentPath(world, relative), &world.log());
}

}  // namespace

// Runs once per menu build. Widgets are created before the references and handlers that need them,
// and a screen is hidden only after its children exist.
void BuildMenuNextbotPanel(engine::World& world, engine::GameObject& parent) {
    NextbotContent& content = LoadNextbotContent(world, ContentPath(world, ""));

    engine::GameObject& root = Stretched(parent, "NextbotsMenu");
    // The loader and the chooser sit on the root, not on a screen, so hiding the choice panel or
    // the builder does not disable them. Disabling the loader would drop a running creation and
    // make it refuse new media loads.
    auto* fileLoader = root.AddComponent<NextbotFileLoader>();
    auto* chooser = root.AddComponent<ChooseNextbotLoader>();
    auto* click = root.AddComponent<engine::AudioSource>();
    click->playOnAwake = false;
    click->clip = engine::AudioClip::LoadFile(ContentPath(world, "sounds/ui/Click.ogg"), world.log());

    engine::GameObject* managerObject = world.CreateGameObject("NextbotsManager", &root.transform());
    auto* manager = managerObject->AddComponent<NextbotsManager>();
    // Must come before the cell loop and TierOptions, which copy names and pictures out of the
    // manager and do not look again.
    ApplyNextbotContent(content, *manager);

    // The control that opens the choice panel, made first so every screen draws over it.
    engine::Button* open = SmallButton(root, "OpenNextbots", "Nextbots", {0.5f, 0}, {0, 40}, {200, 50});

    // ---- Choice panel (built hidden; the open button shows it) ----
    // Every visit to the menu starts with an empty choice, opened or not.
    NextbotsManager::nbsInGame(world) = {};
    engine::GameObject& panelObject = Stretched(root, "NextbotPanel", 20.0f);
    panelObject.AddComponent<engine::Image>()->color = kScreen;
    auto* panel = panelObject.AddComponent<NextbotPanel>();
    engine::Text* title = ui::CreateText(panelObject, "Title", "Nextbots", 28);
    ui::Place(*RectOf(title), {0, 1}, {1, 1}, {0, -10}, {0, 40}, {0.5f, 1});
    title->alignment = engine::TextAnchor::MiddleCenter;

    engine::ScrollRect* scroll = ui::CreateScrollView(panelObject, "Scroll");
    // Anchored across the middle of the panel with a height of 2 * 190 + 10 = 390, room for two
    // rows of cells, which is why only horizontal scrolling is on.
    ui::Place(*RectOf(scroll), {0, 0.5f}, {1, 0.5f}, {0, -10}, {-40, 2 * kCellHeight + 10});
    scroll->horizontal = true;
    scroll->vertical = false;
    engine::RectTransform* cells = scroll->content.get();
    // Tied to the left edge at full height with a top left pivot, matching the cells' own anchors.
    // It starts one cell wide, and the panel is given this rect as charactersContent.
    ui::Place(*cells, {0, 0}, {0, 1}, {0, 0}, {kCellWidth, 0}, {0, 1});

    // The number of leading cells that are not nextbots. A cell's index less this count is its
    // nextbot id, so the create cell has to stay first in `panels`.
    panel->buttonsCount = 1;
    engine::GameObject& createCell =
        BuildCell(cells->gameObject(), "Create", ContentPicture(world, "pictures/ui/icon.png"), false);
    PlaceGridCell(createCell, 0);
    panel->panels.emplace_back(&createCell);
    for (std::size_t i = 0; i < manager->nextbotAttributes.size(); ++i) {
        // A null entry still gets a cell, with a numbered name and no picture. Skipping it would
        // shift later cells away from their index in nextbotAttributes.
        const std::shared_ptr<NextbotAttribute>& a = manager->nextbotAttributes[i];
        engine::GameObject& cell =
            BuildCell(cells->gameObject(), a ? a->name : "Nextbot " + std::to_string(i),
                      a ? a->texture : nullptr, true);
        // The first nextbot takes slot 1, under the create cell; the second takes slot 2, at the
        // top of the next column.
        PlaceGridCell(cell, panel->buttonsCount + static_cast<int>(i));
        panel->panels.emplace_back(&cell);
    }
    for (std::size_t s = 0; s < panel->panels.size(); ++s) {
        engine::GameObject* cell = panel->panels[s].get();
        // Handlers copy both numbers. ChooseNextbot takes the cell index and the count methods
        // take the nextbot id: cell 3 calls ChooseNextbot(3) but AddNBToGame(2).
        const int index = static_cast<int>(s);
        const int id = index - panel->buttonsCount;
        cell->GetComponent<engine::Button>()->onClick.Subscribe(
            *panel, [panel, index] { panel->ChooseNextbot(index); });
        if (engine::Transform* group = cell->transform().Find("Count")) {
            group->Find("Plus")->gameObject().GetComponent<engine::Button>()->onClick.Subscribe(
                *panel, [panel, id] { panel->AddNBToGame(id); });
            group->Find("Minus")->gameObject().GetComponent<engine::Button>()->onClick.Subscribe(
                *panel, [panel, id] { panel->SubNBToGame(id); });
        }
    }
    // The first built-in cell, or the create cell when the content lists no nextbots, so the
    // reference is set in either case.
    panel->nextbotPanel = panel->panels.size() > 1 ? panel->panels[1] : panel->panels[0];
    // Run for each custom cell made from the prefab. The RectTransform must be added before
    // FillCell, which dereferences it. Name and picture are left blank, and the handlers
    // subscribed above do not cover these cells.
    panel->nextbotPanelCustom = engine::Prefab{"CustomCell", [](engine::GameObject& cell) {
                                                   cell.SetLayer(engine::Layers::UI);
                                                   cell.AddComponent<engine::RectTransform>();
                                                   FillCell(cell, "", nullptr, true, true);
                                               }};
    panel->nextbotPanelCustomAlpha = kCellAlpha;
    panel->nextbotFileLoader = fileLoader;
    panel->nextbotsManager = manager;
    panel->charactersContent = cells;
    panel->clickSound = click;

    engine::Button* close = SmallButton(panelObject, "Close", "Close", {1, 1}, {-70, -30}, {110, 36});

    // ---- Builder screen ----
    engine::GameObject& builder = Stretched(root, "AddNextbotPanel", 20.0f);
    builder.AddComponent<engine::Image>()->color = kScreen;
    engine::Text* builderTitle = ui::CreateText(builder, "Title", "Custom nextbot", 28);
    ui::Place(*RectOf(builderTitle), {0, 1}, {1, 1}, {0, -10}, {0, 40}, {0.5f, 1});
    builderTitle->alignment = engine::TextAnchor::MiddleCenter;

    engine::InputField* name = ui::CreateInputField(builder, "Name", "Name");
    PlaceAt(*RectOf(name), {0.5f, 1}, {-180, -80}, {260, 34});
    // The name is also the prefix of the record's Prefs keys, not just a label.
    name->characterLimit = 40;
    SmallButton(builder, "PickImage", "Picture...", {0.5f, 1}, {-250, -130}, {120, 34});
    SmallButton(builder, "PickVideo", "Video...", {0.5f, 1}, {-120, -130}, {120, 34});
    SmallButton(builder, "PickSound", "Sound...", {0.5f, 1}, {10, -130}, {120, 34});
    engine::RawImage* preview = ui::CreateRawImage(builder, "Preview");
    PlaceAt(*RectOf(preview), {0.5f, 1}, {230, -160}, {200, 200});
    engine::Button* play = SmallButton(builder, "PlaySound", "", {0.5f, 1}, {230, -300}, {48, 48});
    engine::Image* playImage = play->gameObject().GetComponent<engine::Image>();
    engine::InputField* damageMin = NumberField(builder, "DamageMin", "Least damage", {-130, -190});
    engine::InputField* damageMax = NumberField(builder, "DamageMax", "Greatest damage", {-130, -230});
    engine::Text* tierLabel = ui::CreateText(builder, "TierLabel", "Tier", 16);
    PlaceAt(*RectOf(tierLabel), {0.5f, 1}, {-225, -270}, {150, 30});
    tierLabel->alignment = engine::TextAnchor::MiddleRight;
    engine::Dropdown* tierBox = ui::CreateDropdown(builder, "Tier", TierOptions(*manager));
    PlaceAt(*RectOf(tierBox), {0.5f, 1}, {-80, -270}, {120, 30});
    engine::InputField* shake = NumberField(builder, "Shake", "Shake (0-100)", {-130, -310});
    engine::Button* create = SmallButton(builder, "Create", "Create", {0.5f, 0}, {0, 60}, {180, 44});
    // Stays hidden until the form has both a picture and a name; CanCreateNB makes that decision.
    create->gameObject().SetActive(false);
    engine::Button* back = SmallButton(builder, "Back", "Back", {0, 1}, {80, -30}, {110, 36});

    fileLoader->img = preview;
    fileLoader->noImage = ContentPicture(world, "pictures/ui/icon.png");
    // A source of its own, apart from the click sound's, because the loader stops it and swaps its
    // clip while the form is edited.
    auto* previewSound = builder.AddComponent<engine::AudioSource>();
    previewSound->playOnAwake = false;
    fileLoader->ad = previewSound;
    fileLoader->nextbotPanel = panel;
    fileLoader->cNBName = name;
    // The descriptor that new custom nextbots copy their defaults from. When it is null, the
    // loader's Start substitutes a default one and logs a warning.
    fileLoader->refAttribute = content.reference;
    fileLoader->playSoundButton = &play->gameObject();
    fileLoader->playSoundButtonImage = playImage;
    // The order matters: the loader shows entry 0 while the preview plays and entry 1 otherwise,
    // and it indexes them without a size check.
    fileLoader->sounds = {ContentPicture(world, "pictures/ui/nextbot_sound_on.png"),
                          ContentPicture(world, "pictures/ui/nextbot_sound_off.png")};
    playImage->sprite = fileLoader->sounds[1];
    play->gameObject().SetActive(false);
    fileLoader->createButton = &create->gameObject();
    // Depends on the button's label child being called "Text". The loader rewrites this label to
    // "Create" or "Overwrite".
    fileLoader->createButtonText =
        create->gameObject().transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    fileLoader->damageMin = damageMin;
    fileLoader->damageMax = damageMax;
    fileLoader->tier = tierBox;
    fileLoader->shakeForce = shake;

    // Ties a button to a loader method without arguments, with the loader as the subscription's
    // owner.
    const auto bindLoader = [fileLoader](engine::Button& button, void (NextbotFileLoader::*method)()) {
        button.onClick.Subscribe(*fileLoader, [fileLoader, method] { (fileLoader->*method)(); });
    };
    // Finds a direct child of the builder by name and dereferences it unchecked, so the names used
    // here must match those given to SmallButton above.
    const auto buttonAt = [&builder](const char* name) -> engine::Button& {
        return *builder.transform().Find(name)->gameObject().GetComponent<engine::Button>();
    };
    bindLoader(buttonAt("PickImage"), &NextbotFileLoader::LoadImage);
    bindLoader(buttonAt("PickVideo"), &NextbotFileLoader::LoadVideo);
    bindLoader(buttonAt("PickSound"), &NextbotFileLoader::LoadSound);
    bindLoader(*play, &NextbotFileLoader::ToggleAd);
    bindLoader(*create, &NextbotFileLoader::CreateNB);
    // The name reports each change, so the create button follows the typing. The number fields
    // report only at the end of an edit, since clamping rewrites their text and would disturb a
    // half-typed number.
    name->onValueChanged.Subscribe(*fileLoader,
                                   [fileLoader](const std::string&) { fileLoader->CanCreateNB(); });
    damageMin->onEndEdit.Subscribe(*fileLoader,
                                   [fileLoader](const std::string& t) { fileLoader->SetMinDamage(t); });
    damageMax->onEndEdit.Subscribe(*fileLoader,
                                   [fileLoader](const std::string& t) { fileLoader->SetMaxDamage(t); });
    shake->onEndEdit.Subscribe(*fileLoader,
                               [fileLoader](const std::string& t) { fileLoader->SetShakeForce(t); });
    tierBox->onValueChanged.Subscribe(*fileLoader, [fileLoader](int index) { fileLoader->SetTier(index); });
    engine::GameObject* builderObject = &builder;
    engine::GameObject* panelObjectPtr = &panelObject;
    // Only swaps the two screens; what was typed in the form stays as it is.
    back->onClick.Subscribe(builder, [builderObject, panelObjectPtr] {
        builderObject->SetActive(false);
        panelObjectPtr->SetActive(true);
    });
    close->onClick.Subscribe(panelObject, [panelObjectPtr] { panelObjectPtr->SetActive(false); });
    builder.SetActive(false);
    panel->addNextbotPanel = &builder;

    // ---- Delete dialog ----
    engine::GameObject& dialog = Stretched(root, "DeleteCustomNBPanel");
    dialog.AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
    engine::RectTransform* box = ui::CreateRect(dialog, "Box");
    PlaceAt(*box, {0.5f, 0.5f}, {0, 0}, {380, 160});
    box->gameObject().AddComponent<engine::Image>()->color = kScreen;
    engine::Text* question = ui::CreateText(box->gameObject(), "Question", "Delete this nextbot?", 20);
    ui::Place(*RectOf(question), {0, 1}, {1, 1}, {0, -20}, {0, 40}, {0.5f, 1});
    question->alignment = engine::TextAnchor::MiddleCenter;
    // Children of the dialog rather than of the box, which is the path the header documents. Being
    // made after the box, they draw on top of it.
    engine::Button* yes = SmallButton(dialog, "Yes", "Delete", {0.5f, 0.5f}, {-80, -40}, {130, 40});
    engine::Button* no = SmallButton(dialog, "No", "Keep", {0.5f, 0.5f}, {80, -40}, {130, 40});
    engine::GameObject* dialogObject = &dialog;
    // The panel deletes first and the dialog closes afterwards; "No" closes it without touching
    // the panel.
    yes->onClick.Subscribe(*panel, [panel, dialogObject] {
        panel->DeleteCNB();
        dialogObject->SetActive(false);
    });
    no->onClick.Subscribe(dialog, [dialogObject] { dialogObject->SetActive(false); });
    dialog.SetActive(false);
    panel->deleteCustomNBPanel = &dialog;

    // ---- Loading overlay ----
    engine::GameObject& overlay = Stretched(root, "LoadCNBPanel");
    // This is the last screen made, so it draws over the others while the saved nextbots load.
    overlay.AddComponent<engine::Image>()->color = {0, 0, 0, 0.85f};
    engine::Text* progress = ui::CreateText(overlay, "Progress", "Loading nextbots 1%...", 26);
    PlaceAt(*RectOf(progress), {0.5f, 0.5f}, {0, 0}, {500, 50});
    progress->alignment = engine::TextAnchor::MiddleCenter;
    overlay.SetActive(false);
    fileLoader->loadingProgress = progress;

    chooser->nextbotPanel = panel;
    chooser->nextbotFileLoader = fileLoader;
    chooser->loadCNBPanel = &overlay;

    open->onClick.Subscribe(*chooser, [panelObjectPtr, chooser] {
        panelObjectPtr->SetActive(true);
        chooser->InitPanel();
    });
    panelObject.SetActive(false);
}

}  // namespace game
