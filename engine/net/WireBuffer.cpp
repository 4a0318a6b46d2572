/*
 * Turns numbers, text and blobs into bytes, lowest byte first, and back. Writers append to one
 * growing buffer; readers all draw their bytes through Take, the one place that checks the length
 * and moves the position. Signed and float values travel as the bits of a U32, and strings and
 * blobs as a U16 length followed by the bytes.
 */
#include "engine/net/WireBuffer.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine::net {

void ByteWriter::U16(std::uint16_t v) {
    // 0x1234 goes out as 0x34, then 0x12.
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
    U32(std::bit_cast<std::uint32_t>(v));
}

void ByteWriter::String(std::string_view s) {
    U16(static_cast<std::uint16_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
}

bool ByteReader::Take(std::size_t n, const std::uint8_t*& p) {
    // Comparing with what remains, rather than adding `n` to `pos`, leaves no sum that could
    // overflow.
    if (n > remaining()) {
        pos = in.size();  // a failed read ends the message
        return false;
    }
    p = in.data() + pos;
    pos += n;
    return true;
}

bool ByteReader::U8(std::uint8_t& v) {
    const std::uint8_t* p;
    if (!Take(1, p)) return false;
    v = p[0];
    return true;
}

bool ByteReader::U16(std::uint16_t& v) {
    const std::uint8_t* p;
    if (!Take(2, p)) return false;
    v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    return true;
}

bool ByteReader::U32(std::uint32_t& v) {
    const std::uint8_t* p;
    if (!Take(4, p)) return false;
    // Widened before the shift: as a plain int, a top byte of 0x80 or more would run into the sign
    // bit.
    v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return true;
}

bool ByteReader::I32(std::int32_t& v) {
    std::uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool ByteReader::F32(float& v) {
    std::uint32_t u;
    if (!U32(u)) return false;
    v = std::bit_cast<float>(u);
    // On a refusal the four bytes are already consumed and `v` already holds the value, so callers
    // must go by the result.
    return std::isfinite(v);
}

bool ByteReader::String(std::string& s, std::size_t maxBytes) {
    std::uint16_t n;
    const std::uint8_t* p;
    // The limit is tested before the bytes are taken, so an oversized length copies nothing and
    // leaves `s` as it was.
    if (!U16(n) || n > maxBytes || !Take(n, p)) return false;
    s.assign(reinterpret_cast<const char*>(p), n);
    return IsValidUtf8(s);
}

bool ByteReader::Blob(std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    std::uint16_t n;
    const std::uint8_t* p;
    if (!U16(n) || n > maxBytes || !Take(n, p)) return false;
    out.assign(p, p + n);
    return true;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        // The lead byte gives the number of continuation bytes and the top bits of the code point.
        // E2 82 AC has two: 0x2 grows to 0x82, then to 0x20AC.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each count of extra bytes. C0 80 decodes to 0, below
        // 0x80, so it is refused as overlong.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace engine::net
