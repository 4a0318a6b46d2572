#pragma once
// Builder of the menu scene "Menu": the first-run loader, the disclaimer, the main buttons,
// the map, game-mode and difficulty choices, tips, tutorial, languages and links, laid out for
// landscape and portrait screens.
//
// Two roots are left empty for panels built elsewhere, each a full-screen object switched off
// until its menu button (also switched off until wired) opens it: "NextbotPanelRoot" (the
// nextbots' choice, button "NextbotsButton") and "SettingsPanelRoot" (the settings screen,
// button "SettingsButton"), both under "Canvas".
#include "engine/core/World.h"

namespace game {

inline constexpr const char* MenuSceneName = "Menu";
inline constexpr const char* LoadingSceneName = "Loading Scene";

void BuildMenuScene(engine::World& world);
void BuildLoadingScene(engine::World& world);

}  // namespace game
