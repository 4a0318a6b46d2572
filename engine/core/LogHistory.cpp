/*
 * Appends lines until `limit` is reached, then overwrites the slot at `oldest` and advances it
 * with wrap-around: with limit 3 it goes 0, 1, 2, 0.
 */
#include "engine/core/LogHistory.h"

#include <algorithm>
#include <utility>

namespace engine {

void LogHistory::Push(std::string line) {
    if (lines.size() < limit) {
        lines.push_back(std::move(line));
        return;
    }
    lines[oldest] = std::move(line);
    oldest = (oldest + 1) % limit;
}

bool operator==(const LogHistory& h, const std::vector<std::string>& v) {
    return std::equal(h.begin(), h.end(), v.begin(), v.end());
}

}  // namespace engine
