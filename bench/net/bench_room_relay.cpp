// The room server under play-like load on loopback: R rooms of 8 clients, every client
// sending its avatar's pose at 50 Hz for a few seconds, the server relaying each pose to the
// 7 others. Clients are spread over a few threads of this process; the server runs on its
// own thread.
//   latency_median_us, latency_p99_us   send to arrival of a relayed pose at another client
//                                       (the receiving client's poll interval included)
//   server_cpu_pct                      server thread CPU time over wall time
//   player_bytes_per_s                  UDP payload a player sends plus receives a second
//   server_in_pct                       poses the server took, of those the clients sent
//   delivered_pct                       poses that arrived, of those the relay owed
// On a loaded machine the clients (8 per room, all in this process) lose poses before the
// server does: compare server_in_pct and server_cpu_pct with delivered_pct.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "apps/nextbots-server/RoomServer.h"
#include "engine/core/Log.h"
#include "engine/net/EnetRoomClient.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClientsPerRoom = 8;
constexpr int kHz = 50;
constexpr double kSeconds = 3;
constexpr int kClientThreads = 4;

double ThreadCpuSeconds() {
    // This clock counts the CPU time of the calling thread only, so the server's figure must be
    // read on the server thread itself.
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Player {
    // The client is built with a reference to this log. Holding the log by pointer keeps its
    // address fixed when a Player is moved into its group, and declaring it before `client` means
    // it is destroyed after it.
    std::unique_ptr<engine::Log> log = std::make_unique<engine::Log>();
    std::unique_ptr<engine::EnetRoomClient> client;
    engine::NetworkId avatar = engine::kNoNetworkId;
    std::vector<engine::Connection> subscriptions;
};

// Polls `players` until `done()` or the deadline; false on timeout.
template <class F>
bool PollUntil(std::vector<Player>& players, F done, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Takes one thread's own group only. During the measurement no two threads poll the same
        // client, so the clients need no lock.
        for (Player& p : players) p.client->Poll();
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void BM_PoseRelay(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const int total = rooms * kClientsPerRoom;
    const int ticks = static_cast<int>(kSeconds * kHz);

    nbserver::ServerOptions options;
    // Port 0 asks for any free port; the clients read the real one from server.port().
    options.port = 0;
    options.maxClients = total + 8;
    options.maxRooms = rooms + 1;
    options.maxUsersPerRoom = kClientsPerRoom;
    nbserver::RoomServer server(options, nullptr);
    if (!server.Start()) {
        state.SkipWithError("server did not start");
        return;
    }
    std::atomic<bool> stop{false};
    std::atomic<bool> measuring{false};
    double serverCpu = 0;
    std::thread serverThread([&] {
        double cpuAtStart = 0;
        bool counted = false;
        while (!stop) {
            // The starting CPU time is taken on the first turn after `measuring` is set, which
            // leaves connecting, joining and spawning out of the server's share.
            if (measuring && !counted) {
                cpuAtStart = ThreadCpuSeconds();
                counted = true;
            }
            server.Service(1);
        }
        // A plain double is enough: it is written before the thread ends and read only after
        // join(), which orders the two.
        serverCpu = ThreadCpuSeconds() - cpuAtStart;
    });

    // Send times of every (player, tick), written by senders and read by receivers.
    std::vector<std::atomic<std::int64_t>> sentAt(static_cast<std::size_t>(total) * ticks);
    auto t0 = Clock::now();
    auto micros = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    };

    // Set-up: everyone connects, joins its room and spawns its avatar.
    std::vector<std::vector<Player>> groups(kClientThreads);
    // One list per client thread, so receivers append without a lock; the lists are merged after
    // the threads are joined.
    std::vector<std::vector<std::int64_t>> latencies(kClientThreads);
    bool setupOk = true;
    for (int i = 0; i < total; ++i) {
        engine::RoomClientOptions o;
        o.port = server.port();
        o.userName = "p" + std::to_string(i);
        Player p;
        p.log->SetEchoToStderr(false);
        p.client = std::make_unique<engine::EnetRoomClient>(*p.log, o);
        // Client i goes to group i % 4 at slot i / 4, and the senders rebuild i from these two.
        // Client 13 is slot 3 of group 1, and 3 * 4 + 1 = 13.
        groups[static_cast<std::size_t>(i % kClientThreads)].push_back(std::move(p));
    }
    std::vector<Player*> all;
    // These pointers lead into the group vectors, which must not grow from here on. The order is
    // by group and not by client number: group 0 comes first with clients 0, 4, 8 and so on.
    for (auto& g : groups)
        for (Player& p : g) all.push_back(&p);
    // Runs on the main thread over all the clients, and is used only before the client threads
    // exist.
    auto pollAll = [&](auto done, double seconds) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            for (Player* p : all) p->client->Poll();
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    };
    setupOk = pollAll(
        [&] {
            return std::all_of(all.begin(), all.end(), [](Player* p) { return p->client->IsConnected(); });
        },
        20);
    // The player at each multiple of 8 in `all` creates a room, so room 1 is created by all[8].
    for (int r = 0; setupOk && r < rooms; ++r) {
        std::string name = "Bench_room" + std::to_string(r);
        all[static_cast<std::size_t>(r * kClientsPerRoom)]->client->CreateRoom(name, 1);
    }
    // Nobody joins until every creator is in its room, since a join by name needs the room to
    // exist.
    setupOk =
        setupOk && pollAll(
                       [&] {
                           for (int r = 0; r < rooms; ++r)
                               if (!all[static_cast<std::size_t>(r * kClientsPerRoom)]->client->InRoom())
                                   return false;
                           return true;
                       },
                       20);
    // The other seven of each block of eight join by the same numbering: all[13] goes to room 13 /
    // 8 = 1.
    for (int i = 0; setupOk && i < total; ++i)
        if (i % kClientsPerRoom != 0)
            all[static_cast<std::size_t>(i)]->client->JoinRoom(
                "Bench_room" + std::to_string(i / kClientsPerRoom), 1);
    setupOk = setupOk && pollAll(
                             [&] {
                                 return std::all_of(all.begin(), all.end(),
                                                    [](Player* p) { return p->client->InRoom(); });
                             },
                             20);
    for (Player* p : all) p->client->RequestSpawn("Avatar", {}, engine::Quaternion{});
    // Waits until each client sees all 8 avatars of its room, and picks up the id of its own,
    // which SendPose needs later.
    setupOk = setupOk && pollAll(
                             [&] {
                                 for (Player* p : all) {
                                     if (p->client->spawned().size() != kClientsPerRoom) return false;
                                     for (const auto& [id, o] : p->client->spawned())
                                         if (o.mine) p->avatar = id;
                                 }
                                 return true;
                             },
                             20);
    if (!setupOk) {
        // The server thread must be joined before this return, because destroying a joinable
        // std::thread ends the process.
        stop = true;
        serverThread.join();
        state.SkipWithError("set-up of the rooms did not finish");
        return;
    }
    // Each arrival: position.x = tick, position.y = sender index.
    for (int g = 0; g < kClientThreads; ++g) {
        for (Player& p : groups[static_cast<std::size_t>(g)]) {
            auto* lat = &latencies[static_cast<std::size_t>(g)];
            p.subscriptions.push_back(p.client->onPose.Subscribe(
                [&, lat](engine::NetworkId, engine::Vector3 at, engine::Quaternion) {
                    auto tick = static_cast<int>(at.x);
                    auto sender = static_cast<int>(at.y);
                    // Keeps the index into sentAt within bounds. Sender 2 at tick 5 of 150 reads
                    // entry 2 * 150 + 5 = 305.
                    if (tick < 0 || tick >= ticks || sender < 0 || sender >= total) return;
                    std::int64_t sent = sentAt[static_cast<std::size_t>(sender) * ticks + tick].load();
                    // Zero means that nothing has been sent for this entry, so such a pose is not
                    // counted. Both times come from the same clock in this process, so their
                    // difference needs no correction.
                    if (sent > 0) lat->push_back(micros() - sent);
                }));
        }
    }
    std::vector<engine::EnetRoomClient::Traffic> before;
    // A starting mark per client, subtracted at the end so that set-up traffic does not count.
    for (Player* p : all) before.push_back(p->client->traffic());
    std::vector<int> index(static_cast<std::size_t>(total));

    for (auto _ : state) {
        measuring = true;
        auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int g = 0; g < kClientThreads; ++g) {
            threads.emplace_back([&, g] {
                std::vector<Player>& mine = groups[static_cast<std::size_t>(g)];
                // Each client keeps its own phase inside the 20 ms period, as real players do.
                const auto period = std::chrono::microseconds(1000000 / kHz);
                for (int tick = 0; tick < ticks; ++tick) {
                    for (std::size_t k = 0; k < mine.size(); ++k) {
                        // With 32 clients in a group, slot k sends k * 625 µs into the 20 ms
                        // period. Due times are worked out from `start`, so a late send does not
                        // push back the ones after it.
                        auto due = start + period * tick +
                                   period * static_cast<int>(k) / static_cast<int>(mine.size());
                        while (Clock::now() < due) {
                            // Waiting for the next send is also when the whole group receives, so
                            // the sleep below adds to the measured latency.
                            for (Player& p : mine) p.client->Poll();
                            std::this_thread::sleep_for(std::chrono::microseconds(100));
                        }
                        int sender = static_cast<int>(k) * kClientThreads + g;
                        // Stored before the send, so a receiver on another thread finds it when
                        // the pose arrives. The minimum of 1 keeps a send in the first microsecond
                        // from looking like an unused entry.
                        sentAt[static_cast<std::size_t>(sender) * ticks + tick] =
                            std::max<std::int64_t>(1, micros());
                        // The position carries the tick and the sender number, which lets the
                        // receiver find the send time without a message type of its own.
                        mine[k].client->SendPose(mine[k].avatar,
                                                 {static_cast<float>(tick), static_cast<float>(sender), 0},
                                                 engine::Quaternion{});
                        mine[k].client->Poll();  // out now, not at the next poll round
                    }
                }
                // Let the last poses arrive.
                PollUntil(
                    mine, [] { return false; }, 0.2);
            });
        }
        for (std::thread& t : threads) t.join();
        // Covers the 3 s of sending and the 0.2 s of waiting for late poses, and is the divisor
        // for both the CPU and the byte figures.
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        stop = true;
        // After this join serverCpu is final and the server's stats can be read without a race.
        serverThread.join();

        std::vector<std::int64_t> lat;
        for (auto& l : latencies) lat.insert(lat.end(), l.begin(), l.end());
        std::sort(lat.begin(), lat.end());
        // Picks the sample at the rounded-down rank and does not interpolate. With 1001 samples,
        // 0.99 gives index 990.
        auto pct = [&](double q) {
            return lat.empty() ? 0.0
                               : static_cast<double>(
                                     lat[static_cast<std::size_t>(q * static_cast<double>(lat.size() - 1))]);
        };
        std::uint64_t bytes = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            engine::EnetRoomClient::Traffic t = all[i]->client->traffic();
            bytes += (t.sent - before[i].sent) + (t.received - before[i].received);
        }
        // Each pose is owed to the 7 others in its room: 16 rooms make 128 players, and 128 * 150
        // * 7 = 134400 arrivals.
        double owed = static_cast<double>(total) * ticks * (kClientsPerRoom - 1);
        state.SetIterationTime(wall);
        state.counters["latency_median_us"] = pct(0.5);
        state.counters["latency_p99_us"] = pct(0.99);
        state.counters["server_cpu_pct"] = 100.0 * serverCpu / wall;
        state.counters["player_bytes_per_s"] = static_cast<double>(bytes) / total / wall;
        state.counters["server_in_pct"] =
            100.0 * static_cast<double>(server.stats().posesIn) / (static_cast<double>(total) * ticks);
        state.counters["delivered_pct"] = 100.0 * static_cast<double>(lat.size()) / owed;
        state.counters["players"] = total;
    }
    // Reached with a running server only if the loop body did not run, as the body joins the
    // thread itself.
    if (serverThread.joinable()) {
        stop = true;
        serverThread.join();
    }
}

// One iteration is required, because the loop body stops the server for good. Manual time reports
// the `wall` value set in the loop. The arguments are rooms, so the runs have 128 and 1000
// players.
BENCHMARK(BM_PoseRelay)->Arg(16)->Arg(125)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
