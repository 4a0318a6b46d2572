// Feeds arbitrary bytes to the room message decoder, as the server receives them from the
// network. Whatever decodes must encode back to the very same bytes: the decoder accepts
// exactly one spelling of every message, so nothing odd slips through to the room logic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/net/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    engine::net::Decoded decoded = engine::net::Decode(bytes);
    if (!decoded.message) {
        if (decoded.error == nullptr) std::abort();
        return 0;
    }
    std::vector<std::uint8_t> again = engine::net::Encode(*decoded.message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
