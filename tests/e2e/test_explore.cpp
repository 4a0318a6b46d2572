/*
 * Prints how far each map's marker points lie from the loaded player along the nav mesh, then
 * times the running game. It has no checks of its own, so its result is the printed text. Paths
 * are measured before the timed frames, while the player is still where loading left it.
 */
#include <chrono>
#include <iostream>
#include "engine/nav/NavMesh.h"
#include "engine/core/Transform.h"
#include "tests/e2e/GameFixture.h"

TEST(Explore, Maps) {
    for (std::string scene : {"Yard", "Building", "Maze"}) {
        e2e::GameOptions o;
        o.scene = scene;
        e2e::Game g(o);
        auto& nav = g.world.Service<engine::NavMesh>();
        std::cout << scene << " mesh=" << nav.HasMesh() << " player=" << g.player->transform().position().x << ","
                  << g.player->transform().position().y << "," << g.player->transform().position().z << "\n";
        for (const char* grp : {"RespawnPoints", "CoinMarks", "KeyMarks", "ExitDoors", "NextbotRespawnPoints"}) {
            engine::GameObject* root = nullptr;
            // Accepts a group only directly under a scene root; with duplicates the last match
            // wins.
            for (auto* go : g.world.AllGameObjects())
                if (go->name() == grp && go->transform().parent() && go->transform().parent()->parent() == nullptr) root = go;
            if (!root) continue;
            std::cout << " " << grp << ":";
            for (auto* c : root->transform().children()) {
                auto p = c->position();
                std::vector<engine::Vector3> corners;
                bool reach = nav.CalculatePath(g.player->transform().position(), p, corners);
                float len = 0;
                for (size_t i = 1; i < corners.size(); ++i) len += engine::Vector3::Distance(corners[i-1], corners[i]);
                // A failed path can still hold corners up to where it stops, so the gap shows what
                // remains; -1 means no corners.
                float endGap = corners.empty() ? -1 : engine::Vector3::Distance(corners.back(), p);
                std::cout << " (" << p.x << "," << p.y << "," << p.z << " r" << reach << " L" << len << " gap" << endGap << ")";
            }
            std::cout << "\n";
        }
        auto t0 = std::chrono::steady_clock::now();
        // Ten seconds of game time at 50 steps a second, with no nextbots requested.
        g.world.RunFrames(500);
        auto t1 = std::chrono::steady_clock::now();
        std::cout << " 500 frames: " << std::chrono::duration<double>(t1 - t0).count() << " s\n";
    }
}
