#pragma once
// Translates the listed texts of a scene into the current interface language, one of seven.
// The current language (`systemLanguage`) is shared by every scene of the World; on the first
// run it comes from the desktop's locale and is stored under "InitLocalization". A language the
// player picks with SetLanguageId is stored there too, so it is still the language the next
// time the menu starts.
//
// Also the tutorial pager (Vestamor::Tutorial): a fixed sequence of pages with next and
// previous buttons.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// Language numbers as the device reports them; only these seven have translations.
namespace Languages {
inline constexpr int Chinese = 6;
inline constexpr int English = 10;
inline constexpr int Indonesian = 20;
inline constexpr int Japanese = 22;
inline constexpr int Korean = 23;
inline constexpr int Spanish = 34;
inline constexpr int Ukrainian = 38;
inline constexpr int Translated[] = {English, Indonesian, Chinese, Japanese, Korean, Ukrainian, Spanish};
}  // namespace Languages

struct LocText {
    engine::Ref<engine::Text> text;
    std::string translateEN, translateIND, translateCH, translateJP, translateKOR, translateUKR, translateSP;
    // The translation for `language`, or nullptr when that language has none.
    const std::string* For(int language) const;
    std::string* For(int language);
};

class Localization : public engine::Component {
public:
    NB_TYPENAME(Localization)
    NB_METHODS(Localization, engine::Component, {"InitLocalization", &Localization::InitLocalization},
               {"Setlocalization", &Localization::Setlocalization})

    // The current language of `world` (English until settled).
    static int systemLanguage(engine::World& world);
    static void SetSystemLanguage(engine::World& world, int language);

    std::vector<LocText> locTexts;

    void InitLocalization();
    void Setlocalization();
    void SetLanguageId(int languageId);
};

// Sits on the language panel; the panel's buttons call Localization::SetLanguageId.
class LanguagesPanel : public engine::Component {
public:
    NB_TYPENAME(LanguagesPanel)
};

namespace Vestamor {

class Tutorial : public engine::Component {
public:
    NB_TYPENAME(Tutorial)
    NB_METHODS(Tutorial, engine::Component, {"Next", &Tutorial::Next}, {"Prew", &Tutorial::Prew})

    std::vector<engine::Ref<engine::GameObject>> tutorialPanels;  // at least two
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> prewButton;
    int index = 0;

    void Next();
    void Prew();
};

}  // namespace Vestamor
}  // namespace game
