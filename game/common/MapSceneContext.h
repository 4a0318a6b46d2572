#pragma once
// What a map scene's builder hands to each subsystem's set-up step: the loaded map, its
// marker groups and the scene's shared UI roots. Steps run in a fixed order (see MapScene.cpp),
// so a later step finds the objects an earlier one made by name. Only game/scenes/ builds one.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

struct MapSceneContext {
    engine::World& world;
    std::string sceneName;  // "Yard", "Building", "Maze"
    engine::GameObject* mapRoot = nullptr;
    // Marker groups of the map: "RespawnPoints", "NextbotRespawnPoints", "CoinMarks",
    // "KeyMarks", "MedkitMarks", "ExitDoors".
    std::map<std::string, std::vector<engine::GameObject*>> markers;
    // The in-game screen canvas ("Canvas"), laid out on a reference resolution of 1280x720.
    engine::GameObject* canvas = nullptr;

    const std::vector<engine::GameObject*>& Markers(const std::string& group) const {
        static const std::vector<engine::GameObject*> none;
        auto it = markers.find(group);
        return it == markers.end() ? none : it->second;
    }
};

}  // namespace game
