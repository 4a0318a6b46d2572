#pragma once
// Base of every game component that sends or receives remote methods or holds
// synchronised fields.
//
// Remote methods are registered by name with their argument types, usually in the
// constructor:
//     RegisterRemote("KickBroadcastRemote", &MultiplayerAvatar::KickBroadcastRemote);
// Broadcast(name, args...) boxes the arguments in order. Offline (no room transport in the
// World, or not in a room) it runs the method at once on this copy only. In a room it hands
// the call to the transport, which delivers it to the same component on every other client,
// and runs it at once on this copy too; a component the transport has not registered yet
// drops its broadcasts without notice. (The call is handed over before the local run so that
// broadcasts the method itself makes reach the others after it.)
//
// Incoming calls arrive through DeliverRemote: an unknown name or arguments whose count or
// types differ from the registration are dropped with a Warning line naming the method.
// During a call remoteSender() is the sending user's name (empty for local runs). Calls
// reach the component whether or not it is enabled.
//
// Synchronised fields are SyncVar<T> members registered with the component by name:
//     SyncVar<bool> isDeath{*this, "isDeath", false, SyncWrite::OwnerOnly};
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/net/RemoteArgs.h"
#include "engine/net/RoomTransport.h"

namespace engine {

class SyncFieldBase;

class SyncComponent : public Component {
public:
    NB_TYPENAME(SyncComponent)
    using RemoteHandler = std::function<void(const std::vector<RemoteArg>& args)>;

    SyncComponent() = default;
    ~SyncComponent() override;

    // ---- Remote methods ----
    // Registers a member function; its parameter types (bool, int, float, std::string,
    // Vector3, Color, by value or const&) are the call's signature. A second registration
    // of a name replaces the first.
    template <class C, class... P>
    void RegisterRemote(std::string name, void (C::*method)(P...)) {
        static_assert(std::is_base_of_v<SyncComponent, C>, "register a method of this component");
        static_assert((RemoteParameter<P> && ...),
                      "remote parameters are bool, int, float, string, Vector3, Color");
        C* self = static_cast<C*>(this);
        RegisterRemote(std::move(name), std::vector<ArgType>{ArgTypeOf<std::remove_cvref_t<P>>::value...},
                       [self, method](const std::vector<RemoteArg>& args) {
                           CallUnboxed(self, method, args, std::index_sequence_for<P...>{});
                       });
    }
    // Untyped form: the handler receives the arguments already checked against `types`.
    void RegisterRemote(std::string name, std::vector<ArgType> types, RemoteHandler handler);
    bool HasRemote(std::string_view name) const;
    // The registered argument types, or nullptr when no method has that name.
    const std::vector<ArgType>* RemoteSignature(std::string_view name) const;

    // Runs `name` here and on every other client of the room (see the file comment).
    template <class... A>
    void Broadcast(const std::string& name, A&&... args) {
        BroadcastBoxed(name, std::vector<RemoteArg>{BoxArg(std::forward<A>(args))...});
    }
    void BroadcastBoxed(const std::string& name, std::vector<RemoteArg> args);

    // An incoming call from `senderUserName` (the transport's entry); false when dropped.
    bool DeliverRemote(const std::string& name, const std::vector<RemoteArg>& args,
                       const std::string& senderUserName);
    // The user whose call or field value is being delivered; empty for local runs.
    const std::string& remoteSender() const { return currentSender; }

    // ---- Synchronised fields ----
    // An incoming field value; false (and a Warning line) for an unknown name or a wrong type.
    bool DeliverField(const std::string& name, const SyncValue& value, const std::string& senderUserName);
    const std::vector<SyncFieldBase*>& syncFields() const { return fields; }
    SyncFieldBase* FindField(std::string_view name) const;

    // ---- Identity in the room ----
    // The room transport of the World (a bare transport, or the room client), or nullptr.
    IRoomTransport* transport() const;
    // A transport is present and in a room.
    bool IsOnline() const;
    NetworkId networkId() const { return netId; }
    bool IsRegistered() const { return netId != kNoNetworkId; }
    // Whether this client owns the object (always true offline and before registration).
    bool isMine() const { return mine; }
    // For the room transport: sets the identity given at registration (kNoNetworkId clears it).
    void SetNetworkIdentity(NetworkId id, bool ownedHere);

private:
    friend class SyncFieldBase;
    struct RemoteMethod {
        std::vector<ArgType> types;
        RemoteHandler handler;
    };

