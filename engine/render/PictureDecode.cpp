/*
 * Turns encoded picture bytes into RGBA8 frames with stb_image, checking the limits before the
 * decoder is asked for pixels. LoadPictureFile reads a file and passes its bytes to DecodePicture,
 * which checks the byte count, the size in the header, the frame count from CountGifFrames and
 * then the decoded total, in that order. Each later step relies on the earlier ones: the length
 * must fit an int before stb_image sees it, and the total needs a checked size and frame count.
 * Failures return false with a message in `error`.
 */
#include "engine/render/PictureDecode.h"

#include <stb_image.h>

#include <cstring>
#include <limits>

#include "engine/core/FileRead.h"

namespace engine {
namespace {

// Compares only the prefix that GIF87a and GIF89a share, so both versions pass.
bool IsGif(std::span<const std::uint8_t> b) {
    return b.size() >= 6 && std::memcmp(b.data(), "GIF8", 4) == 0;
}

std::string Reason() {
    // The decoder may leave its reason empty (or stale); the caller is promised a message.
    const char* r = stbi_failure_reason();
    return r && *r ? std::string("the decoder refused it: ") + r : std::string("the decoder refused it");
}

}  // namespace

int CountGifFrames(std::span<const std::uint8_t> b) {
    if (!IsGif(b) || b.size() < 13) return 0;
    // The first block follows the 6-byte signature and the 7-byte screen descriptor.
    std::size_t at = 13;
    const std::uint8_t screenFlags = b[10];
    // The low three bits n give a colour table of 2^(n+1) entries of 3 bytes: n = 7 means 768
    // bytes, so the first block then starts at 781.
    if (screenFlags & 0x80) at += 3u * (1u << ((screenFlags & 7) + 1));
    // Skips a run of data sub-blocks; false when the data ends first.
    auto skipSubBlocks = [&]() {
        while (at < b.size()) {
            const std::uint8_t len = b[at++];
            if (len == 0) return true;
            // This may step past the end of the data; the loop condition catches that and the run
            // counts as cut short.
            at += len;
        }
        return false;
    };
    int frames = 0;
    while (at < b.size()) {
        const std::uint8_t tag = b[at++];
        if (tag == 0x3B) break;  // trailer
        if (tag == 0x21) {       // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks()) break;
        } else if (tag == 0x2C) {  // image descriptor
            // Counted before the bounds check below, so a descriptor cut off by the end of the
            // data still counts.
            ++frames;
            if (at + 9 > b.size()) break;
            // The flags are the last of the descriptor's nine bytes, after four 16-bit values for
            // position and size.
            const std::uint8_t flags = b[at + 8];
            at += 9;
            if (flags & 0x80) at += 3u * (1u << ((flags & 7) + 1));
            ++at;  // LZW minimum code size
            if (!skipSubBlocks()) break;
        } else {
            break;  // not a block the decoder reads past either
        }
    }
    return frames;
}

bool DecodePicture(std::span<const std::uint8_t> bytes, DecodedPicture& out, std::string& error,
                   const PictureLimits& limits, bool firstFrameOnly) {
    out = {};
    error.clear();
    if (bytes.empty()) {
        error = "the picture is empty";
        return false;
    }
    if (bytes.size() > limits.maxFileBytes ||
        bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the picture file is larger than " + std::to_string(limits.maxFileBytes) + " bytes";
        return false;
    }
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        error = "not a picture: " + Reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
        return false;
    }
    // A GIF wanted for its first frame only takes the still path, while a one-frame GIF otherwise
    // takes the animation path and gets a delay entry.
    const bool animation = IsGif(bytes) && !firstFrameOnly;
    const int frames = animation ? CountGifFrames(bytes) : 1;
    if (animation && frames <= 0) {
        error = "the animation holds no frame";
        return false;
    }
    if (frames > limits.maxFrames) {
        error = "the animation has " + std::to_string(frames) + " frames, more than " +
                std::to_string(limits.maxFrames);
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    // With the default limits one 8192x8192 frame takes exactly 268435456 bytes and passes, while
    // two such frames are refused.
    if (frameBytes * static_cast<std::size_t>(frames) > limits.maxDecodedBytes) {
        error = "the picture would take " + std::to_string(frameBytes * static_cast<std::size_t>(frames)) +
                " bytes decoded, more than " + std::to_string(limits.maxDecodedBytes);
        return false;
    }

    if (!animation) {
        int dw = 0, dh = 0, dc = 0;
        // The final 4 asks for RGBA whatever the file stores, which is what frameBytes assumes.
        stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &dw, &dh, &dc, 4);
        if (!data) {
            error = Reason();
            return false;
        }
        // The decoder reads the same header, but never trust a size that was not checked.
        if (dw != w || dh != h) {
            stbi_image_free(data);
            error = "its size changed while decoding";
            return false;
        }
        out.width = w;
        out.height = h;
        out.frames.emplace_back(data, data + frameBytes);
        stbi_image_free(data);
        return true;
    }

    int* delays = nullptr;
    int dw = 0, dh = 0, count = 0, dc = 0;
    stbi_uc* data = stbi_load_gif_from_memory(bytes.data(), size, &delays, &dw, &dh, &count, &dc, 4);
    if (!data) {
        stbi_image_free(delays);
        error = Reason();
        return false;
    }
    // Fewer frames than counted are accepted, as a damaged tail can lose one; more are not,
    // because the memory limit was checked against `frames`.
    if (dw != w || dh != h || count <= 0 || count > frames) {
        stbi_image_free(data);
        stbi_image_free(delays);
        error = "its frames do not match its header";
        return false;
    }
    out.width = w;
    out.height = h;
    for (int i = 0; i < count; ++i) {
        // The decoder returns the frames back to back in one block: at 10x10 a frame is 400 bytes,
        // so frame 2 starts at byte 800.
        const stbi_uc* start = data + frameBytes * static_cast<std::size_t>(i);
        out.frames.emplace_back(start, start + frameBytes);
        out.frameDelaysMs.push_back(delays ? delays[i] : 0);
    }
    stbi_image_free(data);
    stbi_image_free(delays);
    return true;
}

bool LoadPictureFile(const std::string& path, DecodedPicture& out, std::string& error,
                     const PictureLimits& limits, bool firstFrameOnly) {
    // Cleared here as well because a failed read returns before DecodePicture can do it.
    out = {};
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBounded(path, limits.maxFileBytes, bytes, error)) return false;
    if (DecodePicture(bytes, out, error, limits, firstFrameOnly)) return true;
    error = "cannot decode \"" + path + "\": " + error;
    return false;
}

}  // namespace engine
