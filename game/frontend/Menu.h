#pragma once
// The main menu of the scene "Menu" and its disclaimer panel.
//
// Menu: at start it sets the time scale back to 1 and brings up the interface language; its
// buttons play (through "Loading Scene"), quit, and open the donation and store pages. The
// addresses are settings (content/menu/links.json), opened through the engine's link service.
// When the last map failed to load, the menu shows why in `loadErrorText` (inside
// `loadErrorBox`), after the lead text `loadErrorLead` in the interface language.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/Localization.h"

namespace engine {
class Text;
}

namespace game {

class Menu : public engine::Component {
public:
    NB_TYPENAME(Menu)
    NB_METHODS(Menu, engine::Component, {"Play", &Menu::Play}, {"LoadScene", &Menu::LoadScene},
               {"Quit", &Menu::Quit}, {"DonateIdea", &Menu::DonateIdea}, {"Skarrow2", &Menu::Skarrow2},
               {"Drennick", &Menu::Drennick}, {"CorvaneSimulator", &Menu::CorvaneSimulator},
               {"QuellarSimulator", &Menu::QuellarSimulator},
               {"OstrelinGamesDevelopment", &Menu::OstrelinGamesDevelopment})

    static constexpr const char* LoadingSceneName = "Loading Scene";
    // The message shown for the last failed load ("" when none).
    const std::string& loadError() const { return shownError; }

    engine::Ref<Localization> localization;
    // Link addresses by the name of the operation that opens them ("DonateIdea", ...).
    std::map<std::string, std::string> links;
    engine::Ref<engine::GameObject> loadErrorBox;
    engine::Ref<engine::Text> loadErrorText;
    LocText loadErrorLead;

    void Start() override;

    void Play() { LoadScene(); }
    void LoadScene();
    void Quit();
    void DonateIdea() { OpenLinkOf("DonateIdea"); }
    void Skarrow2() { OpenLinkOf("Skarrow2"); }
    void Drennick() { OpenLinkOf("Drennick"); }
    void CorvaneSimulator() { OpenLinkOf("CorvaneSimulator"); }
    void QuellarSimulator() { OpenLinkOf("QuellarSimulator"); }
    void OstrelinGamesDevelopment() { OpenLinkOf("OstrelinGamesDevelopment"); }

private:
    std::string shownError;
    void OpenLinkOf(const std::string& operation);
};

// Shown until the player confirms it once ("Disclaimer" stored).
class Disclaimer : public engine::Component {
public:
    NB_TYPENAME(Disclaimer)
    NB_METHODS(Disclaimer, engine::Component, {"DisclaimerConfirm", &Disclaimer::DisclaimerConfirm})

    void Start() override;
    void DisclaimerConfirm();
};

}  // namespace game
