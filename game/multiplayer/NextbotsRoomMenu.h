#pragma once
// The online state of a map scene, on the object "Network": whether this client is in a room,
// whether it owns the room, the avatars present, its user name, the room owner's name and the
// player's chosen name and colour. It is the scene's room session (game/common/RoomSession.h):
// the other subsystems read it through that contract only. Every map scene starts offline:
// not in a room, no users, and the owner flag keeps the scene's value (true), so the decisions
// a room leaves to its owner run locally in single-player play. The room menu behaviour that
// writes the online values (connecting, creating and joining rooms, settling the owner) comes
// later.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "game/common/RoomSession.h"

namespace engine {
class IRoomTransport;
class InputField;
class World;
}  // namespace engine

namespace game {

class NextbotsRoomMenu : public engine::Component,
                         public engine::SceneSingleton<NextbotsRoomMenu>,
                         public IRoomSession {
public:
    NB_TYPENAME(NextbotsRoomMenu)

    using OnJoinRoom = game::OnJoinRoom;
    using OnOtherJoinRoom = game::OnOtherJoinRoom;
    using OnLeftRoom = game::OnLeftRoom;

    // The player-name field of the room menu; its text is the player's chosen name.
    engine::Ref<engine::InputField> playerName;
    OnJoinRoom onJoinRoom;
    OnLeftRoom onLeftRoom;
    OnOtherJoinRoom onOtherUserJoinRoom;
    OnOtherJoinRoom onOtherUserLeftRoom;
    bool isOwner = true;  // scene value: single-player play needs it true
    bool isMultiplayer = false;
    std::string myUserName;
    std::string ownerName;  // the room owner's user name; "" while unknown
    engine::Color playerColor = engine::Color::white();
    // Every avatar present, this client's own included, in the order they started.
    std::vector<engine::Ref<IRoomAvatar>> usersInRoom;
    // This client's own avatar, once it has started.
    engine::Ref<IRoomAvatar> localAvatar;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Network".
    static constexpr const char* kSingletonObject = kOnlineStateObject;
    using engine::SceneSingleton<NextbotsRoomMenu>::instance;

    // The player's chosen name: the text of playerName, empty without the field.
    std::string PlayerNameText() const;

    // The room session, from the fields above.
    bool IsMultiplayer() const override { return isMultiplayer; }
    bool IsOwner() const override { return isOwner; }
    std::string MyUserName() const override { return myUserName; }
    std::string OwnerName() const override { return ownerName; }
    std::vector<IRoomAvatar*> UsersInRoom() const override;
    IRoomAvatar* LocalAvatar() const override { return localAvatar.get(); }
    OnJoinRoom& JoinRoomEvent() override { return onJoinRoom; }
    OnOtherJoinRoom& OtherUserJoinRoomEvent() override { return onOtherUserJoinRoom; }
    OnLeftRoom& LeftRoomEvent() override { return onLeftRoom; }
};

}  // namespace game
