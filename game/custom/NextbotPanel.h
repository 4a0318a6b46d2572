#pragma once
// The nextbot choice panel of the menu: a horizontally scrolling grid of two rows, first the
// button cells (cell 0 opens the builder empty), then one cell per built-in nextbot, then one
// per custom nextbot. Tapping a nextbot's cell toggles it in or out of the chosen list
// (NextbotsManager::nbsInGame); while chosen, its count group's plus and minus change how
// many of it enter the next game. Custom cells also carry edit and delete buttons.
//
// Cell s has nextbot id s - buttonsCount and stands in column s / 2, row s % 2. Every cell
// has the children: 0 picture, 1 name, 2 count group (plus, minus, count text, and on custom
// cells edit and delete); the cell object carries its tap button and its background, red
// while chosen and black otherwise.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/nextbots/NextbotsManager.h"

namespace engine {
class AudioSource;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class NextbotFileLoader;

class NextbotPanel : public engine::Component {
public:
    NB_TYPENAME(NextbotPanel)
    NB_METHODS(NextbotPanel, engine::Component, {"ReloadCustomPanels", &NextbotPanel::ReloadCustomPanels},
               {"InitViewport", &NextbotPanel::InitViewport},
               {"InstantiateCustomNB", &NextbotPanel::InstantiateCustomNB},
               {"DeleteCNB", &NextbotPanel::DeleteCNB})

    engine::Ref<engine::GameObject> nextbotPanel;        // built-in cell template: pitch and alpha
    engine::Ref<engine::GameObject> nextbotPanelButton;  // kept for the scene; unused
    engine::Prefab nextbotPanelCustom;                   // template of a custom cell
    float nextbotPanelCustomAlpha = 1.0f;                // its background's alpha
    engine::Ref<engine::GameObject> nextPanel;           // kept for the scene; unused
    engine::Ref<NextbotFileLoader> nextbotFileLoader;
    engine::Ref<engine::GameObject> addNextbotPanel;            // the builder screen
    std::vector<engine::Ref<engine::GameObject>> panels;        // button cells, then built-in cells
    std::vector<engine::Ref<engine::GameObject>> customPanels;  // built by the panel
    engine::Ref<NextbotsManager> nextbotsManager;
    engine::Ref<engine::RectTransform> charactersContent;
    engine::Ref<engine::GameObject> deleteCustomNBPanel;
    engine::Vector2 panelPosScale{1.0f, 1.0f};
    bool isInitialized = false;
    engine::Ref<engine::AudioSource> clickSound;
    int buttonsCount = 1;

    // Empties the choice when the menu starts; the scene builds the panel hidden.
    void Start() override;

    void ChooseNextbot(int panelIndex);
    void ChooseNextbotCustom(int panelIndex);
    void AddNBToGame(int id);
    void SubNBToGame(int id);
    void OpenEditCNBPanel(int nbIndex);
    void OpenDeleteCNBPanel(int nbIndex);
    void DeleteCNB();
    void ReloadCustomPanels();
    void InitViewport();
    void InstantiateCustomNB();
    bool HasNBInGame(int id) const;
    void DeleteNBInGame(int id);
    // The cell of a nextbot id, or nullptr when there is none.
    engine::GameObject* FindPanel(int nbIndex);

    engine::Vector2 panelPosOffset() const { return _panelPosOffset; }
    // The id the delete dialog asks about, or -1 when none is pending.
    int deletingCustomNB() const { return _deletingCustomNB; }

    // Text shown on a custom cell whose picked file is gone.
    static constexpr const char* kMissingText = "file missing";

private:
    int BuiltInCount() const;
    float CellAlpha(engine::GameObject* cell) const;
    void SetCellColor(engine::GameObject* cell, float red, float alpha);
    void ShowCountGroup(engine::GameObject* cell, bool shown, bool resetCount);
    void PlayClick();

    engine::Vector2 _panelPosOffset{0.0f, 0.0f};
    int _deletingCustomNB = -1;
};

// Opens the choice panel the first time only once the stored custom nextbots are loaded,
// behind a loading overlay.
class ChooseNextbotLoader : public engine::Component {
public:
    NB_TYPENAME(ChooseNextbotLoader)
    NB_METHODS(ChooseNextbotLoader, engine::Component, {"InitPanel", &ChooseNextbotLoader::InitPanel})

    engine::Ref<NextbotPanel> nextbotPanel;
    engine::Ref<NextbotFileLoader> nextbotFileLoader;
    engine::Ref<engine::GameObject> loadCNBPanel;

    // A second call while the custom nextbots are still loading is ignored.
    void InitPanel();
    engine::Routine WaitInitPanel();
    void OnDisable() override { waiting = false; }
    bool isWaiting() const { return waiting; }

private:
    bool waiting = false;
};

}  // namespace game