    template <class C, class... P, std::size_t... I>
    static void CallUnboxed(C* self, void (C::*method)(P...), const std::vector<RemoteArg>& args,
                            std::index_sequence<I...>) {
        (self->*method)(std::get<std::remove_cvref_t<P>>(args[I])...);
    }

    // Checks `args` against the registration of `name`; logs why not (`what` says whether a
    // broadcast or an incoming call was dropped).
    const RemoteMethod* Check(const std::string& name, const std::vector<RemoteArg>& args,
                              const char* what) const;
    void Run(const RemoteMethod& method, const std::vector<RemoteArg>& args, const std::string& sender);
    // Where this component is, for log lines: type and object path.
    std::string Describe() const;
    void AddField(SyncFieldBase* field) { fields.push_back(field); }
    void RemoveField(SyncFieldBase* field);
    void PublishField(const SyncFieldBase& field);

    std::map<std::string, RemoteMethod, std::less<>> remotes;
    std::vector<SyncFieldBase*> fields;
    std::string currentSender;
    NetworkId netId = kNoNetworkId;
    bool mine = true;
};

enum class SyncWrite {
    Anyone,     // every client may write; the latest write wins
    OwnerOnly,  // only the client that owns the object may write; other writes are refused
};

// The type-erased side of a synchronised field, as the component and the transport see it.
class SyncFieldBase {
public:
    SyncFieldBase(SyncComponent& owner, std::string name, FieldType type, SyncWrite write);
    virtual ~SyncFieldBase();
    SyncFieldBase(const SyncFieldBase&) = delete;
    SyncFieldBase& operator=(const SyncFieldBase&) = delete;

    const std::string& name() const { return fieldName; }
    FieldType type() const { return fieldType; }
    SyncWrite writeMode() const { return write; }
    SyncComponent& component() const { return owner; }
    // The latest value, boxed (the transport sends it to a member that joins).
    virtual SyncValue Boxed() const = 0;

protected:
    friend class SyncComponent;
    // Stores a value that came from the room (its type is already checked).
    virtual void ApplyRemote(const SyncValue& value) = 0;
    // False (and a Warning line) when this client may not write the field.
    bool MayWrite() const;
    void Publish() const { owner.PublishField(*this); }

private:
    SyncComponent& owner;
    std::string fieldName;
    FieldType fieldType;
    SyncWrite write;
};

// A synchronised field holding the latest value of type T (bool, int, float, std::string,
// Vector3, Quaternion). A local write stores the value, calls the change handler when the
// value differs, and in a room sends it through the transport (only when it changed, and
// only once the component is registered). A value from the room is stored the same way,
// with remoteSender() set during the handler. Writes on an owner-only field from a client
// that does not own the object are refused with a Warning line.
template <class T>
class SyncVar final : public SyncFieldBase {
public:
    using ChangeHandler = std::function<void(const T& previous, const T& current)>;

    SyncVar(SyncComponent& owner, std::string name, T initial = T{}, SyncWrite write = SyncWrite::Anyone)
        : SyncFieldBase(owner, std::move(name), FieldTypeOf<T>::value, write), current(std::move(initial)) {}

    const T& value() const { return current; }
    operator const T&() const { return current; }

    // False when the write was refused.
    bool Set(T value) {
        if (!MayWrite()) return false;
        if (Store(std::move(value))) Publish();
        return true;
    }
    // Changes this client's copy only, with the change handler, and tells the room nothing
    // (a value that must not spread, such as clearing the owner record after leaving).
    void SetLocally(T value) { Store(std::move(value)); }
    SyncVar& operator=(T value) {
        Set(std::move(value));
        return *this;
    }
    // Called after every change, local or from the room. One handler; a new one replaces it.
    void OnChanged(ChangeHandler handler) { onChanged = std::move(handler); }

    SyncValue Boxed() const override { return SyncValue{std::in_place_type<T>, current}; }

private:
    void ApplyRemote(const SyncValue& value) override { Store(std::get<T>(value)); }
    bool Store(T value) {
        if (value == current) return false;
        T previous = std::exchange(current, std::move(value));
        if (onChanged) onChanged(previous, current);
        return true;
    }

    T current;
    ChangeHandler onChanged;
};

}  // namespace engine
