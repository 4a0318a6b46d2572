#pragma once
// Little-endian byte writing and bounds-checked reading for the room protocol. A reader never
// reads past its span: every read reports failure instead, and the first failure sticks.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v);
    // A length (u16) and the bytes; the caller keeps it within the protocol's limits.
    void String(std::string_view s);
    void Raw(std::span<const std::uint8_t> data) { bytes.insert(bytes.end(), data.begin(), data.end()); }

    std::vector<std::uint8_t>& data() { return bytes; }
    std::vector<std::uint8_t> Take() { return std::move(bytes); }

private:
    std::vector<std::uint8_t> bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : in(data) {}

    bool U8(std::uint8_t& v);
    bool U16(std::uint16_t& v);
    bool U32(std::uint32_t& v);
    bool I32(std::int32_t& v);
    // Refuses NaN and infinities: nothing in the protocol needs them.
    bool F32(float& v);
    // A u16 length, then at most `maxBytes` bytes of valid UTF-8.
    bool String(std::string& s, std::size_t maxBytes);
    // A u16 length, then at most `maxBytes` raw bytes.
    bool Blob(std::vector<std::uint8_t>& out, std::size_t maxBytes);

    std::size_t remaining() const { return in.size() - pos; }
    bool AtEnd() const { return pos == in.size(); }

private:
    bool Take(std::size_t n, const std::uint8_t*& p);
    std::span<const std::uint8_t> in;
    std::size_t pos = 0;
};

// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view s);

}  // namespace engine::net
