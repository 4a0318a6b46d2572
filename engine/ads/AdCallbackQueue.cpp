/*
 * Stamps each callback with the frame it was posted in; the onBeforeUpdate subscription runs those
 * with an older stamp, so one posted in frame 7 runs in frame 8 at the earliest.
 */
#include "engine/ads/AdCallbackQueue.h"

#include <utility>

#include "engine/core/World.h"

namespace engine {

AdCallbackQueue::AdCallbackQueue(World& w) : world(w) {
    connection = world.onBeforeUpdate.Subscribe([this] { Deliver(); });
}

AdCallbackQueue::~AdCallbackQueue() = default;

void AdCallbackQueue::Post(std::function<void()> callback) {
    if (callback) queued.push_back({world.time().frameCount, std::move(callback)});
}

void AdCallbackQueue::Deliver() {
    const int frame = world.time().frameCount;
    std::vector<Item> due;
    std::erase_if(queued, [&](Item& item) {
        if (item.postedInFrame >= frame) return false;
        due.push_back(std::move(item));
        return true;
    });
    // Run from a separate list, because a callback may call Post and grow the queue.
    for (Item& item : due) item.callback();
}

}  // namespace engine
