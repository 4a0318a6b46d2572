#pragma once
// Preference keys of the menu flow, shared by the menu's components and the scenes.
#include "game/common/PrefKeys.h"

namespace game::FrontendKeys {

inline constexpr const char* PrefsId = "prefsIdkey";
inline constexpr const char* FirstLoad = "FIRSTLOAD";
inline constexpr const char* Disclaimer = "Disclaimer";
inline constexpr const char* Scene = "SCENE";
inline constexpr const char* SceneIndex = "SCENEINDEX";
inline constexpr const char* GameMode = prefs::kGameMode;
inline constexpr const char* Difficulty = prefs::kDifficultyLevel;
inline constexpr const char* InitLocalization = "InitLocalization";
inline constexpr const char* TipsModes[] = {"tipsCoinsMode", "tipsSurvivalMode", "tipsEscapeMode"};
inline constexpr const char* DifficultyNormalPrefix = "difficultyLevelNormal";
inline constexpr const char* BhopPrefix = "bhopMode";

}  // namespace game::FrontendKeys
