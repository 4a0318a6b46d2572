#pragma once
// A real room server on a free loopback port, serviced on its own thread for the life of the
// object, and clients that each live in their own World, polled from the test's thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/nextbots-server/RoomServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/EnetRoomClient.h"
#include "engine/net/SyncComponent.h"
#include "tests/support/TestWorld.h"

namespace nbtest {

class RoomTestServer {
public:
    // On a free port unless `port` names one.
    explicit RoomTestServer(nbserver::ServerOptions options = {}, std::uint16_t port = 0) {
        options.bindAddress = "127.0.0.1";
        options.port = port;
        server = std::make_unique<nbserver::RoomServer>(options, [this](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        });
        started = server->Start();
        if (started) thread = std::thread([this] { server->Run(stop); });
    }
    ~RoomTestServer() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
    bool ok() const { return started; }
    std::uint16_t port() const { return server->port(); }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    bool Logged(const std::string& text) {
        for (const std::string& l : Lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::unique_ptr<nbserver::RoomServer> server;
    std::atomic<bool> stop{false};
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> lines;
    bool started = false;
};

// The owner record as the game holds it: one synchronised name under the record's id.
class OwnerRecordProbe : public engine::SyncComponent {
public:
    NB_TYPENAME(OwnerRecordProbe)
    engine::SyncVar<std::string> ownerName{*this, engine::kOwnerRecordField, std::string()};
};

// One World with a room client as its transport.
struct RoomTestClient {
    engine::World world{QuietOptions()};
    engine::EnetRoomClient* client = nullptr;
    std::vector<std::string> events;
    std::vector<engine::Connection> subscriptions;

    RoomTestClient(std::uint16_t port, std::string userName = {}) {
        engine::RoomClientOptions o;
        o.port = port;
        o.userName = std::move(userName);
        o.reconnectDelay = 0.1;
        o.timeout = 2;
        client = static_cast<engine::EnetRoomClient*>(&world.SetService<engine::IRoomTransport>(
            std::make_unique<engine::EnetRoomClient>(world.log(), o)));
        subscriptions.push_back(client->onConnected.Subscribe([this] { events.push_back("connected"); }));
        subscriptions.push_back(
            client->onDisconnected.Subscribe([this] { events.push_back("disconnected"); }));
        subscriptions.push_back(
            client->onJoinedRoom.Subscribe([this](const std::string& room, const std::string& user) {
                events.push_back("joined " + room + " as " + user);
            }));
        subscriptions.push_back(client->onLeftRoom.Subscribe([this] { events.push_back("left"); }));
        subscriptions.push_back(client->onOtherJoinedRoom.Subscribe(
            [this](const std::string& u) { events.push_back("other joined " + u); }));
        subscriptions.push_back(client->onOtherLeftRoom.Subscribe(
            [this](const std::string& u) { events.push_back("other left " + u); }));
    }
    engine::EnetRoomClient* operator->() { return client; }
};

// Polls every client until `done` holds or `seconds` pass; returns whether it held.
inline bool PumpUntil(const std::vector<RoomTestClient*>& clients, const std::function<bool()>& done,
                      double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        for (RoomTestClient* c : clients) c->client->Poll();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Polls for a while regardless (to see that nothing more arrives).
inline void PumpFor(const std::vector<RoomTestClient*>& clients, double seconds) {
    PumpUntil(
        clients, [] { return false; }, seconds);
}

}  // namespace nbtest
