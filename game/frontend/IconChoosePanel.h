#pragma once
// The menu's picture chooser: a scrolling row of cells (picture and caption), one per item.
// Tapping a cell makes its item the choice, highlights the cell and stores the item's key text
// under `prefsKeyName`. MapsChoosePanel is the one that chooses the map: it also stores the
// map's index under "SCENEINDEX" and shows the map's picture as the menu background.
//
// Bindings the scene makes: the cell template's tap first switches the tapped cell off, then
// the panel's ChoosePanel finds it (FindPanelIndex) and switches it back on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {
class AudioSource;
class RectTransform;
class Texture;
}  // namespace engine

namespace game {

class MapsManager;

struct IconPanelObject {
    std::string name;          // caption and cell object name
    std::string prefsKeyName;  // the text stored when the item is chosen
    std::shared_ptr<engine::Texture> texture;
};

class IconChoosePanel : public engine::Component {
public:
    NB_TYPENAME(IconChoosePanel)
    NB_METHODS(IconChoosePanel, engine::Component, {"InitPanel", &IconChoosePanel::CallInitPanel},
               {"ChoosePanel", &IconChoosePanel::CallChoosePanel})

    // The cell template: an object with a RectTransform, a background Image (its colour is the
    // highlight) and a Button; child 0 a picture (RawImage), child 1 a caption (Text).
    engine::Prefab iconPanel;
    engine::Vector2 iconPanelSize{300, 350};  // the template's rectangle size (w0, h0)
    float iconPanelAlpha = 1.0f;              // the template background's alpha
    engine::Ref<engine::GameObject> nextPanel;
    engine::Ref<engine::AudioSource> clickSound;
    std::vector<engine::Ref<engine::GameObject>> panels;
    std::vector<IconPanelObject> iconPanelObjects;
    engine::Ref<engine::RectTransform> charactersContent;
    engine::Vector2 panelPosScale{1, 1};
    engine::Vector2 panelSize{300, 350};
    std::string prefsKeyName;
    bool isinitialized = false;

    void Start() override { OnStart(); }

    virtual void OnStart();
    virtual void InitPanel();
    virtual void InitViewport();
    virtual void InstantiateContent();
    virtual void ChoosePanel();
    void SwitchPanel(int panelIndex);
    int FindPanelIndex();

    engine::Vector2 offset() const { return panelPosOffset; }

protected:
    void RestoreHighlight();

private:
    void CallInitPanel() { InitPanel(); }
    void CallChoosePanel() { ChoosePanel(); }
    engine::Vector2 panelPosOffset{0, 0};
};

class MapsChoosePanel : public IconChoosePanel {
public:
    NB_TYPENAME(MapsChoosePanel)
    static constexpr const char* PLAYERPREFSKEY = "SCENEINDEX";

    engine::Ref<MapsManager> mapsAttributesManager;

    void InitPanel() override;
    void ChoosePanel() override;
};

}  // namespace game
