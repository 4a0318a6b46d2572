// Under a virtual X server the real backend draws the UI where its rectangles say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VirtualDisplaySuite.h"

// Mesa's drivers keep a few allocations for the life of the process, some in modules they
// unload again, which no suppression can name: this thread's allocations while the GL window
// is up are left out of the leak check (the headless tests check the same UI code for leaks).
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
struct LeakChecksOff {
    LeakChecksOff() { __lsan_disable(); }
    ~LeakChecksOff() { __lsan_enable(); }
};
#else
struct LeakChecksOff {};
#endif
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:libGLX\nleak:libEGL_mesa\nleak:libEGL\nleak:libgallium\nleak:libLLVM\n"
           "leak:swrast_dri\nleak:libicuuc\nleak:libX11\nleak:libxcb\nleak:libdbus\nleak:libSDL2\nleak:dri\n";
}

using namespace engine;

namespace {

struct Frame {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // A pixel by screen position (origin bottom-left), as r, g, b.
    Color At(int x, int yUp) const {
        int row = h - 1 - yUp;
        const unsigned char* p = &rgba[(static_cast<std::size_t>(row) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
}

// One virtual X server for the suite; each test gets a fresh World with a 640x480 window.
class UiRealDraw : public nbtest::VirtualDisplaySuite<640, 480> {
protected:
    [[maybe_unused]] LeakChecksOff leakChecksOff;
    World world{nbtest::QuietOptions(false)};
    WorldScope scope{world};
    Display& display = world.Service<Display>();

    void SetUp() override {
        VirtualDisplaySuite::SetUp();
        if (IsSkipped()) return;
        DisplayOptions window;
        window.width = 640;
        window.height = 480;
        window.vsync = false;
        window.resizable = false;
        if (!display.Open(window) || !display.IsReal()) GTEST_SKIP() << "no GL window under Xvfb";
    }
};

TEST_F(UiRealDraw, PanelsPicturesAndTextLandWhereTheirRectsSay) {
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    Image* panel = ui::CreateImage(canvas->gameObject(), "Panel", Color::red());
    ui::Place(*panel->rectTransform(), {0, 0}, {0, 0}, {100, 100}, {200, 100}, {0, 0});
    // A picture whose top row is green and bottom row blue: it must not come out upside down.
    RawImage* picture = ui::CreateRawImage(canvas->gameObject(), "Picture");
    ui::Place(*picture->rectTransform(), {0, 0}, {0, 0}, {400, 100}, {100, 100}, {0, 0});
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t g = row < 4 ? 255 : 0;
            pixels.insert(pixels.end(), {0, g, static_cast<std::uint8_t>(255 - g), 255});
        }
    picture->texture = Texture::FromPixels(4, 8, pixels);
    Text* label = ui::CreateText(canvas->gameObject(), "Label", "Грати 开始 게임", 32);
    ui::Place(*label->rectTransform(), {0, 0}, {0, 0}, {100, 300}, {400, 60}, {0, 0});
    label->color = Color::white();

    world.RunFrames(2);
    ASSERT_TRUE(world.Service<UiSystem>().IsReal());
    Frame f;
    ASSERT_TRUE(display.ReadPixels(f.rgba, f.w, f.h));
    ASSERT_EQ(f.w, 640);
    ASSERT_EQ(f.h, 480);

    EXPECT_TRUE(Near(f.At(105, 105), Color::red()));
    EXPECT_TRUE(Near(f.At(295, 195), Color::red()));
    EXPECT_FALSE(Near(f.At(95, 150), Color::red()));   // just left of the panel
    EXPECT_FALSE(Near(f.At(150, 205), Color::red()));  // just above it
    EXPECT_TRUE(Near(f.At(450, 180), Color::green())) << f.At(450, 180).ToHtmlRGB();
    EXPECT_TRUE(Near(f.At(450, 120), Color::blue())) << f.At(450, 120).ToHtmlRGB();

    int lit = 0;
    for (int y = 300; y < 360; ++y)
        for (int x = 100; x < 500; ++x)
            if (f.At(x, y).r > 0.7f && f.At(x, y).b > 0.7f) ++lit;
    EXPECT_GT(lit, 200) << "the label drew no glyphs";
    if (std::filesystem::exists(UiFonts::CjkFontPath)) {
        // With fonts installed every character is a real glyph, not the fallback '?'.
        EXPECT_FALSE(world.log().Contains("not found"));
    }
    display.Close();
}

// A picture stretched over the screen around a clear middle (the vignette) is drawn as a
// frame around that middle: the pixels must come out as if it were drawn whole. The same
// picture drawn from half of a texture holding it twice side by side (a part of a picture is
// always drawn whole) is the reference.
TEST_F(UiRealDraw, APictureWithAClearMiddleLooksTheSameAsWhenDrawnWhole) {
    // 16 x 16, clear inside an off-centre circle, rising to opaque white and blue outside it.
    constexpr int n = 16;
    std::vector<std::uint8_t> one(n * n * 4), twice(2 * n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n - 0.42f, dy = (y + 0.5f) / n - 0.36f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((r - 0.3f) / 0.25f, 0.0f, 1.0f);
            const std::uint8_t p[4] = {static_cast<std::uint8_t>(255 * (x % 2)), 255, 255,
                                       static_cast<std::uint8_t>(a * 255.0f)};
            for (int k = 0; k < 4; ++k) {
                one[static_cast<std::size_t>((y * n + x) * 4 + k)] = p[k];
                twice[static_cast<std::size_t>((y * 2 * n + x) * 4 + k)] = p[k];
                twice[static_cast<std::size_t>((y * 2 * n + x + n) * 4 + k)] = p[k];
            }
        }
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    Image* panel = ui::CreateImage(canvas->gameObject(), "Panel", Color::red());
    ui::Place(*panel->rectTransform(), {0, 0}, {0, 0}, {0, 0}, {640, 480}, {0, 0});
    RawImage* whole = ui::CreateRawImage(canvas->gameObject(), "Whole");
    ui::Place(*whole->rectTransform(), {0, 0}, {0, 0}, {0, 0}, {320, 480}, {0, 0});
    whole->texture = Texture::FromPixels(n, n, one);
    whole->color = Color(1, 1, 1, 0.8f);
    RawImage* half = ui::CreateRawImage(canvas->gameObject(), "Half");
    ui::Place(*half->rectTransform(), {0, 0}, {0, 0}, {320, 0}, {320, 480}, {0, 0});
    half->texture = Texture::FromPixels(2 * n, n, twice);
    half->uvRect = {0, 0, 0.5f, 1};
    half->color = whole->color;

    world.RunFrames(2);
    Frame f;
    ASSERT_TRUE(display.ReadPixels(f.rgba, f.w, f.h));
    int differ = 0, clear = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            const Color a = f.At(x, y), b = f.At(x + 320, y);
            differ += std::abs(a.r - b.r) > 2.5f / 255 || std::abs(a.g - b.g) > 2.5f / 255 ||
                      std::abs(a.b - b.b) > 2.5f / 255;
            clear += a.r > 0.99f && a.g < 0.01f && a.b < 0.01f;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(clear, 10000);  // the middle shows the panel
    display.Close();
}

// A picture drawn smaller than its texels still blends them through its mip levels: a
// one-texel checkerboard shown at a third of its size comes out an even grey, not as the
// black or white texels a single lookup would land on. Drawn larger it keeps its squares.
TEST_F(UiRealDraw, PicturesDrawnSmallAreFilteredAndPicturesDrawnLargeStaySharp) {
    constexpr int n = 48;
    std::vector<std::uint8_t> checker;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            checker.insert(checker.end(), {v, v, v, 255});
        }
    auto picture = Texture::FromPixels(n, n, checker);
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    RawImage* small = ui::CreateRawImage(canvas->gameObject(), "Small");
    ui::Place(*small->rectTransform(), {0, 0}, {0, 0}, {100, 100}, {n / 3, n / 3}, {0, 0});
    small->texture = picture;
    RawImage* large = ui::CreateRawImage(canvas->gameObject(), "Large");
    ui::Place(*large->rectTransform(), {0, 0}, {0, 0}, {200, 50}, {n * 8, n * 8}, {0, 0});
    large->texture = picture;

    world.RunFrames(2);
    Frame f;
    ASSERT_TRUE(display.ReadPixels(f.rgba, f.w, f.h));
    int notGrey = 0;
    for (int y = 102; y < 100 + n / 3 - 2; ++y)
        for (int x = 102; x < 100 + n / 3 - 2; ++x) notGrey += std::abs(f.At(x, y).r - 0.5f) > 0.15f;
    EXPECT_EQ(notGrey, 0);
    int dark = 0, bright = 0;
    for (int y = 60; y < 50 + n * 8 - 10; ++y)
        for (int x = 210; x < 200 + n * 8 - 10; ++x) {
            dark += f.At(x, y).r < 0.25f;
            bright += f.At(x, y).r > 0.75f;
        }
    EXPECT_GT(dark, 1000);
    EXPECT_GT(bright, 1000);
    display.Close();
}

// The CJK face joins the atlas only once a text needs it: a CJK text that appears after
// frames of Latin text alone still draws its own glyphs, not the fallback box.
TEST_F(UiRealDraw, CjkTextAppearingAfterLatinOnlyFramesDrawsRealGlyphs) {
    if (!std::filesystem::exists(UiFonts::LatinFontPath) || !std::filesystem::exists(UiFonts::CjkFontPath))
        GTEST_SKIP() << "fonts-dejavu-core and fonts-noto-cjk are not installed";

    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    auto label = [&](const char* name, float y) {
        Text* t = ui::CreateText(canvas->gameObject(), name, "Play", 32);
        ui::Place(*t->rectTransform(), {0, 0}, {0, 0}, {100, y}, {400, 60}, {0, 0});
        t->color = Color::white();
        return t;
    };
    Text* cjk = label("Cjk", 300);
    Text* missing = label("Missing", 100);
    world.RunFrames(2);
    cjk->text = "开始游戏";
    missing->text = "\xEE\x80\x80\xEE\x80\x80\xEE\x80\x80\xEE\x80\x80";  // U+E000 four times: no font has it
    world.RunFrames(2);
    Frame f;
    ASSERT_TRUE(display.ReadPixels(f.rgba, f.w, f.h));
    // Fallback glyphs would make both labels the same picture.
    int lit = 0, differ = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 100; x < 500; ++x) {
            const bool a = f.At(x, 300 + y).r > 0.5f, b = f.At(x, 100 + y).r > 0.5f;
            lit += a;
            differ += a != b;
        }
    EXPECT_GT(lit, 200) << "the CJK label drew nothing";
    EXPECT_GT(differ, 200) << "the CJK label drew the fallback glyph";
    display.Close();
}

}  // namespace
