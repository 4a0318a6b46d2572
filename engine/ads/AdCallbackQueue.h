#pragma once
// Holds advertising callbacks until a later frame and runs them on the main thread, at the
// start of that frame's update (World::onBeforeUpdate), in the order they were posted. A
// callback posted while the queue delivers waits for the next frame, so no answer ever runs
// inside the call that caused it. Callbacks still queued when the queue goes are dropped.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class World;

class AdCallbackQueue {
public:
    explicit AdCallbackQueue(World& world);
    ~AdCallbackQueue();
    AdCallbackQueue(const AdCallbackQueue&) = delete;
    AdCallbackQueue& operator=(const AdCallbackQueue&) = delete;

    void Post(std::function<void()> callback);
    std::size_t pending() const { return queued.size(); }

private:
    struct Item {
        int postedInFrame;
        std::function<void()> callback;
    };
    void Deliver();
    World& world;
    std::vector<Item> queued;
    Connection connection;
};

}  // namespace engine
