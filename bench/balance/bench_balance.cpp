// How fair the chase is: whole games on every shipped map at every difficulty, over many
// seeds, with the default pair of nextbots, played by two autopilots that steer the real
// on-screen joystick, camera field and run button:
//   flee   runs along the nav mesh toward the reachable spot farthest from the nextbots;
//          the figure is the game time until the first death (capped).
//   coins  collects the nearest coin it reaches well before any nextbot and not toward a
//          near one, and flees while there is none; the
//          figure is the share of games in which every coin was taken before the first death.
// Prints one line per map and difficulty: median survival, its quartiles, and the coin win
// share. Options: --seeds N (default 16), --maps Yard,Maze,... , --difficulties 0,1,...,
// --nextbots ID:COUNT,... (default "1:1,2:1"), --jobs N (default: NB_JOBS or the cores).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/nextbots/ScriptBindings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Display.h"
#include "engine/ui/UiTester.h"
#include "game/common/Content.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/player/Player.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/Scenes.h"
#include "game/world/CoinController.h"
#include "tests/e2e/Autopilot.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr float kSurviveCap = 180.0f;  // seconds of game time a flee run lasts at most
constexpr float kCoinCap = 420.0f;     // ... and a coin run
constexpr int kDecideSteps = 25;       // a new decision every half second
constexpr float kDanger = 16.0f;       // within this, the coin collector takes no coin toward a nextbot

struct Options {
    int seeds = 16;
    std::vector<std::string> maps{"Yard", "Building", "Maze"};
    std::vector<int> difficulties{0, 1, 2, 3};
    std::string nextbots = "1:1,2:1";
    int jobs = 0;
};

float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// One game in its own World, built the way the game binary builds a headless one.
class Game {
public:
    Game(const std::string& scene, int mode, int difficulty, std::uint32_t seed, const std::string& nextbots)
        : world(Options(seed)), scope(world) {
        world.log().SetEchoToStderr(false);
        game::StartGameServices(world, NB_CONTENT_DIR);
        world.Service<engine::Display>().recordHeadlessFrames = false;
        game::RegisterScenes(world);
        world.prefs().SetInt("GameMode", mode);
        world.prefs().SetInt("difficultyLevel", difficulty);
        std::string error;
        ok = game::ParseNextbotsOption(world, nextbots, error);
        world.scenes().LoadScene(scene);
        world.RunFrames(2);
        player = game::Player::instance();
        ok = ok && player;
    }

    engine::World world;
    engine::WorldScope scope;
    game::Player* player = nullptr;
    bool ok = false;

private:
    static engine::WorldOptions Options(std::uint32_t seed) {
        engine::WorldOptions w;
        w.seed = seed;
        w.headless = true;
        w.echoLogToStderr = false;
        return w;
    }
};

std::vector<Vector3> NextbotPositions() {
    std::vector<Vector3> out;
    if (auto* c = game::NextbotsController::instance())
        for (const auto& n : c->nextbots)
            if (n) out.push_back(n->transform().position());
    return out;
}

float NearestNextbot(Vector3 p, const std::vector<Vector3>& bots) {
    float best = 1e9f;
    for (const Vector3& b : bots) best = std::min(best, Vector3::Distance(p, b));
    return best;
}

// Places to run to: every marker of the map and a grid over its nav mesh.
std::vector<Vector3> FleeSpots(engine::World& world) {
    std::vector<Vector3> spots;
    auto& nav = world.Service<engine::NavMesh>();
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (engine::GameObject* go : world.AllGameObjects()) {
        const std::string& n = go->name();
        if (n != "RespawnPoints" && n != "NextbotRespawnPoints" && n != "CoinMarks" && n != "KeyMarks" &&
            n != "MedkitMarks" && n != "Respawn points")
            continue;
        for (engine::Transform* t : go->transform().children()) {
            engine::NavMeshHit hit;
            if (!nav.SamplePosition(t->position(), 2.0f, hit)) continue;
            spots.push_back(hit.position);
            lo = Vector3::Min(lo, hit.position);
            hi = Vector3::Max(hi, hit.position);
        }
    }
    for (float x = lo.x; x <= hi.x; x += 8.0f)
        for (float z = lo.z; z <= hi.z; z += 8.0f)
            for (float y = lo.y; y <= hi.y + 0.1f; y += 4.0f) {
                engine::NavMeshHit hit;
                if (nav.SamplePosition({x, y, z}, 1.5f, hit)) spots.push_back(hit.position);
            }
    return spots;
}

