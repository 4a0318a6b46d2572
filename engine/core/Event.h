#pragma once
// Multicast events. Every subscription belongs to its receiver and ends with it:
//  - `Subscribe(handler)` returns a move-only Connection; the receiver keeps it as a member,
//    and dropping it (or the receiver) unsubscribes.
//  - `Subscribe(receiver, handler)` ties the handler to a scene object or component: it stops
//    running the moment the receiver is destroyed, with nothing for the receiver to keep.
// Handlers run in subscription order; a handler may drop its own or other subscriptions while
// the event is being raised (dropped handlers are skipped, added ones wait for the next raise).
// A Connection may outlive its event: it then does nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// A subscription kept by its receiver: unsubscribes when dropped, reset or moved over.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : live(std::move(other.live)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            live = std::move(other.live);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto flag = live.lock()) *flag = false;
        live.reset();
    }
    // Whether the handler still runs: false once dropped or once the event is gone.
    bool Connected() const {
        auto flag = live.lock();
        return flag && *flag;
    }

private:
    template <typename...>
    friend class Event;
    explicit Connection(std::weak_ptr<bool> flag) : live(std::move(flag)) {}
    std::weak_ptr<bool> live;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The receiver keeps the returned Connection; the handler runs until it is dropped.
    [[nodiscard]] Connection Subscribe(Handler h) {
        Compact();
        auto flag = std::make_shared<bool>(true);
        entries.push_back({flag, nullptr, std::move(h)});
        return Connection(flag);
    }
    // The handler runs while `receiver` lives and is dropped once it is destroyed.
    void Subscribe(const Object& receiver, Handler h) {
        Compact();
        entries.push_back({std::make_shared<bool>(true), receiver.StateToken(), std::move(h)});
    }

    void Clear() {
        for (auto& e : entries) *e.live = false;
        Compact();
    }
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : entries) n += e.Runs();
        return n;
    }
    void Invoke(Args... args) {
        // The guard keeps the event usable when a handler throws.
        struct Raising {
            Event& e;
            explicit Raising(Event& ev) : e(ev) { ++e.depth; }
            ~Raising() {
                --e.depth;
                e.Compact();
            }
        } raising(*this);
        std::size_t n = entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries[i].Runs()) continue;
            Handler h = entries[i].handler;  // copy: the handler may drop itself
            h(args...);
        }
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        std::shared_ptr<bool> live;             // false once the Connection dropped it
        std::shared_ptr<ObjectState> receiver;  // set for receiver-tied handlers
        Handler handler;
        bool Runs() const { return *live && (!receiver || receiver->alive); }
    };
    void Compact() {
        if (depth > 0) return;
        std::erase_if(entries, [](const Entry& e) { return !e.Runs(); });
    }
    std::vector<Entry> entries;
    int depth = 0;
};

}  // namespace engine
