/*
 * Builds a row of cells from one template, one per item, and keeps the chosen cell highlighted and
 * stored in the preferences. InitPanel does its work once: it sizes the row, makes the cells, then
 * highlights the stored choice. A position in `panels` is also the position of its item in
 * `iconPanelObjects`, and every lookup here relies on that. A tap carries no index of its own:
 * ChoosePanel learns it from FindPanelIndex, then stores it and recolours the row.
 */
#include "game/frontend/IconChoosePanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontendKeys.h"
#include "game/frontend/MapsAttributes.h"

namespace game {

void IconChoosePanel::OnStart() {
    // If InitPanel ran before Start, the panel stays visible; otherwise it hides itself here.
    if (!isinitialized) gameObject().SetActive(false);
}

void IconChoosePanel::InitPanel() {
    if (isinitialized) return;
    InitViewport();
    InstantiateContent();
    isinitialized = true;
    // Comes after InstantiateContent, because SwitchPanel colours the objects in `panels`, which
    // that step fills.
    RestoreHighlight();
}

void IconChoosePanel::RestoreHighlight() {
    engine::Prefs& prefs = world().prefs();
    if (!prefs.HasKey(prefsKeyName)) return;
    const std::string stored = prefs.GetString(prefsKeyName);
    // Stored text that matches no item highlights the first cell. With nothing stored, the cells
    // keep the template's colours.
    int index = 0;
    for (size_t i = 0; i < iconPanelObjects.size(); ++i)
        if (iconPanelObjects[i].prefsKeyName == stored) {
            index = static_cast<int>(i);
            break;
        }
    SwitchPanel(index);
}

void IconChoosePanel::InitViewport() {
    const float w0 = iconPanelSize.x, h0 = iconPanelSize.y;
    const float sx = panelPosScale.x, sy = panelPosScale.y;
    // The margin is what scaling adds to one template cell: 300 x 350 at scale 1.5 gives {150,
    // -175}, and scale 1 gives no margin.
    panelPosOffset = {w0 * sx - w0, -(h0 * sy - h0)};
    if (!charactersContent) return;
    const float n = static_cast<float>(iconPanelObjects.size());
    // Four items 300 wide at scale 1.5 give 150 + 1.5 * 1200 = 1950.
    charactersContent->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                                 panelPosOffset.x + sx * (panelSize.x * n));
    charactersContent->anchoredPosition = {0, 0};
}

void IconChoosePanel::InstantiateContent() {
    if (!iconPanel || !charactersContent) return;
    const float sx = panelPosScale.x;
    for (size_t i = 0; i < iconPanelObjects.size(); ++i) {
        const IconPanelObject& item = iconPanelObjects[i];
        engine::GameObject* cell = world().Instantiate(iconPanel, &charactersContent->transform());
        cell->transform().SetLocalScale({1, 1, 1});
        cell->SetName(item.name);
        engine::Transform& t = cell->transform();
        if (t.childCount() > 0)
            if (auto* picture = t.GetChild(0)->gameObject().GetComponent<engine::RawImage>())
                picture->texture = item.texture;
        if (t.childCount() > 1)
            if (auto* caption = t.GetChild(1)->gameObject().GetComponent<engine::Text>())
                caption->text = item.name;
        if (auto* rt = cell->GetComponent<engine::RectTransform>()) {
            rt->sizeDelta = panelSize;
            // Read after sizeDelta is set, as the spacing uses the resulting width: at width 300,
            // scale 1.5 and margin 150, cell 2 sits at 1.5 * 2 * 300 + 150 = 1050.
            const float w = rt->rect().width;
            rt->anchoredPosition = {sx * static_cast<float>(i) * w + panelPosOffset.x, panelPosOffset.y};
        }
        // ChoosePanel is virtual, so in a MapsChoosePanel the tap runs the override.
        if (auto* button = cell->GetComponent<engine::Button>())
            button->onClick.Subscribe(*this, [this] { ChoosePanel(); });
        panels.emplace_back(cell);
    }
}

// The first inactive cell counts as the tapped one and is switched back on, so that the next
// search does not find it again. With no inactive cell the result is 0, the same as for the first
// cell.
int IconChoosePanel::FindPanelIndex() {
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i] && !panels[i]->activeSelf()) {
            panels[i]->SetActive(true);
            return static_cast<int>(i);
        }
    return 0;
}

// An index that matches no cell turns the whole row black.
void IconChoosePanel::SwitchPanel(int panelIndex) {
    for (size_t i = 0; i < panels.size(); ++i) {
        if (!panels[i]) continue;
        if (auto* background = panels[i]->GetComponent<engine::Image>()) {
            // Full red on the chosen cell, black on the others, all at the template's alpha.
            background->color = static_cast<int>(i) == panelIndex ? engine::Color{1, 0, 0, iconPanelAlpha}
                                                                  : engine::Color{0, 0, 0, iconPanelAlpha};
        }
    }
}

void IconChoosePanel::ChoosePanel() {
    const int index = FindPanelIndex();
    // With no items the index is still 0, so this check keeps the lookup inside the list.
    if (static_cast<size_t>(index) < iconPanelObjects.size())
        world().prefs().SetString(prefsKeyName, iconPanelObjects[static_cast<size_t>(index)].prefsKeyName);
    SwitchPanel(index);
    if (clickSound) clickSound->Play();
}

void MapsChoosePanel::InitPanel() {
    if (isinitialized) return;
    InitViewport();
    InstantiateContent();
    isinitialized = true;
    // The highlight comes from the stored index here, not from the item's key text as in
    // RestoreHighlight.
    if (world().prefs().HasKey(PLAYERPREFSKEY)) SwitchPanel(world().prefs().GetInt(PLAYERPREFSKEY));
}

void MapsChoosePanel::ChoosePanel() {
    const int index = FindPanelIndex();
    if (static_cast<size_t>(index) < iconPanelObjects.size())
        world().prefs().SetString(prefsKeyName, iconPanelObjects[static_cast<size_t>(index)].prefsKeyName);
    world().prefs().SetInt(PLAYERPREFSKEY, index);
    // Changes the background at once, without waiting for a scene start.
    if (mapsAttributesManager && mapsAttributesManager->mapsAttributes)
        mapsAttributesManager->mapsAttributes->SetImage(mapsAttributesManager->backgroundImage.get(), index);
    SwitchPanel(index);
    world().log().Info(std::to_string(index));
    if (clickSound) clickSound->Play();
}

}  // namespace game
