/*
 * Decides from the caller's clock whether an event may pass: a token bucket refills by the time
 * between calls, and each address keeps its failure times oldest first, aged before they are
 * counted.
 */
#include "apps/nextbots-server/RateLimit.h"

#include <algorithm>

namespace nbserver {

bool TokenBucket::Take(double now) {
    // A negative `last` marks the first call, which has nothing to refill. With rate 5 and burst
    // 10, 3 tokens become 8 after one second.
    if (last >= 0) tokens = std::min(burst, tokens + (now - last) * rate);
    last = now;
    if (tokens < 1) return false;
    tokens -= 1;
    return true;
}

void FailedJoinLimiter::Age(std::deque<double>& times, double now) const {
    while (!times.empty() && now - times.front() >= window) times.pop_front();
}

bool FailedJoinLimiter::Blocked(std::uint32_t address, double now) {
    auto it = failures.find(address);
    if (it == failures.end()) return false;
    Age(it->second, now);
    return static_cast<int>(it->second.size()) >= maxFailures;
}

void FailedJoinLimiter::Failed(std::uint32_t address, double now) {
    std::deque<double>& times = failures[address];
    Age(times, now);
    times.push_back(now);
}

void FailedJoinLimiter::Prune(double now) {
    for (auto it = failures.begin(); it != failures.end();) {
        Age(it->second, now);
        it = it->second.empty() ? failures.erase(it) : std::next(it);
    }
}

}  // namespace nbserver