// The spot to flee to: far from every nextbot, on a way that does not run past one.
bool ChooseFlight(engine::World& world, const std::vector<Vector3>& spots, Vector3 at,
                  const std::vector<Vector3>& bots, Vector3& out) {
    auto& nav = world.Service<engine::NavMesh>();
    std::vector<std::pair<float, Vector3>> ranked;
    for (const Vector3& s : spots) {
        const float d = Flat(s, at);
        if (d < 6.0f) continue;
        ranked.push_back({NearestNextbot(s, bots) - 0.35f * d, s});
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    float best = -1e9f;
    int tried = 0;
    std::vector<Vector3> corners;
    for (const auto& [rough, s] : ranked) {
        if (++tried > 10) break;
        if (!nav.CalculatePath(at, s, corners)) continue;
        // Every corner must be nearer the player (by the way walked) than any nextbot.
        float walked = 0.0f, margin = 1e9f;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            walked += Vector3::Distance(corners[i - 1], corners[i]);
            margin = std::min(margin, NearestNextbot(corners[i], bots) - walked * 0.8f);
        }
        const float score = std::min(margin, NearestNextbot(s, bots)) - 0.1f * walked;
        if (score > best) {
            best = score;
            out = s;
        }
    }
    return best > -1e9f;
}

struct Outcome {
    float survived = 0.0f;  // seconds until the first death (the cap when none)
    bool won = false;       // every coin collected before the first death
    float taken = 0.0f;     // share of the coins collected by then
};

Outcome Play(const std::string& scene, int difficulty, std::uint32_t seed, bool coins, const Options& o) {
    Game g(scene, 0, difficulty, seed, o.nextbots);
    Outcome out;
    if (!g.ok) return out;
    engine::World& world = g.world;
    game::Player& player = *g.player;
    e2e::Autopilot pilot(world, player);
    const std::vector<Vector3> spots = FleeSpots(world);
    game::CoinController* coinRule = nullptr;
    if (engine::GameObject* c = engine::ui::FindByPath(world, "Coins"))
        coinRule = c->GetComponent<game::CoinController>();
    const float cap = coins ? kCoinCap : kSurviveCap;
    const int steps = static_cast<int>(cap / kStep);
    int coinTarget = -1;
    bool fleeing = false;
    auto share = [&] {
        if (!coinRule || coinRule->itemCount() == 0) return 0.0f;
        int left = 0;
        for (int k = 0; k < coinRule->itemCount(); ++k) left += coinRule->ItemPresent(k) ? 1 : 0;
        return 1.0f - static_cast<float>(left) / static_cast<float>(coinRule->itemCount());
    };
    for (int step = 0; step < steps; ++step) {
        if (player.isDeath) {  // (a death puts the coins back: `taken` is from the step before)
            out.survived = static_cast<float>(step) * kStep;
            return out;
        }
        if (coins && coinRule && coinRule->isWon()) {
            out.won = true;
            out.survived = static_cast<float>(step) * kStep;
            return out;
        }
        const bool decide = step % kDecideSteps == 0;
        if (decide || (coins && coinTarget >= 0 && !coinRule->ItemPresent(coinTarget))) {
            const Vector3 at = player.transform().position();
            const std::vector<Vector3> bots = NextbotPositions();
            // A coin is safe to go for when the player gets there well before any nextbot
            // and the way there does not lead toward the nearest one.
            int best = -1;
            if (coins && coinRule) {
                float bestCost = e2e::kNoWay;
                Vector3 nearestBot = at;
                float nearestDistance = 1e9f;
                for (const Vector3& b : bots)
                    if (Vector3::Distance(b, at) < nearestDistance) {
                        nearestDistance = Vector3::Distance(b, at);
                        nearestBot = b;
                    }
                std::vector<std::pair<float, int>> near;
                for (int k = 0; k < coinRule->itemCount(); ++k) {
                    if (!coinRule->ItemPresent(k)) continue;
                    const Vector3 c =
                        coinRule->items[static_cast<std::size_t>(k)].item->transform().position();
                    const float mine = Vector3::Distance(c, at);
                    if (NearestNextbot(c, bots) < mine + 3.0f) continue;
                    if (nearestDistance < kDanger && mine > 1.0f &&
                        Vector3::Dot((c - at).normalized(), (nearestBot - at).normalized()) > 0.0f)
                        continue;
                    near.push_back({mine, k});
                }
                std::sort(near.begin(), near.end());
                for (std::size_t i = 0; i < near.size() && i < 4; ++i) {
                    const int k = near[i].second;
                    const float cost =
                        pilot.Cost(coinRule->items[static_cast<std::size_t>(k)].item->transform().position());
                    if (cost < bestCost) {
                        bestCost = cost;
                        best = k;
                    }
                }
            }
            if (best < 0) {
                Vector3 to;
                if ((decide || !fleeing) && ChooseFlight(world, spots, at, bots, to)) pilot.GoTo(to);
                fleeing = true;
                coinTarget = -1;
            } else {
                if (best != coinTarget || fleeing) {
                    pilot.GoTo(coinRule->items[static_cast<std::size_t>(best)].item->transform().position());
                    coinTarget = best;
                }
                fleeing = false;
            }
        }
        out.taken = share();
        pilot.Steer();
        world.RunFrames(1);
    }
    out.survived = cap;
    return out;
}

