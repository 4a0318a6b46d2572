// The picture decoder on arbitrary bytes (PNG, JPEG, GIF, BMP, TGA): a picture over the limits
// or a damaged one is refused before pixel memory is taken; a decoded one is whole.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/render/PictureDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PictureLimits limits;
    // Small limits keep each run fast; the checks are the same at any size.
    limits.maxWidth = limits.maxHeight = 1024;
    limits.maxFrames = 16;
    limits.maxDecodedBytes = 16u << 20;
    for (bool firstOnly : {false, true}) {
        engine::DecodedPicture picture;
        std::string error;
        if (!engine::DecodePicture(std::span(data, size), picture, error, limits, firstOnly)) {
            if (error.empty() || !picture.frames.empty()) std::abort();
            continue;
        }
        if (picture.width <= 0 || picture.height <= 0 || picture.width > limits.maxWidth ||
            picture.height > limits.maxHeight || picture.frames.empty() ||
            static_cast<int>(picture.frames.size()) > limits.maxFrames)
            std::abort();
        for (const auto& frame : picture.frames)
            if (frame.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) std::abort();
    }
    engine::CountGifFrames(std::span(data, size));
    return 0;
}
