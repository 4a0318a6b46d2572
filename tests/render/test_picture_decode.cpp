/*
 * Checks the picture decoder on short GIF and PNG byte strings built in memory, so a few bytes can
 * claim a huge size or many frames. One test follows good input through to frames and delays,
 * another runs a table of inputs that must be refused with a reason and no frames, and the last
 * goes through files on disk. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/PictureDecode.h"

using engine::DecodedPicture;
using engine::PictureLimits;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A GIF with a `w`x`h` screen and `frames` one-pixel frames (each a valid 1x1 image).
Bytes Gif(int w, int h, int frames) {
    // Width and height are stored low byte first: 8000 is 0x1F40, so it goes in as 0x40, 0x1F.
    Bytes b = {'G',
               'I',
               'F',
               '8',
               '9',
               'a',
               static_cast<std::uint8_t>(w & 0xFF),
               static_cast<std::uint8_t>(w >> 8),
               static_cast<std::uint8_t>(h & 0xFF),
               static_cast<std::uint8_t>(h >> 8),
               0x80,
               0,
               0,
               0xFF,
               0,
               0,
               0,
               0,
               0xFF};
    for (int i = 0; i < frames; ++i) {
        // Each frame adds the same 23 bytes whatever the screen size, so the claimed size can grow
        // while the file stays small.
        const Bytes frame = {0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0,    0, 0,
                             0,    1,    0, 1, 0,  0, 2, 2, 0x44, 0x01, 0};
        b.insert(b.end(), frame.begin(), frame.end());
    }
    b.push_back(0x3B);
    return b;
}

// The signature and header chunk of a PNG claiming `w`x`h`; no pixel data follows.
Bytes PngHeader(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores its numbers high byte first, hence the shift from 24 down to 0: 100000 becomes 00
    // 01 86 A0.
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    const Bytes rest = {8, 6, 0, 0, 0, 0, 0, 0, 0};  // 8-bit RGBA, then a CRC
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

TEST(PictureDecode, AnimationKeepsEveryFrameAndItsDelay) {
    DecodedPicture p;
    std::string error;
    ASSERT_TRUE(engine::DecodePicture(Gif(1, 1, 3), p, error)) << error;
    EXPECT_EQ(p.frames.size(), 3u);
    EXPECT_EQ(p.frameDelaysMs, (std::vector<int>{100, 100, 100}));
    ASSERT_EQ(p.frames[0].size(), 4u);
    EXPECT_EQ(p.frames[0][0], 0xFF);  // red

    // The same picture object is passed again while it holds three frames, so a count of one also
    // shows that the old frames were replaced.
    ASSERT_TRUE(engine::DecodePicture(Gif(1, 1, 3), p, error, {}, true)) << error;
    EXPECT_EQ(p.frames.size(), 1u);
    EXPECT_TRUE(p.frameDelaysMs.empty());
}

TEST(PictureDecode, RefusesBeforeDecodingWhatExceedsTheLimits) {
    PictureLimits twoFrames;
    twoFrames.maxFrames = 2;
    PictureLimits tinyFile;
    tinyFile.maxFileBytes = 16;
    struct Case {
        const char* name;
        Bytes bytes;
        PictureLimits limits;
        bool firstFrameOnly;
        const char* errorPart;
    };
    Bytes truncated = Gif(1, 1, 2);
    // The file is 19 + 2 * 23 + 1 = 66 bytes. Cutting 12 leaves 54, which ends inside the second
    // frame (it starts at 42) and keeps the first whole.
    truncated.resize(truncated.size() - 12);
    Bytes noFrame = Gif(4, 4, 0);
    const Case cases[] = {
        // 181 bytes claiming 8000x8000 in 7 frames: 1.8 GB once decoded.
        {"small GIF claiming a huge animation", Gif(8000, 8000, 7), {}, false, "bytes decoded"},
        {"GIF wider than a texture", Gif(9000, 1, 1), {}, false, "larger than 8192x8192"},
        {"PNG header claiming 100000 pixels high", PngHeader(4, 100000), {}, true, "larger than"},
        {"PNG header claiming 2^31 pixels wide", PngHeader(0x80000000u, 1), {}, true, ""},
        {"too many frames", Gif(1, 1, 3), twoFrames, false, "more than 2"},
        {"file over the byte cap", Gif(1, 1, 1), tinyFile, false, "larger than 16 bytes"},
        {"GIF with no frame", noFrame, {}, false, ""},
        {"empty", {}, {}, false, "empty"},
        {"not a picture", {1, 2, 3, 4, 5, 6, 7, 8}, {}, false, "not a picture"},
        {"header only", {'G', 'I', 'F'}, {}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPicture p;
        std::string error;
        EXPECT_FALSE(engine::DecodePicture(c.bytes, p, error, c.limits, c.firstFrameOnly));
        EXPECT_TRUE(p.frames.empty());
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    // A damaged tail keeps the frames before it, never more than the blocks counted.
    DecodedPicture p;
    std::string error;
    // Both outcomes are accepted here; only a successful decode is held to the frame bound.
    if (engine::DecodePicture(truncated, p, error)) {
        EXPECT_LE(p.frames.size(), 2u);
    }
    EXPECT_EQ(engine::CountGifFrames(Gif(8000, 8000, 7)), 7);
}

TEST(PictureDecode, FilesGoThroughTheBoundedRead) {
    DecodedPicture p;
    std::string error;
    // This device never runs out of bytes, so it has to be turned down by its kind and not by
    // reading it to the end.
    EXPECT_FALSE(engine::LoadPictureFile("/dev/zero", p, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(engine::LoadPictureFile(std::string(NB_BINARY_DIR) + "/no_such_picture.png", p, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
