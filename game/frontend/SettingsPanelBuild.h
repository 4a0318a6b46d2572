#pragma once
// Builds the game's settings screen under `parent` (an object with a RectTransform, e.g. a
// panel of the main menu or of the in-game menu): the object "Settings Screen" with its
// SettingsController and the controls of every entry, filling the parent. Entries and their
// control paths below "Settings Screen":
//   QUALITY/<High|Medium|Low|Very Low>   option field: the quality level
//   GRAPHICS/<Tier 3|Tier 2|Tier 1>      option field: the graphics tier
//   SKY, SKYBOX, POSTPROCESSING, GODMODE check boxes (each with its tick "Check")
// Values are stored under the entry name + "_SETTINGS" and put back when the screen starts.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

class SettingsController;

SettingsController* BuildSettingsPanel(engine::World& world, engine::GameObject& parent);

}  // namespace game
