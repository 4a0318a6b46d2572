/*
 * Links several registries inside one process by having each send call straight into the
 * registries of the other members that are in the room, so delivery is finished when the send
 * returns. Transports add themselves to the shared member list on construction and remove
 * themselves on destruction, so the room must outlive them.
 */
#pragma once
// An in-memory room for tests: every member's transport delivers at once to the other
// members' registries, with the sender's user name.
#include <string>
#include <vector>

#include "engine/net/NetworkRegistry.h"
#include "engine/net/RoomTransport.h"

namespace nbtest {

class FakeTransport;

struct FakeRoom {
    std::vector<FakeTransport*> members;
};

class FakeTransport : public engine::IRoomTransport {
public:
    FakeTransport(FakeRoom& room, std::string userName) : room(room), userName(std::move(userName)) {
        room.members.push_back(this);
    }
    ~FakeTransport() override { std::erase(room.members, this); }

    bool InRoom() const override { return inRoom; }
    void SendRemote(engine::NetworkId id, const std::string& method,
                    const std::vector<engine::RemoteArg>& args) override {
        ++sentRemotes;
        // Walking a copy keeps the loop valid if a delivery constructs another transport and grows
        // the list.
        for (FakeTransport* peer : std::vector<FakeTransport*>(room.members))
            if (peer != this && peer->inRoom) peer->registry.DeliverRemote(id, method, args, userName);
    }
    void SendField(engine::NetworkId id, const std::string& field, const engine::SyncValue& value) override {
        ++sentFields;
        for (FakeTransport* peer : std::vector<FakeTransport*>(room.members))
            if (peer != this && peer->inRoom) peer->registry.DeliverField(id, field, value, userName);
    }
    void Register(engine::SyncComponent& component, engine::NetworkId id, bool isMine) override {
        registry.Register(component, id, isMine);
    }
    void Unregister(engine::SyncComponent& component) override { registry.Unregister(component); }

    FakeRoom& room;
    std::string userName;
    bool inRoom = true;
    engine::NetworkRegistry registry;
    // Counts sends, not deliveries: one call with two peers adds 1.
    int sentRemotes = 0;
    int sentFields = 0;
};

}  // namespace nbtest
