#pragma once
// The stored records of custom nextbots: their preference keys, the numbered slots that list
// them, and the small pure rules the loader and the builder share (progress text, number
// fields, the clamps of stored values).
//
// A record is NAME followed by a fixed suffix ("ImgPath", "VidPath", "AdPath", "_TIER",
// "_DMGMIN", "_DMGMAX", "_SH"); slot i is "CNBName" + i, and "CNBCount" is the number of slots
// ever given out. A slot is never renumbered or reused: a deletion leaves a hole.
#include <optional>
#include <string>

namespace engine {
class Prefs;
}

namespace game {

inline constexpr const char* kCNBCountKey = "CNBCount";
inline constexpr const char* kImgPathSuffix = "ImgPath";
inline constexpr const char* kVidPathSuffix = "VidPath";
inline constexpr const char* kAdPathSuffix = "AdPath";
inline constexpr const char* kTierSuffix = "_TIER";
inline constexpr const char* kDamageMinSuffix = "_DMGMIN";
inline constexpr const char* kDamageMaxSuffix = "_DMGMAX";
inline constexpr const char* kShakeSuffix = "_SH";
// A path field after a cancelled pick.
inline constexpr const char* kCancelledPath = "Error";

std::string SlotKey(int slot);
// Whether a stored or picked path names a file ("" and "Error" do not).
bool IsFilePath(const std::string& path);

// Gives `name` the next slot: "CNBName" + n, then "CNBCount" = n + 1.
void AddRecordSlot(engine::Prefs& prefs, const std::string& name);
// Deletes the first slot holding `name` and the seven keys of the name; "CNBCount" stays.
void DeleteRecord(engine::Prefs& prefs, const std::string& name);

// The share of `cNBCount` slots passed after `loadedNB`, rounded up, in single precision as
// the progress bar has always shown it (five slots: 0, 20, 40, 61, 80, 100).
int LoadingPercent(int loadedNB, int cNBCount);
std::string LoadingProgressText(int percent);

// A number field's text as a whole number; none for "", "-", anything that is not a decimal
// integer, or one outside the 32-bit range. Such a text counts as an empty field.
std::optional<int> ParseWholeNumber(const std::string& text);

// Ranges of the stored values.
inline constexpr int kMinDamage = 1, kMaxDamage = 100;
inline constexpr int kMinShake = 0, kMaxShake = 100;
int ClampDamage(int value);
int ClampShake(int value);

}  // namespace game
