#pragma once
// The menu's nextbot screens, built under a given UI parent: the button that opens the
// choice panel, the choice panel (create cell, built-in cells, custom cells with counts), the
// builder screen (name, picture, video, sound, damage range, tier, shake), the delete dialog
// and the loading overlay shown while the stored custom nextbots load.
//
// Object paths below the parent (the script runner and tests drive them):
//   NextbotsMenu                      NextbotFileLoader, ChooseNextbotLoader, click sound
//   NextbotsMenu/OpenNextbots         opens the choice panel
//   NextbotsMenu/NextbotPanel         the NextbotPanel; "Close", "Scroll/Viewport/Content/<cell>"
//     cells: "Create" (cell 0), the built-in nextbots by name, the custom ones by name; a
//     cell's count group is "Count" with "Plus", "Minus", "Number" (and "Edit", "Delete")
//   NextbotsMenu/AddNextbotPanel      "Name", "PickImage", "PickVideo", "PickSound", "Preview",
//                                     "PlaySound", "DamageMin", "DamageMax", "Tier", "Shake",
//                                     "Create" (label "Create"/"Overwrite"), "Back"
//   NextbotsMenu/DeleteCustomNBPanel  "Yes", "No"
//   NextbotsMenu/LoadCNBPanel         "Progress"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void BuildMenuNextbotPanel(engine::World& world, engine::GameObject& parent);

}  // namespace game
