#pragma once
// Bounded picture decoding: the header is read first and a picture over the limits is
// refused before any pixel memory is taken, so a tiny file claiming a huge or long picture
// costs nothing. PNG, JPEG, GIF (every frame, or only the first), BMP and TGA.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PictureLimits {
    // The renderer's largest texture side is 8192 on the devices we target.
    int maxWidth = 8192, maxHeight = 8192;
    int maxFrames = 256;                       // frames of an animated GIF
    std::size_t maxDecodedBytes = 256u << 20;  // width * height * 4 * frames
    std::size_t maxFileBytes = 64u << 20;
};

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::vector<std::uint8_t>> frames;  // RGBA8, rows top first; a still picture has one
    std::vector<int> frameDelaysMs;                 // one per frame of an animation; empty for a still
};

// False with `error` set when the bytes are not a picture or exceed `limits`; `out` is
// then empty. `firstFrameOnly` decodes only the first frame of an animated GIF.
bool DecodePicture(std::span<const std::uint8_t> bytes, DecodedPicture& out, std::string& error,
                   const PictureLimits& limits = {}, bool firstFrameOnly = false);
// Reads the file through ReadFileBounded (a regular file of at most limits.maxFileBytes).
bool LoadPictureFile(const std::string& path, DecodedPicture& out, std::string& error,
                     const PictureLimits& limits = {}, bool firstFrameOnly = false);

// Frames an animated GIF holds, counted from its block structure without decoding; 0 when
// the bytes are not a GIF. A damaged tail counts the frame it cuts into.
int CountGifFrames(std::span<const std::uint8_t> bytes);

}  // namespace engine
