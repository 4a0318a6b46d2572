#pragma once
// Where the shipped content lives. The app sets the folder once per World; tests set it to
// the source tree's content folder.
#include <string>

#include "engine/core/World.h"

namespace game {

struct ContentSettings {
    std::string root;  // folder holding maps/, sounds/, pictures/, nextbots/ ...
};

inline void SetContentRoot(engine::World& world, std::string root) {
    world.Statics<ContentSettings>().root = std::move(root);
}

// The full path of a content file, as "sounds/steps/Grass_1.ogg".
inline std::string ContentPath(engine::World& world, const std::string& relative) {
    const std::string& root = world.Statics<ContentSettings>().root;
    return root.empty() ? relative : root + "/" + relative;
}
inline std::string ContentPath(const std::string& relative) {
    engine::World* w = engine::World::Current();
    return w ? ContentPath(*w, relative) : relative;
}

}  // namespace game
