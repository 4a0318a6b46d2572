#pragma once
// UTF-8 code points. Malformed bytes decode as U+FFFD, one per byte, so nothing is lost silently.
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// The code point starting at s[i]; advances i past it.
char32_t Next(std::string_view s, std::size_t& i);
std::vector<char32_t> Decode(std::string_view s);
void Append(std::string& out, char32_t c);
std::size_t Length(std::string_view s);  // in code points

}  // namespace engine::utf8
