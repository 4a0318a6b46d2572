#pragma once
// The UI's fonts: DejaVu Sans for Latin, Greek and Cyrillic, with Noto Sans CJK merged in
// for Chinese, Japanese and Korean, both from Debian packages at fixed paths. Only the
// characters the texts use are baked into the atlas (full CJK ranges would not fit), so the
// set grows as texts appear and the atlas is rebuilt when it does. The CJK file (about 20 MB)
// is read only once a character the Latin face lacks is asked for, and merged into the atlas
// only from then on, so a game in a Latin-script language never pays for it. A missing font
// file is logged once and the rest carry on; with no file at all Dear ImGui's built-in font
// (ASCII only) is used.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct ImFontAtlas;
struct ImFont;

namespace engine {

class Log;

class UiFonts {
public:
    static constexpr const char* LatinFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* CjkFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    // Pixel sizes baked into the atlas; a text uses the nearest size at or above its own.
    static constexpr float BakeSizes[] = {16.0f, 32.0f, 64.0f};

    // Loads the files (an Info line in `log` for each one missing).
    explicit UiFonts(Log* log = nullptr, std::string latinPath = LatinFontPath,
                     std::string cjkPath = CjkFontPath);
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    // Counting the faces, asking for the CJK face or for a glyph the Latin face lacks reads
    // the CJK file if it has not been read yet.
    int faceCount() const;
    bool hasLatin() const;
    bool hasCjk() const;
    // Some face has a glyph for the character (FreeType's character map).
    bool HasGlyph(char32_t c) const;

    // Adds the characters of `utf8` to the set to bake; true when any was new.
    bool Require(std::string_view utf8);
    const std::set<char32_t>& required() const { return chars; }

    // Clears `atlas` and fills it, with the FreeType builder, with one merged font per bake
    // size holding every required character; false when it could not be built.
    bool Build(ImFontAtlas& atlas);
    // After Build: the font baked nearest at or above `pixelSize`.
    ImFont* FontFor(float pixelSize) const;
    float BakedSize(const ImFont* font) const;

private:
    struct Face;
    // Lookup order: Latin, then CJK. Opening the CJK face late changes no visible state.
    mutable std::vector<std::unique_ptr<Face>> faces;
    mutable bool cjkTried = false;
    bool cjkInUse = false;  // a required character needs a face other than the Latin one
    std::string cjkFile;
    Log* log = nullptr;
    std::set<char32_t> chars;
    std::vector<ImFont*> built;          // one per bake size
    std::vector<unsigned short> ranges;  // kept alive while the atlas builds
    void* library = nullptr;             // FT_Library

    void Open(const std::string& path, bool cjk) const;
    void OpenCjk() const;
    bool LatinHas(char32_t c) const;
};

}  // namespace engine
