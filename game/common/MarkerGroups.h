#pragma once
// The names of the map's marker groups the game reads: each is a node of the map whose
// children are the markers (MapLoader reports every such group by its node's name).
namespace game::MarkerGroups {

inline constexpr const char* RespawnPoints = "RespawnPoints";  // where the player (re)appears
inline constexpr const char* NextbotRespawnPoints = "NextbotRespawnPoints";
inline constexpr const char* CoinMarks = "CoinMarks";  // coins of the coin mode
inline constexpr const char* KeyMarks = "KeyMarks";    // keys of the escape mode
inline constexpr const char* MedkitMarks = "MedkitMarks";
inline constexpr const char* ExitDoors = "ExitDoors";  // the doors the keys open
inline constexpr const char* All[] = {RespawnPoints, NextbotRespawnPoints, CoinMarks,
                                      KeyMarks,      MedkitMarks,          ExitDoors};

}  // namespace game::MarkerGroups
