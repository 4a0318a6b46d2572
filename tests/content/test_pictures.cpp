// The shipped pictures load with the sizes the game expects; nextbot faces sit on a
// transparent background and have a sound of the same name; animations really move;
// textures and noise frames tile without a visible seam.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The trailing slash lets callers append a path such as "pictures/ui/coin.png" directly.
const std::string kContent = std::string(NB_CONTENT_DIR) + "/";

// A decoded picture. rgba holds four bytes per pixel, row after row without padding, whatever the
// file stored; channels keeps the file's own count, so a picture saved without alpha can still be
// told apart.
struct Image {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> rgba;
    // Points at the red byte of a pixel, with alpha at index 3. In a picture 256 wide, pixel (1,
    // 2) starts at byte (2 * 256 + 1) * 4 = 2052. There is no range check, so x and y must lie
    // inside the picture.
    const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Returns false when the file is missing or cannot be decoded, and then rgba stays as it was.
bool Load(const std::string& relative, Image& out) {
    unsigned char* p = stbi_load((kContent + relative).c_str(), &out.width, &out.height, &out.channels, 4);
    if (!p) return false;
    // The decoded buffer belongs to stb_image's allocator, so the pixels are copied before it is
    // released.
    out.rgba.assign(p, p + size_t(out.width) * out.height * 4);
    stbi_image_free(p);
    return true;
}

// Share of pixels that are more than half opaque; an alpha of exactly 128 does not count.
double CoveredFraction(const Image& im) {
    size_t covered = 0;
    // Byte 3 is the alpha of the first pixel and each step of 4 reaches the next one; the
    // comparison adds 0 or 1.
    for (size_t i = 3; i < im.rgba.size(); i += 4) covered += im.rgba[i] > 128;
    return double(covered) / double(im.width * im.height);
}

// Mean absolute difference per byte on the 0 to 255 scale, alpha included. If one channel of four
// differs by 80 everywhere and the others match, the result is 20. The first picture's size is the
// divisor, so it must not be empty.
double MeanDifference(const Image& a, const Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / double(a.rgba.size());
}

// Mean colour step between column x and column (x + 1) mod width, or rows when !columns.
double LineStep(const Image& im, int at, bool columns) {
    // n is the number of pixels along one line, while size is the number of lines and the point
    // where the index wraps.
    const int n = columns ? im.height : im.width;
    const int size = columns ? im.width : im.height;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char* p = columns ? im.At(at, i) : im.At(i, at);
        const unsigned char* q = columns ? im.At((at + 1) % size, i) : im.At(i, (at + 1) % size);
        // Only red, green and blue are compared; alpha has no part in the step.
        for (int k = 0; k < 3; ++k) sum += std::abs(int(p[k]) - int(q[k]));
    }
    return sum / (3.0 * n);
}

// Judges the wrapped edge against a step inside the same picture, so a texture with strong
// contrast of its own may also have a larger step at its edge.
void ExpectTileable(const Image& im) {
    for (bool columns : {true, false}) {
        // At a width of 128 the seam is column 127 against column 0, and the middle is column 63
        // against column 64.
        const int size = columns ? im.width : im.height;
        // Same phase of any pattern whose period divides half the size.
        const double seam = LineStep(im, size - 1, columns), middle = LineStep(im, size / 2 - 1, columns);
        // A middle step of 10 allows a seam of 17. The added 2.0 keeps nearly flat pictures, where
        // the middle step is close to 0, from failing over tiny differences.
        EXPECT_LE(seam, 1.5 * middle + 2.0) << (columns ? "left/right" : "top/bottom") << " seam";
    }
}

// Each name is the stem of a face picture, of a sound and of an optional "_frames" folder, so it
// must match the file names exactly.
const char* kNextbots[] = {"0_Doodlewig",  "1_Mopeface",    "2_Grumbleweed", "3_Cacklejack",
                           "4_Skitterjaw", "5_Flickerwisp", "6_Bonkle",      "7_Umbrosk"};

TEST(ContentPictures, NextbotFacesAreSquareOnTransparentBackgroundWithTheirSound) {
    std::vector<std::string> files(std::begin(kNextbots), std::end(kNextbots));
    // The "null" face has to meet the same picture rules but is exempt from the sound check below.
    files.push_back("null");
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        Image im;
        // A failed load ends the test here, because the pixel checks below would index an empty
        // vector.
        ASSERT_TRUE(Load("pictures/nextbots/" + name + ".png", im));
        EXPECT_EQ(im.width, 256);
        EXPECT_EQ(im.height, 256);
        // Load always expands to four channels, so this looks at the file's own count and demands
        // a stored alpha channel.
        EXPECT_EQ(im.channels, 4);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{255, 0}, std::pair{0, 255}, std::pair{255, 255}})
            EXPECT_EQ(im.At(x, y)[3], 0) << "corner " << x << "," << y;
        EXPECT_GT(im.At(128, 128)[3], 200);
        // Of 256 * 256 = 65536 pixels, at least 22938 must be covered.
        EXPECT_GT(CoveredFraction(im), 0.35);
        if (name != "null") {
            EXPECT_TRUE(std::filesystem::exists(kContent + "sounds/nextbots/" + name + ".ogg"));
        }
    }
}

