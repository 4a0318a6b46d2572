#pragma once
// Which rooms exist and where each one lives. The server asks the directory before it creates
// or joins a room and tells it when a room's user count changes or the room closes; it keeps
// the rooms' contents itself. One process with its own LocalRoomDirectory is the default; a
// fleet of servers can share one directory behind this interface, each server claiming the
// rooms it holds.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"

namespace nbserver {

class IRoomDirectory {
public:
    virtual ~IRoomDirectory() = default;

    // Records a new room under `key` (its name folded to lower case), held by `server`.
    // False when a room with that key exists already, on any server.
    virtual bool Claim(const std::string& key, const std::string& displayName, const std::string& server) = 0;
    // The server that holds the room `key`, or nothing when no such room exists.
    virtual std::optional<std::string> Find(const std::string& key) const = 0;
    virtual void SetUserCount(const std::string& key, int users) = 0;
    // The room closed.
    virtual void Release(const std::string& key) = 0;
    // Every room with its user count, in name order, at most `limit`.
    virtual std::vector<engine::net::RoomListEntry> List(std::size_t limit) const = 0;
    virtual std::size_t Count() const = 0;
};

class LocalRoomDirectory final : public IRoomDirectory {
public:
    bool Claim(const std::string& key, const std::string& displayName, const std::string& server) override;
    std::optional<std::string> Find(const std::string& key) const override;
    void SetUserCount(const std::string& key, int users) override;
    void Release(const std::string& key) override;
    std::vector<engine::net::RoomListEntry> List(std::size_t limit) const override;
    std::size_t Count() const override { return rooms.size(); }

private:
    struct Entry {
        std::string displayName;
        std::string server;
        int users = 0;
    };
    std::map<std::string, Entry> rooms;
};

// The directory key of a room name: ASCII letters folded to lower case, so that "Map1_Room"
// and "map1_room" are one room.
std::string RoomKey(const std::string& name);

}  // namespace nbserver