float Quantile(std::vector<float> v, float q) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    const float pos = q * static_cast<float>(v.size() - 1);
    const std::size_t i = static_cast<std::size_t>(pos);
    const float f = pos - static_cast<float>(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const char* j = std::getenv("NB_JOBS")) o.jobs = std::atoi(j);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--seeds")
            o.seeds = std::max(1, std::atoi(value.c_str()));
        else if (key == "--maps")
            o.maps = Split(value);
        else if (key == "--difficulties") {
            o.difficulties.clear();
            for (const std::string& d : Split(value)) o.difficulties.push_back(std::atoi(d.c_str()));
        } else if (key == "--nextbots")
            o.nextbots = value;
        else if (key == "--jobs")
            o.jobs = std::atoi(value.c_str());
        else {
            std::fprintf(stderr, "bench_balance: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    struct Job {
        std::size_t cell;
        std::uint32_t seed;
        bool coins;
    };
    struct Cell {
        std::string map;
        int difficulty;
        std::vector<float> survived, taken;
        int coinGames = 0, coinWins = 0;
    };
    std::vector<Cell> cells;
    std::vector<Job> jobs;
    for (const std::string& m : o.maps)
        for (int d : o.difficulties) {
            cells.push_back({m, d, {}, {}, 0, 0});
            for (int s = 1; s <= o.seeds; ++s)
                for (bool coins : {false, true})
                    jobs.push_back({cells.size() - 1, static_cast<std::uint32_t>(s), coins});
        }
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    auto work = [&] {
        for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();) {
            const Job& job = jobs[j];
            const Outcome r = Play(cells[job.cell].map, cells[job.cell].difficulty, job.seed, job.coins, o);
            std::lock_guard<std::mutex> g(lock);
            Cell& c = cells[job.cell];
            if (job.coins) {
                ++c.coinGames;
                c.coinWins += r.won ? 1 : 0;
                c.taken.push_back(r.taken);
            } else {
                c.survived.push_back(r.survived);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < o.jobs; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    std::printf("nextbots %s, %d seeds, flee runs capped at %.0f s, coin runs at %.0f s\n",
                o.nextbots.c_str(), o.seeds, kSurviveCap, kCoinCap);
    std::printf("%-9s %4s %16s %12s %12s %12s\n", "map", "diff", "median survival", "quartiles", "coin wins",
                "coins taken");
    for (const Cell& c : cells)
        std::printf("%-9s %4d %14.1f s %5.1f-%5.1f %5d/%-2d %3.0f%% %10.0f%%\n", c.map.c_str(), c.difficulty,
                    Quantile(c.survived, 0.5f), Quantile(c.survived, 0.25f), Quantile(c.survived, 0.75f),
                    c.coinWins, c.coinGames, c.coinGames ? 100.0 * c.coinWins / c.coinGames : 0.0,
                    100.0 * Quantile(c.taken, 0.5f));
    return 0;
}
