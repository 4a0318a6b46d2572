// Every language the game is translated into renders with real glyphs.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

struct Sample {
    const char* language;
    const char* text;
};

// Shared by the coverage test and the atlas test, so a language added here is checked by both. All
// characters lie below U+10000 and so fit a 16-bit ImWchar.
const Sample kSamples[] = {
    {"English", "Play Settings Quit 0123456789"},
    {"Indonesian", "Pengaturan Mulai permainan"},
    {"Spanish", "Configuración ¿Jugar? Año niño"},
    {"Ukrainian", "Грати Налаштування ї є ґ і"},
    {"Chinese", "开始游戏 设置 退出"},
    {"Japanese", "ゲームを始める 設定"},
    {"Korean", "게임 시작 설정"},
};

// Looks for both default font files. Tests that need real glyphs skip themselves without them.
bool FontsInstalled() {
    return std::filesystem::exists(UiFonts::LatinFontPath) && std::filesystem::exists(UiFonts::CjkFontPath);
}

TEST(UiFonts, EveryLanguageHasAGlyphForEveryCharacter) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core and fonts-noto-cjk are not installed";
    UiFonts fonts;
    ASSERT_TRUE(fonts.hasLatin());
    ASSERT_TRUE(fonts.hasCjk());
    // HasGlyph is asked before any atlas is built: it answers for the font faces, not for what has
    // been baked.
    for (const Sample& s : kSamples)
        for (char32_t c : utf8::Decode(s.text))
            EXPECT_TRUE(fonts.HasGlyph(c)) << s.language << " U+" << std::hex << static_cast<unsigned>(c);
    EXPECT_FALSE(fonts.HasGlyph(0xE000));  // a private-use character nobody draws
}

TEST(UiFonts, TheAtlasBakesTheTextsCharactersWithFreeType) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core and fonts-noto-cjk are not installed";
    UiFonts fonts;
    for (const Sample& s : kSamples) fonts.Require(s.text);
    // Require reports whether the text added a character. The English sample already holds all of
    // "Play", while the character on the next line is in no sample.
    EXPECT_FALSE(fonts.Require("Play"));  // nothing new
    EXPECT_TRUE(fonts.Require("新"));

    ImFontAtlas atlas;
    ASSERT_TRUE(fonts.Build(atlas));
    for (float size : UiFonts::BakeSizes) {
        // Each bake size has its own font, so every character is looked up once per size. The
        // lookup without fallback gives null for a missing glyph, where the ordinary one would
        // hide the gap.
        ImFont* font = fonts.FontFor(size);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FontSize, size);
        for (const Sample& s : kSamples)
            for (char32_t c : utf8::Decode(s.text)) {
                if (c == ' ') continue;
                EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                    << s.language << " U+" << std::hex << static_cast<unsigned>(c) << " at " << size;
            }
    }
    // A request for 20 gets the font baked at 32, and one for 500 gets the 64 bake.
    EXPECT_EQ(fonts.FontFor(20), fonts.FontFor(32));   // the nearest bake at or above
    EXPECT_EQ(fonts.FontFor(500), fonts.FontFor(64));  // the largest beyond
    // Only the characters in use are baked, so the atlas stays small.
    int w = 0, h = 0;
    unsigned char* pixels = nullptr;
    // One byte per pixel, so the limit below is 4 MiB. The atlas keeps ownership of the pixels.
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    EXPECT_LE(w * h, 2048 * 2048);
}

TEST(UiFonts, ACjkCharacterAskedForAfterALatinOnlyBuildIsBakedAtTheNextBuild) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core and fonts-noto-cjk are not installed";
    UiFonts fonts;
    fonts.Require("Play Грати Año");
    ImFontAtlas atlas;
    ASSERT_TRUE(fonts.Build(atlas));
    EXPECT_NE(fonts.FontFor(16)->FindGlyphNoFallback(0x0413), nullptr);  // Г
    EXPECT_EQ(fonts.FontFor(16)->FindGlyphNoFallback(0x6E38), nullptr);  // 游, not asked for yet
    EXPECT_TRUE(fonts.Require("游戏 게임"));
    // The same atlas is built again and must hold old and new characters together, so the loop
    // mixes both texts. It asks FontFor again instead of keeping font pointers from the first
    // build.
    ASSERT_TRUE(fonts.Build(atlas));
    for (float size : UiFonts::BakeSizes)
        for (char32_t c : utf8::Decode("游戏게임Play Г")) {
            if (c == ' ') continue;
            EXPECT_NE(fonts.FontFor(size)->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                << "U+" << std::hex << static_cast<unsigned>(c) << " at " << size;
        }
}

TEST(UiFonts, MissingFilesAreLoggedAndLeaveTheRestWorking) {
    Log log;
    log.SetEchoToStderr(false);
    // The log is declared first so that it outlives the fonts that write to it.
    UiFonts fonts(&log, "/nonexistent/latin.ttf", "/nonexistent/cjk.ttc");
    EXPECT_EQ(fonts.faceCount(), 0);
    EXPECT_TRUE(log.Contains("/nonexistent/latin.ttf not found"));
    EXPECT_FALSE(fonts.HasGlyph('A'));
    ImFontAtlas atlas;
    EXPECT_TRUE(fonts.Build(atlas));  // the built-in font stands in
    EXPECT_NE(fonts.FontFor(16)->FindGlyphNoFallback('A'), nullptr);
}

TEST(Utf8, DecodesAndRejectsMalformedBytes) {
    // One character of each UTF-8 length, from one byte to four.
    EXPECT_EQ(utf8::Decode("aЖ개😀"), (std::vector<char32_t>{'a', 0x416, 0xAC1C, 0x1F600}));
    EXPECT_EQ(utf8::Decode("\xC3"), (std::vector<char32_t>{0xFFFD}));              // cut short
    // Each of the two bytes is replaced on its own, so the result has two replacement characters.
    EXPECT_EQ(utf8::Decode("\xC0\xAF"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));  // overlong
    // Counts characters, not bytes: these five letters take ten bytes.
    EXPECT_EQ(utf8::Length("Грати"), 5u);
    std::string s;
    utf8::Append(s, 0x416);
    utf8::Append(s, 0x1F600);
    EXPECT_EQ(s, "Ж😀");
}

}  // namespace
