#pragma once
// What the game sees of the room package beyond the transport of synchronised components:
// the connection, the room list, creating, joining and leaving rooms, the users, the owner
// record and the room events. Events are raised from Poll(), which the game calls on its main
// thread once a frame; nothing arrives in between.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/Protocol.h"
#include "engine/net/RoomTransport.h"

namespace engine {

struct RoomInfo {
    std::string name;  // full name: map prefix and typed name
    int users = 0;
};

struct RoomUserInfo {
    std::uint16_t id = 0;
    std::string name;
};

class IRoomClient : public IRoomTransport {
public:
    // Handles everything that arrived and raises the events; reconnects when the link is gone.
    virtual void Poll() = 0;
    virtual bool IsConnected() const = 0;

    // Asks for the list again; rooms() changes when it arrives.
    virtual void RefreshRoomList() = 0;
    virtual const std::vector<RoomInfo>& rooms() const = 0;

    // False when the request cannot go out (not connected, already in a room, invalid name).
    // The outcome arrives as onJoinedRoom or as lastCode().
    virtual bool CreateRoom(const std::string& fullName, std::uint16_t pin, int maxUsers = 0) = 0;
    virtual bool JoinRoom(const std::string& fullName, std::uint16_t pin) = 0;
    virtual void LeaveRoom() = 0;

    // The room as the server names it, empty outside a room.
    virtual const std::string& roomName() const = 0;
    // This client's user name (the server's, unique in the room).
    virtual const std::string& userName() const = 0;
    // Everyone in the room, this client included, in join order.
    virtual const std::vector<RoomUserInfo>& users() const = 0;
    virtual const std::string& ownerRecord() const = 0;

    // The code of the last refused connect, create, join or leave; Ok when none is pending.
    virtual net::RoomCode lastCode() const = 0;
    virtual void ClearLastCode() = 0;

    Event<> onConnected;
    Event<> onDisconnected;
    Event<const std::string& /*room*/, const std::string& /*user*/> onJoinedRoom;
    Event<> onLeftRoom;
    Event<const std::string& /*user*/> onOtherJoinedRoom;
    Event<const std::string& /*user*/> onOtherLeftRoom;
};

}  // namespace engine
