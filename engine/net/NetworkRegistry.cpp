/*
 * Keeps both sides of a registration in step: the map entry for an id and the identity stored in
 * the component. Incoming calls and field values look the id up through Find, which gives nullptr
 * both for an absent id and for an entry whose component is gone; delivery then returns false.
 */
#include "engine/net/NetworkRegistry.h"

#include "engine/net/SyncComponent.h"

namespace engine {

void NetworkRegistry::Register(SyncComponent& component, NetworkId id, bool isMine) {
    if (id == kNoNetworkId) return;
    // A component that changes id gives up its old entry first, or it would be reachable under two
    // ids.
    if (component.IsRegistered() && component.networkId() != id) byId.erase(component.networkId());
    auto& slot = byId[id];
    if (SyncComponent* previous = slot.get(); previous && previous != &component)
        previous->SetNetworkIdentity(kNoNetworkId, true);
    slot = Ref<SyncComponent>(&component);
    component.SetNetworkIdentity(id, isMine);
}

void NetworkRegistry::Unregister(SyncComponent& component) {
    auto it = byId.find(component.networkId());
    // The entry may already belong to a component that took over the id; that one must stay.
    if (it != byId.end() && it->second.get() == &component) byId.erase(it);
    component.SetNetworkIdentity(kNoNetworkId, true);
}

void NetworkRegistry::Clear() {
    for (auto& [id, ref] : byId)
        if (SyncComponent* c = ref.get()) c->SetNetworkIdentity(kNoNetworkId, true);
    byId.clear();
}

SyncComponent* NetworkRegistry::Find(NetworkId id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second.get();
}

bool NetworkRegistry::DeliverRemote(NetworkId id, const std::string& method,
                                    const std::vector<RemoteArg>& args,
                                    const std::string& senderUserName) const {
    SyncComponent* c = Find(id);
    return c && c->DeliverRemote(method, args, senderUserName);
}

bool NetworkRegistry::DeliverField(NetworkId id, const std::string& field, const SyncValue& value,
                                   const std::string& senderUserName) const {
    SyncComponent* c = Find(id);
    return c && c->DeliverField(field, value, senderUserName);
}

std::size_t NetworkRegistry::size() const {
    std::size_t n = 0;
    // Entries of destroyed components stay in the map, so byId.size() could be too high.
    for (const auto& [id, ref] : byId) n += ref.get() != nullptr;
    return n;
}

}  // namespace engine
