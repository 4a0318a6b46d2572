/*
 * Decides once, in Start, whether the tips panel stays or the menu goes on to load the scene.
 * Preference keys record what has been seen: one for the mode, and one each for difficulty 0 and
 * for other difficulties, with the mode number at the end. A missing key is written at once, so
 * the next start finds it.
 */
#include "game/frontend/GameTips.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frontend/FrontendKeys.h"
#include "game/frontend/Menu.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void GameTips::Start() {
    engine::Prefs& prefs = world().prefs();
    const int mode = prefs.GetInt(FrontendKeys::GameMode);
    bool modeSeen = false;
    if (mode >= 0 && mode <= 2) {
        const char* key = FrontendKeys::TipsModes[mode];
        if (prefs.HasKey(key))
            modeSeen = true;
        else
            prefs.SetInt(key, 1);
    }
    // A mode with no tips of its own (an edited preference) has nothing to show.
    const TextField* field = mode >= 0 && static_cast<size_t>(mode) < textFields.size()
                                 ? &textFields[static_cast<size_t>(mode)]
                                 : nullptr;
    if (field) Show(field->tipsTextField, true);

    const int difficulty = prefs.GetInt(FrontendKeys::Difficulty);
    stays = false;
    if (field) {
        if (difficulty != 0) {
            const std::string key = FrontendKeys::DifficultyNormalPrefix + std::to_string(mode);
            // For example, the first start of mode 1 at difficulty 2 writes
            // "difficultyLevelNormal1" and stays; the next one finds both that key and the mode's
            // key and moves on.
            if (!prefs.HasKey(key)) {
                prefs.SetInt(key, 1);
                stays = true;
            } else if (!modeSeen) {
                stays = true;
            }
        } else {
            Show(field->bhopText, false);
            Show(field->nerdText, true);
            const std::string key = FrontendKeys::BhopPrefix + std::to_string(mode);
            if (!prefs.HasKey(key)) {
                prefs.SetInt(key, 1);
                stays = true;
            }
        }
    }
    if (stays) return;
    // Also reached when the mode has no entry in textFields; without a menu the panel is hidden
    // and nothing is loaded.
    gameObject().SetActive(false);
    if (menu) menu->LoadScene();
}

}  // namespace game
