#pragma once
// Text that comes from other players (names, chat lines) and the title's code names: kept as
// plain one-line text of bounded length, and measured and cut the way the chat line counts
// (16-bit units) without ever splitting a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace game::roomtext {

// Longest player name and chat message taken from the room, in characters.
inline constexpr std::size_t kMaxNameChars = 32;
inline constexpr std::size_t kMaxMessageChars = 150;

// `text` as plain text: invalid UTF-8 and control characters (line breaks included) dropped,
// at most `maxChars` characters kept.
std::string Plain(std::string_view text, std::size_t maxChars);

// Length of UTF-8 `text` in UTF-16 units (a character outside the basic plane counts two).
std::size_t Utf16Length(std::string_view text);

// Drops the first `units` UTF-16 units of `text`; a character that straddles the cut is
// dropped whole, so the rest is still valid text.
std::string DropLeadingUtf16(std::string_view text, std::size_t units);

// A code name split into words: "IncorrectPin" -> "Incorrect Pin".
std::string SplitCodeName(std::string_view name);

}  // namespace game::roomtext
