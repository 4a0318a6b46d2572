/*
 * Keeps the interface language in the World's shared state, writes the matching translations to
 * text widgets, and pages through the tutorial. InitLocalization settles the language, from the
 * preferences if one is stored and otherwise from the system; Setlocalization then applies it to
 * `locTexts`.
 */
#include "game/frontend/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontendKeys.h"

namespace game {
namespace {

struct LanguageState {
    int systemLanguage = Languages::English;
};

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

const std::string* LocText::For(int language) const {
    // The other overload only picks an address, and the result is const again here, so nothing is
    // modified.
    return const_cast<LocText*>(this)->For(language);
}

std::string* LocText::For(int language) {
    switch (language) {
        case Languages::English:
            return &translateEN;
        case Languages::Indonesian:
            return &translateIND;
        case Languages::Chinese:
            return &translateCH;
        case Languages::Japanese:
            return &translateJP;
        case Languages::Korean:
            return &translateKOR;
        case Languages::Ukrainian:
            return &translateUKR;
        case Languages::Spanish:
            return &translateSP;
        default:
            // Callers must handle nullptr: the system may report a language outside the seven.
            return nullptr;
    }
}

int Localization::systemLanguage(engine::World& world) {
    return world.Statics<LanguageState>().systemLanguage;
}

void Localization::SetSystemLanguage(engine::World& world, int language) {
    world.Statics<LanguageState>().systemLanguage = language;
}

void Localization::InitLocalization() {
    engine::Prefs& prefs = world().prefs();
    if (!prefs.HasKey(FrontendKeys::InitLocalization)) {
        // The first run also translates the texts. Later runs only set the language, so the caller
        // has to call Setlocalization itself, as Menu::Start does.
        SetSystemLanguage(world(), world().Service<engine::SystemLanguage>().number());
        Setlocalization();
        prefs.SetInt(FrontendKeys::InitLocalization, systemLanguage(world()));
        return;
    }
    SetSystemLanguage(world(), prefs.GetInt(FrontendKeys::InitLocalization));
}

void Localization::Setlocalization() {
    const int language = systemLanguage(world());
    for (const LocText& l : locTexts) {
        const std::string* t = l.For(language);
        // A text without a translation keeps what it already shows.
        if (l.text && t && !t->empty()) l.text->text = *t;
    }
}

// Widgets keep their old texts until Setlocalization runs.
void Localization::SetLanguageId(int languageId) {
    SetSystemLanguage(world(), languageId);
    // Kept, so the next menu start does not put the first-run language back.
    world().prefs().SetInt(FrontendKeys::InitLocalization, languageId);
}

namespace Vestamor {

// Moves one page on and stops at the last. With three pages and index 1, index becomes 2, the next
// button goes, page 2 shows and page 1 hides. Another call is held at 2 and changes nothing.
void Tutorial::Next() {
    const int last = static_cast<int>(tutorialPanels.size()) - 1;
    index += 1;
    if (index >= last) {
        Show(nextButton, false);
        Show(prewButton, true);
        index = last;
    }
    Show(prewButton, true);
    if (index >= 0 && index <= last) Show(tutorialPanels[static_cast<size_t>(index)], true);
    if (index - 1 >= 0 && index - 1 <= last) Show(tutorialPanels[static_cast<size_t>(index - 1)], false);
}

// The mirror of Next: from index 1 it shows page 0, hides page 1 and removes the previous button.
void Tutorial::Prew() {
    const int last = static_cast<int>(tutorialPanels.size()) - 1;
    index -= 1;
    if (index <= 0) {
        Show(nextButton, true);
        Show(prewButton, false);
        index = 0;
    }
    Show(nextButton, true);
    if (index >= 0 && index <= last) Show(tutorialPanels[static_cast<size_t>(index)], true);
    if (index + 1 >= 0 && index + 1 <= last) Show(tutorialPanels[static_cast<size_t>(index + 1)], false);
}

}  // namespace Vestamor
}  // namespace game
