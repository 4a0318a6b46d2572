#pragma once
// Connects the script runner and the start options to the game's services.
#include "apps/nextbots/CommandLine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/World.h"

namespace game {

// Touch, click, text, print and screenshot for the script runner.
engine::ScriptHooks MakeScriptHooks(engine::World& world);
// Options that set game state before the first scene (as --nextbots); false on bad input.
// --mode and --difficulty write the preferences the menu's choice panels write
// (ApplyStartChoices); with `choicesLater` the caller writes them itself, after the menu's
// first-run loader has settled the store.
bool ApplyStartOptions(engine::World& world, const CommandLine& options, bool choicesLater = false);
void ApplyStartChoices(engine::World& world, const CommandLine& options);

}  // namespace game
