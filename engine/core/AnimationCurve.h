#pragma once
// A curve of keys (time, value, tangents) evaluated by cubic Hermite interpolation: between
// two keys the left key's outTangent and the right key's inTangent give the slopes (value
// per unit of time). Before the first key the curve holds the first value, after the last
// key the last value; one key gives a constant, no key gives 0.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}
    // The keys are sorted by time; of several keys at one time the first is kept, and keys
    // whose time is NaN are left out.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Adds a key and returns its index, or -1 (nothing added) when a key has that time already
    // or the time is NaN.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    // Replaces key `index` by `key` and returns its new index (keys stay sorted by time). When
    // another key already has `key.time`, the old time is kept. -1 for a bad index.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keyList; }
    void SetKeys(std::vector<Keyframe> keys) { *this = AnimationCurve(std::move(keys)); }
    int length() const { return static_cast<int>(keyList.size()); }
    // Index must be in [0, length()).
    const Keyframe& operator[](int index) const { return keyList[static_cast<std::size_t>(index)]; }

    float Evaluate(float time) const;

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Value v from t0 to t1 (and beyond, as every curve).
    static AnimationCurve Constant(float t0, float t1, float v);
    // Smooth start and stop: flat tangents at both keys.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> keyList;
};

}  // namespace engine
