#pragma once
// A small map scene for the pick-up tests: the online state (offline), a frozen player at
// the origin with full health, the nextbots controller with idle nextbots, the timer, a win
// panel and helpers that make a pick-up controller with its marks.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/Player.h"
#include "game/world/ItemsController.h"
#include "game/world/Timer.h"
#include "tests/support/TestWorld.h"

namespace nbtest {

inline int CountLog(engine::World& world, const std::string& text) {
    int n = 0;
    for (const std::string& line : world.log().History()) n += line.find(text) != std::string::npos;
    return n;
}

struct ItemsScene : nbtest::QuietWorld {
    game::NextbotsRoomMenu* network =
        world.CreateGameObject("Network")->AddComponent<game::NextbotsRoomMenu>();
    engine::GameObject* playerObject = world.CreateGameObject("Player");
    game::Player* player = MakePlayer();
    game::NextbotsController* nextbots =
        world.CreateGameObject("Nextbots controller")->AddComponent<game::NextbotsController>();
    game::Timer* timer = world.CreateGameObject("Timer")->AddComponent<game::Timer>();
    engine::GameObject* winPanel = MakeWinPanel();
    std::shared_ptr<engine::Material> normal =
        std::make_shared<engine::Material>(engine::Color::white(), "normal");
    std::shared_ptr<engine::Material> highlight =
        std::make_shared<engine::Material>(engine::Color::red(), "glow");

    // The player, nextbots controller and timer start before any test step.
    ItemsScene() { world.RunFrames(1); }

    game::Player* MakePlayer() {
        auto* p = playerObject->AddComponent<game::Player>();
        p->isFreezing = true;  // no movement, regeneration or death checks: health stays put
        p->healthBar.value = 100;
        return p;
    }
    engine::GameObject* MakeWinPanel() {
        engine::GameObject* panel = world.CreateGameObject("Win panel");
        panel->SetActive(false);
        return panel;
    }

    // The item object: a root with a first child that carries the look.
    engine::Prefab ItemPrefab() {
        auto look = normal;
        return engine::Prefab{"Item", [look](engine::GameObject& root) {
                                  engine::GameObject* model =
                                      root.world().CreateGameObject("Model", &root.transform());
                                  model->AddComponent<engine::MeshRenderer>()->material = look;
                              }};
    }

    // A controller on a new object whose children are marks at `marks`.
    template <class C>
    C* MakeController(const std::string& name, const std::vector<engine::Vector3>& marks) {
        engine::GameObject* g = world.CreateGameObject(name);
        for (std::size_t i = 0; i < marks.size(); ++i)
            world.CreateGameObject("Mark " + std::to_string(i), &g->transform())
                ->transform()
                .SetPosition(marks[i]);
        C* c = g->AddComponent<C>();
        c->player = &playerObject->transform();
        c->itemObject = ItemPrefab();
        c->winPanel = winPanel;
        c->itemSoundName = "";
        return c;
    }

    // Marks far apart along +x, well out of the player's reach at the origin.
    static std::vector<engine::Vector3> Row(int n) {
        std::vector<engine::Vector3> marks;
        for (int i = 0; i < n; ++i) marks.push_back({10.0f + 3.0f * static_cast<float>(i), 0.0f, 0.0f});
        return marks;
    }

    // Idle nextbots in the controller's list (never started: no descriptor needed).
    std::vector<game::Nextbot*> AddNextbots(int n) {
        std::vector<game::Nextbot*> out;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* g = world.CreateGameObject("Nextbot " + std::to_string(i));
            g->SetActive(false);
            auto* nb = g->AddComponent<game::Nextbot>();
            nextbots->nextbots.emplace_back(nb);
            out.push_back(nb);
        }
        return out;
    }

    void MovePlayer(engine::Vector3 to) { playerObject->transform().SetPosition(to); }

    // Walks the player onto item k and lets one frame scan.
    void PickByWalking(game::ItemsController& c, int k) {
        MovePlayer(c.items[static_cast<std::size_t>(k)].item->transform().position());
        world.RunFrames(1);
    }

    static engine::Material* LookOf(const game::ItemsController& c, int k) {
        engine::GameObject* item = c.items[static_cast<std::size_t>(k)].item.get();
        if (!item) return nullptr;
        auto* r = item->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
        return r ? r->material.get() : nullptr;
    }
};

}  // namespace nbtest
