#pragma once
// The id-to-component table a room transport keeps: registration sets the component's
// identity, and incoming calls and field values for an id reach the live component holding
// it. Entries of destroyed components read as empty at once (handles), so nothing has to
// unregister on destruction.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/RemoteArgs.h"
#include "engine/net/RoomTransport.h"

namespace engine {

class NetworkRegistry {
public:
    // Replaces whatever held `id` before (that component loses its id).
    void Register(SyncComponent& component, NetworkId id, bool isMine);
    void Unregister(SyncComponent& component);
    // Every component loses its id (leaving the room).
    void Clear();

    // The live component with `id`, or nullptr.
    SyncComponent* Find(NetworkId id) const;
    // False when no live component has `id`, or when the component dropped the call.
    bool DeliverRemote(NetworkId id, const std::string& method, const std::vector<RemoteArg>& args,
                       const std::string& senderUserName) const;
    bool DeliverField(NetworkId id, const std::string& field, const SyncValue& value,
                      const std::string& senderUserName) const;
    std::size_t size() const;

private:
    std::unordered_map<NetworkId, Ref<SyncComponent>> byId;
};

}  // namespace engine
