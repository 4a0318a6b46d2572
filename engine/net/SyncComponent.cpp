/*
 * Carries remote calls and field values between a component and the room transport. A broadcast is
 * checked against the registered signature, handed to the transport when in a room, then run
 * locally; a delivered call passes the same check and ends in the same run step. Field writes
 * leave through PublishField and arrive through DeliverField. Both delivery paths keep the
 * sender's name in currentSender while handlers run.
 */
#include "engine/net/SyncComponent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/net/RoomClient.h"

namespace engine {

namespace {

// Restores the previous sender when a delivery ends (deliveries may nest).
class SenderScope {
public:
    SenderScope(std::string& slot, const std::string& sender)
        : slot(slot), previous(std::exchange(slot, sender)) {}
    // Also runs when a handler throws. If a call from "A" makes a broadcast, the slot is empty
    // during that local run and reads "A" again afterwards.
    ~SenderScope() { slot = std::move(previous); }
    SenderScope(const SenderScope&) = delete;
    SenderScope& operator=(const SenderScope&) = delete;

private:
    std::string& slot;
    std::string previous;
};

}  // namespace

SyncComponent::~SyncComponent() = default;

void SyncComponent::RegisterRemote(std::string name, std::vector<ArgType> types, RemoteHandler handler) {
    // Assigning to an existing name reuses its map node, so a pointer from RemoteSignature stays
    // valid but then shows the new types.
    remotes[std::move(name)] = RemoteMethod{std::move(types), std::move(handler)};
}

bool SyncComponent::HasRemote(std::string_view name) const {
    return remotes.find(name) != remotes.end();
}

const std::vector<ArgType>* SyncComponent::RemoteSignature(std::string_view name) const {
    auto it = remotes.find(name);
    return it == remotes.end() ? nullptr : &it->second.types;
}

IRoomTransport* SyncComponent::transport() const {
    if (IRoomTransport* t = world().TryService<IRoomTransport>()) return t;
    // Covers a World that offers the room client under its own interface. A plain transport wins
    // when both are found.
    return world().TryService<IRoomClient>();
}

bool SyncComponent::IsOnline() const {
    IRoomTransport* t = transport();
    return t && t->InRoom();
}

void SyncComponent::SetNetworkIdentity(NetworkId id, bool ownedHere) {
    netId = id;
    // Without an id the component counts as its own owner whatever ownedHere says, so MayWrite
    // lets owner-only fields be written offline.
    mine = id == kNoNetworkId ? true : ownedHere;
}

std::string SyncComponent::Describe() const {
    return std::string(TypeName()) + " on \"" + gameObject().Path() + "\"";
}

// CallUnboxed depends on this check: it indexes args without a bounds test, and std::get throws on
// a wrong type.
const SyncComponent::RemoteMethod* SyncComponent::Check(const std::string& name,
                                                        const std::vector<RemoteArg>& args,
                                                        const char* what) const {
    auto it = remotes.find(name);
    std::string problem;
    if (it == remotes.end()) {
        problem = "no such remote method";
    } else if (args.size() != it->second.types.size()) {
        problem = "expected " + std::to_string(it->second.types.size()) + " argument(s), got " +
                  std::to_string(args.size());
    } else {
        for (std::size_t i = 0; i < args.size(); ++i)
            if (TypeOf(args[i]) != it->second.types[i]) {
                // Positions count from 1: for a method registered with Int and Float, the
                // arguments 5 and "x" give "argument 2 is String, expected Float".
                problem = "argument " + std::to_string(i + 1) + " is " + ArgTypeName(TypeOf(args[i])) +
                          ", expected " + ArgTypeName(it->second.types[i]);
                break;
            }
    }
    if (problem.empty()) return &it->second;
    world().log().Warning(std::string(what) + " of remote method \"" + name + "\" dropped on " + Describe() +
                          ": " + problem);
    return nullptr;
}

void SyncComponent::Run(const RemoteMethod& method, const std::vector<RemoteArg>& args,
                        const std::string& sender) {
    // A copy: the method may register remotes again, replacing this entry.
    RemoteHandler handler = method.handler;
    // Calling an empty std::function would throw, so a name registered without a handler passes
    // the check and does nothing.
    if (!handler) return;
    SenderScope scope(currentSender, sender);
    handler(args);
}

void SyncComponent::BroadcastBoxed(const std::string& name, std::vector<RemoteArg> args) {
    IRoomTransport* t = transport();
    bool online = t && t->InRoom();
    // Not known to the room yet: the call goes nowhere, not even here.
    if (online && !IsRegistered()) return;
    const RemoteMethod* method = Check(name, args, "Broadcast");
    // A failed check stops the local run as well as the send, so a malformed call never reaches
    // the transport.
    if (!method) return;
    if (online) t->SendRemote(netId, name, args);
    // The transport may have delivered synchronously to a peer that answered: find the
    // method again rather than trusting the pointer.
    auto it = remotes.find(name);
    if (it != remotes.end()) Run(it->second, args, std::string());
}

bool SyncComponent::DeliverRemote(const std::string& name, const std::vector<RemoteArg>& args,
                                  const std::string& senderUserName) {
    const RemoteMethod* method = Check(name, args, "Call");
    if (!method) return false;
    Run(*method, args, senderUserName);
    return true;
}

SyncFieldBase* SyncComponent::FindField(std::string_view name) const {
    // Names are not checked for duplicates on registration; the field added first is the one
    // found.
    for (SyncFieldBase* f : fields)
        if (f->name() == name) return f;
    return nullptr;
}

bool SyncComponent::DeliverField(const std::string& name, const SyncValue& value,
                                 const std::string& senderUserName) {
    SyncFieldBase* field = FindField(name);
    std::string problem;
    if (!field)
        problem = "no such synchronised field";
    else if (TypeOf(value) != field->type())
        problem = std::string("value is ") + FieldTypeName(TypeOf(value)) + ", expected " +
                  FieldTypeName(field->type());
    if (!problem.empty()) {
        world().log().Warning("Value of synchronised field \"" + name + "\" dropped on " + Describe() + ": " +
                              problem);
        return false;
    }
    SenderScope scope(currentSender, senderUserName);
    // Goes straight to the field's store step, past MayWrite and Publish: an owner-only field
    // accepts the value on clients that do not own the object, and nothing is echoed back to the
    // room.
    field->ApplyRemote(value);
    return true;
}

void SyncComponent::RemoveField(SyncFieldBase* field) {
    std::erase(fields, field);
}

void SyncComponent::PublishField(const SyncFieldBase& field) {
    // Offline nothing is registered: settle that before looking for a transport.
    if (!IsRegistered()) return;
    IRoomTransport* t = transport();
    // Boxes the value as it is now, after the change handler ran. If Set(1) triggers a handler
    // that calls Set(2), both sends carry 2.
    if (t && t->InRoom()) t->SendField(netId, field.name(), field.Boxed());
}

SyncFieldBase::SyncFieldBase(SyncComponent& component, std::string name, FieldType type, SyncWrite writeMode)
    : owner(component), fieldName(std::move(name)), fieldType(type), write(writeMode) {
    // Only the pointer is stored here, as the derived field is not built yet and its virtual
    // methods cannot be used.
    owner.AddField(this);
}

SyncFieldBase::~SyncFieldBase() {
    // The list belongs to the SyncComponent base, which outlives members of derived components, so
    // it still exists when they unregister here.
    owner.RemoveField(this);
}

bool SyncFieldBase::MayWrite() const {
    if (write == SyncWrite::Anyone || owner.isMine()) return true;
    owner.world().log().Warning("Write to synchronised field \"" + fieldName + "\" refused on " +
                                owner.Describe() + ": only the owner of the object writes it");
    return false;
}

}  // namespace engine
