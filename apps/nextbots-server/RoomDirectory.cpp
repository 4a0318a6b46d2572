/*
 * Keeps the room table in memory, sorted by key, so a listing cut off at its limit holds the first
 * names in that order.
 */
#include "apps/nextbots-server/RoomDirectory.h"

#include <algorithm>

namespace nbserver {

std::string RoomKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool LocalRoomDirectory::Claim(const std::string& key, const std::string& displayName,
                               const std::string& server) {
    // try_emplace leaves an existing entry untouched, so a second claim neither renames a room nor
    // moves it to another server.
    return rooms.try_emplace(key, Entry{displayName, server, 0}).second;
}

std::optional<std::string> LocalRoomDirectory::Find(const std::string& key) const {
    auto it = rooms.find(key);
    if (it == rooms.end()) return std::nullopt;
    return it->second.server;
}

void LocalRoomDirectory::SetUserCount(const std::string& key, int users) {
    auto it = rooms.find(key);
    // A count for an unknown key is ignored rather than creating a room.
    if (it != rooms.end()) it->second.users = users;
}

void LocalRoomDirectory::Release(const std::string& key) {
    rooms.erase(key);
}

std::vector<engine::net::RoomListEntry> LocalRoomDirectory::List(std::size_t limit) const {
    std::vector<engine::net::RoomListEntry> out;
    for (const auto& [key, e] : rooms) {
        if (out.size() >= limit) break;
        // The list entry has 16 bits for the count: 70000 is sent as 65535 and -1 as 0.
        out.push_back({e.displayName, static_cast<std::uint16_t>(std::clamp(e.users, 0, 65535))});
    }
    return out;
}

}  // namespace nbserver
