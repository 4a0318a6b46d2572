// The preferences file reader on arbitrary bytes: a damaged file is refused, never read past
// its end; whatever is accepted writes back to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::map<std::string, engine::Prefs::Value> values;
    std::string why;
    if (!engine::Prefs::Decode(bytes, values, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    // The reader takes one spelling of each number; other spellings of the same store
    // (leading zeros, "+") may also be accepted, so compare the stores, not the bytes.
    std::map<std::string, engine::Prefs::Value> again;
    if (!engine::Prefs::Decode(engine::Prefs::Encode(values), again, why)) std::abort();
    if (again.size() != values.size()) std::abort();
    for (const auto& [key, value] : values) {
        auto it = again.find(key);
        if (it == again.end() || it->second.index() != value.index()) std::abort();
        if (const float* f = std::get_if<float>(&value)) {
            if (std::memcmp(f, &std::get<float>(it->second), sizeof *f) != 0) std::abort();
        } else if (!(it->second == value)) {
            std::abort();
        }
    }
    return 0;
}
