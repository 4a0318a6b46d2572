#pragma once
// The online state of a map scene, on the object "Network": whether this client is in a room,
// whether it owns the room, the avatars present, its user name and the player's chosen name
// and colour. Nearly every subsystem reads it. Every map scene starts offline: not in a room,
// no users, and the owner flag keeps the scene's value (true), so the decisions a room leaves
// to its owner run locally in single-player play. The room menu behaviour that writes the
// online values (connecting, creating and joining rooms, settling the owner) comes later.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class IRoomTransport;
class InputField;
class World;
}  // namespace engine

namespace game {

class MultiplayerAvatar;  // a player's networked avatar (not built yet)

class NextbotsRoomMenu : public engine::Component {
public:
    NB_TYPENAME(NextbotsRoomMenu)

    // The room package's connection, the joined room's name, this client's user name.
    using OnJoinRoom = engine::Event<engine::IRoomTransport*, const std::string&, const std::string&>;
    // The room package's connection, the other user's name.
    using OnOtherJoinRoom = engine::Event<engine::IRoomTransport*, const std::string&>;
    // The room package's connection.
    using OnLeftRoom = engine::Event<engine::IRoomTransport*>;

    // The player-name field of the room menu; its text is the player's chosen name.
    engine::Ref<engine::InputField> playerName;
    OnJoinRoom onJoinRoom;
    OnLeftRoom onLeftRoom;
    OnOtherJoinRoom onOtherUserJoinRoom;
    OnOtherJoinRoom onOtherUserLeftRoom;
    bool isOwner = true;  // scene value: single-player play needs it true
    bool isMultiplayer = false;
    std::string myUserName;
    engine::Color playerColor = engine::Color::white();
    // Every avatar present, this client's own included, in the order they started.
    std::vector<engine::Ref<MultiplayerAvatar>> usersInRoom;

    // Whether an avatar is neither dead nor controlling a nextbot. The avatar code fills it
    // when it lands; while it is empty GetAliveUsers counts nobody as alive.
    std::function<bool(const MultiplayerAvatar&)> isUserAlive;

    // The scene's room menu: the cached one, else the component of the object "Network"
    // (found again once the cached one is destroyed). nullptr without a current World or
    // without such an object.
    static NextbotsRoomMenu* instance();
    static NextbotsRoomMenu* instance(engine::World& world);

    // A fresh list of the avatars of usersInRoom that are alive and not controlling a
    // nextbot, in the order of usersInRoom.
    std::vector<MultiplayerAvatar*> GetAliveUsers() const;

    // The player's chosen name: the text of playerName, empty without the field.
    std::string PlayerNameText() const;
};

}  // namespace game
