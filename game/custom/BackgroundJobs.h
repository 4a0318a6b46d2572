#pragma once
// Work that would stall a frame (decoding a picked file) runs on a thread of its own. The
// World's BackgroundJobs service owns those threads: finished ones are joined as new ones
// start, and the rest when the World goes away, so no thread outlives its World.
//
// A headless World has no frame to stall and must replay the same way every time, so there
// a job runs at once on the calling thread (SetThreaded changes that, for tests).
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
    explicit BackgroundJobs(engine::World& world);
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // Runs `job` on a new thread; the returned flag turns true once it has returned.
    std::shared_ptr<std::atomic<bool>> Run(std::function<void()> job);
    void SetThreaded(bool value) { threaded = value; }
    bool isThreaded() const { return threaded; }

private:
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void JoinFinished();
    std::vector<Job> jobs;
    bool threaded = true;
};

}  // namespace game
