#pragma once
// The room session of a World: everything the player, the nextbots and the world rules learn
// about online play, in one typed contract. The online state of a map scene (the room menu on
// the object "Network") implements IRoomSession, and a player's networked avatar implements
// IRoomAvatar: the compiler lists every member the room code still has to provide.
//
// A World without an online state gets the offline answers: not in a room, the owner of every
// decision, no user name, no known room owner, nobody present, no local avatar, and room
// events that are never raised. Single-player play and most tests run on them.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneSingleton.h"

namespace engine {
class IRoomTransport;
class Transform;
class World;
}  // namespace engine

namespace game {

// The name of the object that carries a map scene's online state.
inline constexpr const char* kOnlineStateObject = "Network";

// A player's networked avatar: this client's own or the copy of another player's.
class IRoomAvatar {
public:
    virtual ~IRoomAvatar() = default;
    // Where the avatar is: what a nextbot chases.
    virtual engine::Transform* AvatarTransform() = 0;
    // The avatar's synchronised control flag: its player plays as a nextbot.
    virtual bool IsControlling() const = 0;
    // Neither dead nor controlling a nextbot: a target for the nextbots.
    virtual bool IsAlive() const = 0;
    // The local avatar: sets the control flag; the room sees the change.
    virtual void SetControlling(bool value) = 0;
    // The local avatar: sends its control flag again (for a user who joined later).
    virtual void BroadcastControlling() = 0;
    // The local avatar: switches its voice sender on or off.
    virtual void SetVoice(bool on) = 0;
};

// The room package's connection, the joined room's name, this client's user name.
using OnJoinRoom = engine::Event<engine::IRoomTransport*, const std::string&, const std::string&>;
// The room package's connection, the other user's name.
using OnOtherJoinRoom = engine::Event<engine::IRoomTransport*, const std::string&>;
// The room package's connection.
using OnLeftRoom = engine::Event<engine::IRoomTransport*>;

class IRoomSession : public engine::SceneSingleton<IRoomSession> {
public:
    static constexpr const char* kSingletonObject = kOnlineStateObject;
    virtual ~IRoomSession() = default;

    // This client is in an online room.
    virtual bool IsMultiplayer() const = 0;
    // This client takes the decisions the whole room shares (true offline).
    virtual bool IsOwner() const = 0;
    // This client's user name in the room ("" offline).
    virtual std::string MyUserName() const = 0;
    // The user name of the room's owner; "" while unknown.
    virtual std::string OwnerName() const = 0;
    // Every avatar present, this client's own included, in the order they started.
    virtual std::vector<IRoomAvatar*> UsersInRoom() const = 0;
    // This client's own avatar; nullptr until it has started (and offline).
    virtual IRoomAvatar* LocalAvatar() const = 0;

    // Raised once this client has joined a room, after the values above are online.
    virtual OnJoinRoom& JoinRoomEvent() = 0;
    // Another user joined this client's room.
    virtual OnOtherJoinRoom& OtherUserJoinRoomEvent() = 0;
    // This client left its room.
    virtual OnLeftRoom& LeftRoomEvent() = 0;

    // A fresh list of the avatars of UsersInRoom that are alive (neither dead nor controlling
    // a nextbot), in that order.
    std::vector<IRoomAvatar*> GetAliveUsers() const;
};

// The answers of a World that is not in a room.
class OfflineRoomSession final : public IRoomSession {
public:
    bool IsMultiplayer() const override { return false; }
    bool IsOwner() const override { return true; }
    std::string MyUserName() const override { return {}; }
    std::string OwnerName() const override { return {}; }
    std::vector<IRoomAvatar*> UsersInRoom() const override { return {}; }
    IRoomAvatar* LocalAvatar() const override { return nullptr; }
    OnJoinRoom& JoinRoomEvent() override { return joinRoom; }
    OnOtherJoinRoom& OtherUserJoinRoomEvent() override { return otherJoinRoom; }
    OnLeftRoom& LeftRoomEvent() override { return leftRoom; }

private:
    OnJoinRoom joinRoom;
    OnOtherJoinRoom otherJoinRoom;
    OnLeftRoom leftRoom;
};

namespace session {

// The online state of `world`: the cached one, else the one on the object "Network"; nullptr
// in a World without one.
IRoomSession* Find(engine::World& world);
// The online state of `world`, else the offline answers.
IRoomSession& Of(engine::World& world);

}  // namespace session

}  // namespace game
