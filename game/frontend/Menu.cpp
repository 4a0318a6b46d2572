/*
 * Runs the main menu's start-up, its buttons and the one-time disclaimer. Start settles the
 * language before it looks at the load error, because the error's lead text is chosen by that
 * language.
 */
#include "game/frontend/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/OpenLink.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontendKeys.h"
#include "game/frontend/LoadError.h"
#include "game/frontend/Localization.h"

namespace game {

void Menu::Start() {
    // The time scale belongs to the World, so a value left by the previous scene would carry over.
    world().time().timeScale = 1.0f;
    if (localization) {
        localization->InitLocalization();
        localization->Setlocalization();
    }
    // Taking the message also clears it, so it shows on one menu start only.
    shownError = TakeLoadError(world());
    if (!shownError.empty()) {
        const std::string* lead = loadErrorLead.For(Localization::systemLanguage(world()));
        if (!lead || lead->empty()) lead = &loadErrorLead.translateEN;
        // With no lead even in English, the message stands alone.
        if (loadErrorText) loadErrorText->text = lead->empty() ? shownError : *lead + " " + shownError;
    }
    if (loadErrorBox) loadErrorBox->SetActive(!shownError.empty());
}

void Menu::LoadScene() {
    world().scenes().LoadScene(LoadingSceneName);
}

void Menu::Quit() {
    world().Quit();
}

void Menu::OpenLinkOf(const std::string& operation) {
    auto it = links.find(operation);
    if (it == links.end() || it->second.empty()) {
        world().log().Warning("No link address is set for " + operation);
        return;
    }
    world().Service<engine::OpenLink>().Open(it->second);
}

void Disclaimer::Start() {
    // Only the key's presence counts, not its value.
    gameObject().SetActive(!world().prefs().HasKey(FrontendKeys::Disclaimer));
}

void Disclaimer::DisclaimerConfirm() {
    world().prefs().SetInt(FrontendKeys::Disclaimer, 1);
    gameObject().SetActive(false);
}

}  // namespace game
