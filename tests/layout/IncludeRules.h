#pragma once
// The dependency rules of the source tree, as a checker the layout tests run over every file:
//  - engine/ includes neither game/ nor apps/;
//  - only the programs (apps/, bench/), tests/ and game/scenes/ include game/scenes/ (the one
//    assembler of maps: a program starts its scenes, it does not build them);
//  - inside game/ a folder includes only itself and the folders before it in kGameOrder, and
//    its library links only the libraries of those folders.
#include <cstddef>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace layout {

// The game's folders, each depending only on those before it.
inline const std::vector<std::string> kGameOrder = {"common",      "player", "nextbots", "world",
                                                    "multiplayer", "custom", "frontend", "scenes"};

inline std::optional<std::size_t> GameRank(const std::string& folder) {
    for (std::size_t i = 0; i < kGameOrder.size(); ++i)
        if (kGameOrder[i] == folder) return i;
    return std::nullopt;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// "game/world/Timer.h" -> "world"; "" for a path outside game/ or right in it.
inline std::string GameFolder(std::string_view path) {
    if (!StartsWith(path, "game/")) return {};
    path.remove_prefix(5);
    const std::size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string{} : std::string(path.substr(0, slash));
}

// What is wrong with `file` (a path from the source root) including `included`; "" when allowed.
inline std::string IncludeViolation(const std::string& file, const std::string& included) {
    if (StartsWith(file, "engine/") && (StartsWith(included, "game/") || StartsWith(included, "apps/")))
        return "the engine includes " + included;
    if (StartsWith(included, "game/scenes/") && !StartsWith(file, "apps/") && !StartsWith(file, "bench/") &&
        !StartsWith(file, "tests/") && !StartsWith(file, "game/scenes/"))
        return "only apps/, bench/, tests/ and game/scenes/ may include " + included;
    const std::string from = GameFolder(file), to = GameFolder(included);
    if (from.empty() || to.empty() || from == to) return {};
    const auto fromRank = GameRank(from), toRank = GameRank(to);
    if (!fromRank) return "game/" + from + "/ has no place in the game's folder order";
    if (!toRank) return "game/" + to + "/ has no place in the game's folder order";
    if (*toRank > *fromRank)
        return "game/" + from + "/ comes before game/" + to + "/ and may not include " + included;
    return {};
}

// Every quoted include of a source text, in order.
inline std::vector<std::string> QuotedIncludes(const std::string& text) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
        if (std::regex_search(line, m, include)) out.push_back(m[1]);
    return out;
}

// What is wrong with the library of game/<folder>/ linking the game libraries its CMake text
// names (as nb_game_<name>).
inline std::vector<std::string> LinkViolations(const std::string& folder, const std::string& cmakeText) {
    static const std::regex library(R"(nb_game_([a-z_]+))");
    std::vector<std::string> out;
    const auto own = GameRank(folder);
    for (auto it = std::sregex_iterator(cmakeText.begin(), cmakeText.end(), library);
         it != std::sregex_iterator(); ++it) {
        const std::string linked = (*it)[1];
        if (linked == folder) continue;
        const auto rank = GameRank(linked);
        if (!own || !rank || *rank > *own) out.push_back("nb_game_" + folder + " links nb_game_" + linked);
    }
    return out;
}

}  // namespace layout
