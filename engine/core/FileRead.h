#pragma once
// A bounded file read shared by every loader of outside files (pictures, sounds, scripts,
// maps, records): only a regular file is read, and at most `maxBytes` of it. A directory, a
// FIFO, a device or a file over the cap is refused with a clear error instead of blocking,
// reading forever or filling memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// False with `error` set (naming the path) when the file is missing, not a regular file,
// larger than `maxBytes` or unreadable; `out` is then empty.
bool ReadFileBounded(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                     std::string& error);
// The same into a string (text files).
bool ReadTextFileBounded(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);

}  // namespace engine
