#pragma once
// The preference keys that more than one place of the game reads or writes. The menu hands
// the chosen game to the map scene through them, so every reader and writer spells each key
// the same way.
namespace game::prefs {

inline constexpr const char* kGameMode = "GameMode";                // int: 0 coins, 1 survival, 2 escape
inline constexpr const char* kDifficultyLevel = "difficultyLevel";  // int: 0 Nerd .. 3 Extreme

}  // namespace game::prefs
