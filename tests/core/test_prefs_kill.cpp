// A save killed at any moment leaves the whole old or the whole new preferences: a child
// process saves a large store while the test kills it at random moments, many times.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 4000;

std::string ValueFor(int generation, int i) {
    return std::to_string(generation) + ":" + std::to_string(i) + ":" +
           std::string(200, char('a' + generation % 26));
}

void Fill(engine::Prefs& p, int generation) {
    for (int i = 0; i < kEntries; ++i) p.SetString("k" + std::to_string(i), ValueFor(generation, i));
    p.SetInt("generation", generation);
}

// True when every entry belongs to `generation`.
bool Whole(const engine::Prefs& p, int generation) {
    if (p.entries().size() != kEntries + 1u) return false;
    for (int i = 0; i < kEntries; ++i)
        if (p.GetString("k" + std::to_string(i)) != ValueFor(generation, i)) return false;
    return true;
}

}  // namespace

TEST(PrefsKill, EveryLoadAfterAKilledSaveIsWholeOldOrWholeNew) {
    const fs::path dir = fs::temp_directory_path() / ("nb-prefs-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs").string();
    engine::Log log;
    log.SetEchoToStderr(false);

    {
        engine::Prefs p(path, &log);
        Fill(p, 0);
        ASSERT_TRUE(p.Save());
    }
    // How long a child takes to load and save here, so the kills spread over the whole of it.
    const auto runChild = [&](int generation) {
        const pid_t child = ::fork();
        if (child == 0) {
            engine::Log quiet;
            quiet.SetEchoToStderr(false);
            engine::Prefs p(path, &quiet);
            Fill(p, generation);
            ::_exit(p.Save() ? 0 : 3);
        }
        return child;
    };
    auto start = std::chrono::steady_clock::now();
    const pid_t timed = runChild(0);
    ASSERT_GE(timed, 0);
    int timedStatus = 0;
    ASSERT_EQ(::waitpid(timed, &timedStatus, 0), timed);
    ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0);
    const long long spanMicros = std::max<long long>(
        2000,
        3 *
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count() /
            2);

    std::mt19937 rng(12345);
    int current = 0, killed = 0, finished = 0;
    for (int round = 0; round < 100; ++round) {
        const int next = current + 1;
        const pid_t child = runChild(next);
        ASSERT_GE(child, 0);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long long>(0, spanMicros)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status))
            ++killed;
        else
            ASSERT_EQ(WEXITSTATUS(status), 0);
        finished += WIFEXITED(status);

        engine::Log after;
        after.SetEchoToStderr(false);
        engine::Prefs loaded(path, &after);
        const int generation = loaded.GetInt("generation", -1);
        ASSERT_TRUE(generation == current || generation == next) << "round " << round << ": " << generation;
        ASSERT_TRUE(Whole(loaded, generation)) << "round " << round << " mixes generations";
        current = generation;
    }
    std::printf("%d saves killed, %d finished, generation %d reached\n", killed, finished, current);
    // Both outcomes must have happened, or the kills missed the save.
    EXPECT_GT(killed, 10);
    EXPECT_GT(current, 0);
    fs::remove_all(dir);
}
