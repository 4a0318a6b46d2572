/*
 * Runs jobs and reports the end of each through a shared atomic flag. The flag is stored with
 * release and read with acquire, so whoever sees it true also sees everything the job wrote.
 */
#include "game/custom/BackgroundJobs.h"

#include "engine/core/World.h"

namespace game {

BackgroundJobs::BackgroundJobs(engine::World& world) : threaded(!world.options().headless) {}

BackgroundJobs::~BackgroundJobs() {
    // Blocks until jobs still running have returned.
    for (Job& j : jobs)
        if (j.thread.joinable()) j.thread.join();
}

std::shared_ptr<std::atomic<bool>> BackgroundJobs::Run(std::function<void()> job) {
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    if (!threaded) {
        job();
        done->store(true, std::memory_order_release);
        return done;
    }
    std::thread t([job = std::move(job), done] {
        job();
        done->store(true, std::memory_order_release);
    });
    jobs.push_back(Job{std::move(t), done});
    return done;
}

void BackgroundJobs::JoinFinished() {
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->done->load(std::memory_order_acquire)) {
            // The flag is the thread's last act, so this join hardly waits.
            it->thread.join();
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace game
