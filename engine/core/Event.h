#pragma once
// Multicast events: handlers run in subscription order; a handler may unsubscribe itself or
// others while the event is being raised (removed handlers are skipped, added ones wait
// for the next raise).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // `owner` lets a subscriber drop all its handlers at once with UnsubscribeOwner.
    Token Subscribe(Handler h, const void* owner = nullptr) {
        Token t = ++lastToken;
        entries.push_back({t, owner, std::move(h)});
        return t;
    }
    Token operator+=(Handler h) { return Subscribe(std::move(h)); }
    void Unsubscribe(Token t) {
        for (auto& e : entries)
            if (e.token == t) e.token = 0;
        Compact();
    }
    void UnsubscribeOwner(const void* owner) {
        for (auto& e : entries)
            if (e.owner == owner) e.token = 0;
        Compact();
    }
    void Clear() {
        for (auto& e : entries) e.token = 0;
        Compact();
    }
    bool Empty() const {
        for (auto& e : entries)
            if (e.token) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : entries) n += e.token != 0;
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
            if (entries[i].token == 0) continue;
            Handler h = entries[i].handler;  // copy: the handler may unsubscribe itself
            h(args...);
        }
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        Token token;
        const void* owner;
        Handler handler;
    };
    void Compact() {
        if (depth > 0) return;
        std::erase_if(entries, [](const Entry& e) { return e.token == 0; });
    }
    std::vector<Entry> entries;
    Token lastToken = 0;
    int depth = 0;
};

}  // namespace engine
