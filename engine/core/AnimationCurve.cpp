/*
 * Keeps a list of keys in strictly increasing time and interpolates between them. The constructor
 * establishes that order, and AddKey and MoveKey preserve it. Evaluate depends on it twice: for
 * its binary search and for dividing by the time between two keys.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyList(std::move(keys)) {
    // A key without a time cannot be placed.
    std::erase_if(keyList, [](const Keyframe& k) { return std::isnan(k.time); });
    // NaN times had to go first, since they would break the ordering that sorting requires. A
    // stable sort keeps equal times in the caller's order, so unique keeps the first given: times
    // 1, 0, 1 become 0 and the earlier 1.
    std::stable_sort(keyList.begin(), keyList.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keyList.erase(std::unique(keyList.begin(), keyList.end(),
                              [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                  keyList.end());
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (std::isnan(key.time)) return -1;
    auto it = std::lower_bound(keyList.begin(), keyList.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keyList.end() && it->time == key.time) return -1;
    it = keyList.insert(it, key);
    return static_cast<int>(it - keyList.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // Copied before the erase below, so `key` may refer to a key of this same curve.
    Keyframe moved = key;
    if (std::isnan(moved.time)) moved.time = keyList[static_cast<std::size_t>(index)].time;
    for (int i = 0; i < length(); ++i)
        if (i != index && keyList[static_cast<std::size_t>(i)].time == key.time) {
            moved.time = keyList[static_cast<std::size_t>(index)].time;
            break;
        }
    // Erased first, or AddKey would refuse the key for matching its own old time. The time is now
    // neither NaN nor taken, so AddKey succeeds. Moving key 0 of times 0, 1, 2 to 1.5 returns 1.
    keyList.erase(keyList.begin() + index);
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keyList.erase(keyList.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keyList.empty()) return 0.0f;
    // These two returns leave a time strictly inside the keys, so the search below finds neither
    // begin() nor end(). NaN must stop here because it would search to end().
    if (time <= keyList.front().time || std::isnan(time)) return keyList.front().value;
    if (time >= keyList.back().time) return keyList.back().value;
    // First key strictly after `time`; the one before it is at or before `time`.
    auto right = std::upper_bound(keyList.begin(), keyList.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. Keys (0, 0) and
    // (2, 4) with slopes 2 give at time 1: 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; the single key holds v0 and v1 is dropped.
    if (t0 == t1) return AnimationCurve{Keyframe{t0, v0}};
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{Keyframe{t0, v}, Keyframe{t1, v}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{Keyframe{t0, v0}};
    // The zero tangents make the curve symmetric: a quarter of the way in, it has covered 0.15625
    // of the rise, and halfway exactly half.
    return AnimationCurve{Keyframe{t0, v0}, Keyframe{t1, v1}};
}

}  // namespace engine
