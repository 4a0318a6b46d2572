#pragma once
// Players of one room, each a whole game in its own World (the map scene built as the game
// builds it) with a room client against a real server on a free loopback port. Every World
// is stepped in turn from the test's thread; the network runs in real time beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apps/nextbots/ScriptBindings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/EnetRoomClient.h"
#include "engine/render/Display.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/common/Content.h"
#include "game/multiplayer/GameChat.h"
#include "game/multiplayer/MultiplayerAvatar.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/player/Player.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/Scenes.h"
#include "tests/net/RoomTestServer.h"

namespace roomgame {

struct Gamer {
    engine::World world{nbtest::QuietOptions()};
    engine::EnetRoomClient* client = nullptr;

    Gamer(std::uint16_t port, const std::string& scene = "Yard") {
        engine::WorldScope scope(world);
        world.log().SetEchoToStderr(false);
        game::StartGameServices(world, NB_CONTENT_DIR);
        game::RegisterScenes(world);
        engine::RoomClientOptions o;
        o.port = port;
        o.reconnectDelay = 0.1;
        o.timeout = 3;
        client = &engine::InstallRoomClient(world, o);
        world.prefs().SetString("SCENE", scene);
        world.scenes().LoadScene(scene);
        world.RunFrames(2);
    }
    void Step() {
        engine::WorldScope scope(world);
        world.RunFrames(1);
    }
    game::NextbotsRoomMenu* menu() { return game::NextbotsRoomMenu::instance(world); }
    game::Player* player() {
        engine::WorldScope scope(world);
        return game::Player::instance();
    }
    std::string Title() {
        engine::Text* t = menu() ? menu()->TitleText.get() : nullptr;
        return t ? t->text : std::string();
    }
    std::string Chat() {
        game::GameChat* chat = game::GameChat::instance(world);
        engine::Text* t = chat ? chat->chatText.get() : nullptr;
        return t ? t->text : std::string();
    }
    bool Online() { return menu() && menu()->isMultiplayer; }
    // Types the room menu's three fields.
    void Type(const std::string& room, const std::string& pin, const std::string& name) {
        engine::WorldScope scope(world);
        menu()->roomName->SetText(room);
        menu()->roomPasscode->SetText(pin);
        menu()->playerName->SetText(name);
        menu()->EndEditing();
    }
    // The copy of `possessor`'s avatar in this World (nullptr while it is not here).
    game::MultiplayerAvatar* CopyOf(const std::string& possessor) {
        if (!menu()) return nullptr;
        for (game::IRoomAvatar* a : menu()->UsersInRoom())
            if (auto* avatar = dynamic_cast<game::MultiplayerAvatar*>(a))
                if (!avatar->IsLocal() && avatar->possessor == possessor) return avatar;
        return nullptr;
    }
    game::MultiplayerAvatar* Local() { return game::MultiplayerAvatar::instance(world); }
};

// Steps every World until `done` holds or `seconds` of real time pass.
inline bool StepUntil(const std::vector<Gamer*>& gamers, const std::function<bool()>& done,
                      double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        for (Gamer* g : gamers) g->Step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline void StepFor(const std::vector<Gamer*>& gamers, double seconds) {
    StepUntil(
        gamers, [] { return false; }, seconds);
}

}  // namespace roomgame
