/*
 * Cleans, measures and cuts UTF-8 text. All but the code-name splitter walk the string through one
 * decoder, which returns 0 for bytes that form no valid character. Plain drops such a byte, while
 * the two UTF-16 functions both count it as one unit, so a length measured by one fits a cut made
 * by the other.
 */
#include "game/multiplayer/RoomText.h"

#include <cctype>

namespace game::roomtext {
namespace {

// The length of the UTF-8 sequence at `text[i]` and its code point; 0 when invalid.
std::size_t Decode(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size()) return 0;
    cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum is indexed by length: the bytes C0 80 decode to 0, below the two-byte minimum
    // 0x80, and are refused.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string Plain(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < maxChars;) {
        char32_t cp = 0;
        std::size_t len = Decode(text, i, cp);
        if (len == 0) {
            // Moving on by one byte only lets a valid character right after a broken lead byte
            // survive.
            ++i;
            continue;
        }
        bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
        if (!control) {
            out.append(text.substr(i, len));
            ++chars;
        }
        i += len;
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t len = Decode(text, i, cp);
        if (len == 0) len = 1;  // a stray byte counts as one unit, as a replacement would
        units += cp >= 0x10000 && len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

std::string DropLeadingUtf16(std::string_view text, std::size_t units) {
    std::size_t dropped = 0;
    std::size_t i = 0;
    // With units 1 and a leading four-byte character, dropped goes from 0 to 2 and i to 4; asking
    // for more units than exist leaves an empty string.
    while (i < text.size() && dropped < units) {
        char32_t cp = 0;
        std::size_t len = Decode(text, i, cp);
        if (len == 0) len = 1;
        dropped += cp >= 0x10000 && len == 4 ? 2 : 1;
        i += len;
    }
    return std::string(text.substr(i));
}

std::string SplitCodeName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Capitals in a row are split too: "ID" becomes "I D".
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) out += ' ';
        out += name[i];
    }
    return out;
}

}  // namespace game::roomtext
