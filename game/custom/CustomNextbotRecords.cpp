/*
 * Keeps the list of custom nextbots in the preferences, with the small number rules around it. The
 * slot count only grows, so whoever walks the indices below it must skip the holes DeleteRecord
 * leaves.
 */
#include "game/custom/CustomNextbotRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Prefs.h"

namespace game {

std::string SlotKey(int slot) {
    return "CNBName" + std::to_string(slot);
}

bool IsFilePath(const std::string& path) {
    return !path.empty() && path != kCancelledPath;
}

void AddRecordSlot(engine::Prefs& prefs, const std::string& name) {
    const int n = prefs.GetInt(kCNBCountKey);
    // Slots count from 0: with a count of 3 the new one is "CNBName3".
    prefs.SetString(SlotKey(n), name);
    prefs.SetInt(kCNBCountKey, n + 1);
}

void DeleteRecord(engine::Prefs& prefs, const std::string& name) {
    const int n = prefs.GetInt(kCNBCountKey);
    for (int i = 0; i < n; ++i) {
        const std::string key = SlotKey(i);
        // HasKey comes first so that a hole is never compared with the name.
        if (prefs.HasKey(key) && prefs.GetString(key) == name) {
            prefs.DeleteKey(key);
            break;
        }
    }
    for (const char* suffix : {kImgPathSuffix, kVidPathSuffix, kAdPathSuffix, kTierSuffix, kDamageMinSuffix,
                               kDamageMaxSuffix, kShakeSuffix})
        prefs.DeleteKey(name + suffix);
}

int LoadingPercent(int loadedNB, int cNBCount) {
    if (cNBCount <= 0) return 100;
    // The order of the float operations decides the result: 3 of 5 gives 60.000004, which rounds
    // up to 61.
    const float share = (1.0f / static_cast<float>(cNBCount)) * static_cast<float>(loadedNB) * 100.0f;
    return static_cast<int>(std::ceil(share));
}

std::string LoadingProgressText(int percent) {
    return "Loading nextbots " + std::to_string(percent) + "%...";
}

std::optional<int> ParseWholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus but no plus, so the plus is skipped here; "+-5" would otherwise
    // pass as -5.
    if (*first == '+') {
        ++first;
        if (first != last && *first == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

int ClampDamage(int value) {
    return std::clamp(value, kMinDamage, kMaxDamage);
}

int ClampShake(int value) {
    return std::clamp(value, kMinShake, kMaxShake);
}

}  // namespace game
