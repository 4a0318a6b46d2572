#pragma once
// Work that would stall a frame (decoding a picked file) runs on a thread of its own. The
// World's BackgroundJobs service owns those threads: finished ones are joined as new ones
// start, and the rest when the World goes away, so no thread outlives its World.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class World;
}

namespace game {

class BackgroundJobs {
public:
    explicit BackgroundJobs(engine::World&) {}
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // Runs `job` on a new thread; the returned flag turns true once it has returned.
    std::shared_ptr<std::atomic<bool>> Run(std::function<void()> job);

private:
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void JoinFinished();
    std::vector<Job> jobs;
};

}  // namespace game
