// The clip sets the sound generator writes, each a path under content/sounds/ and its samples.
#pragma once

#include <string>
#include <vector>

#include "tools/sounds/Dsp.h"

namespace sounds {

struct Clip {
    std::string path;  // relative to content/sounds/, without extension
    Buffer samples;
};

// Footsteps: steps/<Surface>_<n> for Concrete, Grass, Wood, Metal and Default.
std::vector<Clip> MakeSteps();
// Player and item sounds by name: player/Jump, player/Hurt, items/Pickup, ui/Click, ...
std::vector<Clip> MakeEffects();
// Seamless nextbot loops: nextbots/<id>_<name>.
std::vector<Clip> MakeNextbotLoops();

}  // namespace sounds