TEST(ContentPictures, AnimatedNextbotsHaveSixToTwelveMovingFrames) {
    int animated = 0;
    for (const char* name : kNextbots) {
        const std::string folder = std::string("pictures/nextbots/") + name + "_frames/";
        // Animation is optional for a single nextbot; the count after the loop requires at least
        // three that have it.
        if (!std::filesystem::is_directory(kContent + folder)) continue;
        SCOPED_TRACE(name);
        ++animated;
        std::vector<Image> frames;
        // Frames are numbered from 00 without gaps, since the first one that does not load ends
        // the list. With frame_03 missing only three are counted and the minimum of six fails.
        for (int f = 0;; ++f) {
            char file[32];
            std::snprintf(file, sizeof(file), "frame_%02d.png", f);
            Image im;
            if (!Load(folder + file, im)) break;
            EXPECT_EQ(im.width, 256);
            EXPECT_EQ(im.height, 256);
            frames.push_back(std::move(im));
        }
        EXPECT_GE(frames.size(), 6u);
        EXPECT_LE(frames.size(), 12u);
        // Counts the pairs that differ, each frame against the next and the last against the
        // first, so eight frames give eight pairs and the loop point is covered too.
        size_t distinct = 0;
        for (size_t f = 0; f < frames.size(); ++f)
            distinct += MeanDifference(frames[f], frames[(f + 1) % frames.size()]) > 0.2;
        EXPECT_GE(distinct, frames.size() / 2) << "most frames change from the one before";
    }
    EXPECT_GE(animated, 3);
}

TEST(ContentPictures, TexturesAndNoiseFramesTile) {
    for (const char* name : {"concrete", "grass", "wood", "metal", "brick", "tiles"}) {
        SCOPED_TRACE(name);
        Image im;
        ASSERT_TRUE(Load(std::string("pictures/textures/") + name + ".png", im));
        EXPECT_EQ(im.width, 128);
        EXPECT_EQ(im.height, 128);
        ExpectTileable(im);
    }
    Image previous;
    for (int f = 0; f < 8; ++f) {
        char file[40];
        std::snprintf(file, sizeof(file), "pictures/noise/noise_%02d.png", f);
        SCOPED_TRACE(file);
        Image im;
        ASSERT_TRUE(Load(file, im));
        EXPECT_EQ(im.width, 256);
        EXPECT_EQ(im.height, 256);
        ExpectTileable(im);
        // Frame 0 has no predecessor. The mean includes alpha, so between two opaque frames the
        // colour bytes must differ by more than about 26.7 on average to pass 20.
        if (f > 0) {
            EXPECT_GT(MeanDifference(im, previous), 20.0);
        }
        // Moving empties im, so this has to follow its last use in the turn.
        previous = std::move(im);
    }
}

TEST(ContentPictures, InterfaceAndMapPicturesHaveTheirSizes) {
    struct Expected {
        const char* file;
        int width, height;
    };
    // Paths are relative to pictures/ and carry no extension; the loop adds both.
    const Expected expected[] = {{"ui/joystick_base", 256, 256},
                                 {"ui/joystick_knob", 128, 128},
                                 {"ui/button_jump", 128, 128},
                                 {"ui/button_crouch", 128, 128},
                                 {"ui/button_run", 128, 128},
                                 {"ui/button_flashlight", 128, 128},
                                 {"ui/button_microphone", 128, 128},
                                 {"ui/button_microphone_off", 128, 128},
                                 {"ui/nextbot_sound_on", 128, 128},
                                 {"ui/nextbot_sound_off", 128, 128},
                                 {"ui/button_switch_nextbot", 128, 128},
                                 {"ui/button_pause", 128, 128},
                                 {"ui/vignette", 512, 512},
                                 {"ui/vignette_red", 512, 512},
                                 {"ui/coin", 128, 128},
                                 {"ui/key", 128, 128},
                                 {"ui/medkit", 128, 128},
                                 {"ui/stamina_fill", 256, 32},
                                 {"ui/stamina_back", 256, 32},
                                 {"ui/panel", 256, 256},
                                 {"ui/button", 256, 96},
                                 {"ui/icon", 256, 256},
                                 {"maps/Yard", 256, 144},
                                 {"maps/Yard_blur", 256, 144},
                                 {"maps/Building", 256, 144},
                                 {"maps/Building_blur", 256, 144},
                                 {"maps/Maze", 256, 144},
                                 {"maps/Maze_blur", 256, 144}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        Image im;
        ASSERT_TRUE(Load(std::string("pictures/") + e.file + ".png", im));
        EXPECT_EQ(im.width, e.width);
        EXPECT_EQ(im.height, e.height);
    }
    Image vignette;
    ASSERT_TRUE(Load("pictures/ui/vignette.png", vignette));
    // In a 512 by 512 picture, (256, 256) is one of the four pixels around the centre, and it must
    // be fully transparent.
    EXPECT_EQ(vignette.At(256, 256)[3], 0) << "clear centre";
    EXPECT_GT(vignette.At(0, 0)[3], 240) << "dark corners";
}

}  // namespace
