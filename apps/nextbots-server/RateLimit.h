#pragma once
// Rate limits of the room server, driven by the caller's clock (seconds) so that they are
// exact in tests.
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace nbserver {

// Allows `rate` events a second on average and bursts of up to `burst`.
class TokenBucket {
public:
    TokenBucket() = default;
    TokenBucket(double rate, double burst) : rate(rate), burst(burst), tokens(burst) {}
    // Takes one token; false when none is left (the event is to be dropped).
    bool Take(double now);

private:
    double rate = 0;
    double burst = 0;
    double tokens = 0;
    double last = -1;
};

// Counts failed joins per address: after `maxFailures` inside `window` seconds the address is
// refused until its oldest failure ages out.
class FailedJoinLimiter {
public:
    FailedJoinLimiter(int maxFailures, double window) : maxFailures(maxFailures), window(window) {}
    bool Blocked(std::uint32_t address, double now);
    void Failed(std::uint32_t address, double now);
    // Forgets addresses whose failures have all aged out.
    void Prune(double now);

private:
    void Age(std::deque<double>& times, double now) const;
    int maxFailures;
    double window;
    std::unordered_map<std::uint32_t, std::deque<double>> failures;
};

}  // namespace nbserver
