#include "engine/ui/UiFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>
#include <imgui_freetype.h>

#include <cstring>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine {

struct UiFonts::Face {
    std::string path;
    std::vector<unsigned char> bytes;  // the file, kept for every rebuild of the atlas
    int faceIndex = 0;
    FT_Face face = nullptr;
    bool cjk = false;
};

namespace {
// One read of the whole file: the CJK collection is about 20 MB.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}
}  // namespace

UiFonts::UiFonts(Log* logTo, std::string latinPath, std::string cjkPath)
    : cjkFile(std::move(cjkPath)), log(logTo) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        if (log) log->Error("UI fonts: FreeType did not start");
        cjkTried = true;
        return;
    }
    library = lib;
    Open(latinPath, false);
    // Printable ASCII is always there, so typed text and numbers never wait for a rebuild.
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    chars.insert(0x2026);  // ellipsis
    chars.insert(0xFFFD);
    // Without a Latin face every character comes from the CJK one.
    if (!hasLatin()) cjkInUse = true;
}

void UiFonts::Open(const std::string& path, bool cjk) const {
    FT_Library lib = static_cast<FT_Library>(library);
    auto f = std::make_unique<Face>();
    f->path = path;
    f->cjk = cjk;
    if (!ReadFile(path, f->bytes)) {
        if (log) log->Info("UI fonts: " + path + " not found; texts needing it will miss letters");
        return;
    }
    // A collection holds one face per region; the simplified Chinese one is preferred for
    // Han characters, the first one serves when it is absent.
    FT_Face probe = nullptr;
    if (FT_New_Memory_Face(lib, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), -1, &probe) != 0) {
        if (log) log->Warning("UI fonts: " + path + " is not a font FreeType can read");
        return;
    }
    long count = probe->num_faces;
    FT_Done_Face(probe);
    for (long i = 0; cjk && i < count; ++i) {
        FT_Face candidate = nullptr;
        if (FT_New_Memory_Face(lib, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), i, &candidate) !=
            0)
            continue;
        bool sc = candidate->family_name && std::strcmp(candidate->family_name, "Noto Sans CJK SC") == 0;
        FT_Done_Face(candidate);
        if (sc) {
            f->faceIndex = static_cast<int>(i);
            break;
        }
    }
    if (FT_New_Memory_Face(lib, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), f->faceIndex,
                           &f->face) != 0) {
        if (log) log->Warning("UI fonts: " + path + " is not a font FreeType can read");
        return;
    }
    faces.push_back(std::move(f));
}

void UiFonts::OpenCjk() const {
    if (cjkTried) return;
    cjkTried = true;
    Open(cjkFile, true);
}

UiFonts::~UiFonts() {
    for (auto& f : faces)
        if (f->face) FT_Done_Face(f->face);
    faces.clear();
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
}

int UiFonts::faceCount() const {
    OpenCjk();
    return static_cast<int>(faces.size());
}

bool UiFonts::hasLatin() const {
    for (auto& f : faces)
        if (!f->cjk) return true;
    return false;
}

bool UiFonts::hasCjk() const {
    OpenCjk();
    for (auto& f : faces)
        if (f->cjk) return true;
    return false;
}

bool UiFonts::LatinHas(char32_t c) const {
    for (auto& f : faces)
        if (!f->cjk && FT_Get_Char_Index(f->face, c) != 0) return true;
    return false;
}

bool UiFonts::HasGlyph(char32_t c) const {
    if (LatinHas(c)) return true;
    OpenCjk();
    for (auto& f : faces)
        if (f->cjk && FT_Get_Char_Index(f->face, c) != 0) return true;
    return false;
}

bool UiFonts::Require(std::string_view text) {
    bool added = false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = utf8::Next(text, i);
        if (c < 0x20 || c > 0xFFFF) continue;  // the atlas holds the basic plane only
        if (!chars.insert(c).second) continue;
        added = true;
        if (!cjkInUse && !LatinHas(c)) {
            OpenCjk();
            cjkInUse = true;
        }
    }
    return added;
}

bool UiFonts::Build(ImFontAtlas& atlas) {
    if (cjkInUse) OpenCjk();
    atlas.Clear();
    built.clear();
    ranges.clear();
    for (char32_t c : chars) {
        if (!ranges.empty() && static_cast<char32_t>(ranges.back()) + 1 == c) {
            ranges.back() = static_cast<unsigned short>(c);
        } else {
            ranges.push_back(static_cast<unsigned short>(c));
            ranges.push_back(static_cast<unsigned short>(c));
        }
    }
    ranges.push_back(0);
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    for (float size : BakeSizes) {
        ImFont* font = nullptr;
        bool first = true;
        for (auto& f : faces) {
            if (f->cjk && !cjkInUse) continue;
            ImFontConfig cfg;
            cfg.FontData = f->bytes.data();
            cfg.FontDataSize = static_cast<int>(f->bytes.size());
            // Marked as the atlas's own so that AddFont takes the bytes as they are instead of
            // copying them (20 MB for the CJK face, at every size and every rebuild); marked
            // back as ours below, so the atlas never frees what this object keeps.
            cfg.FontDataOwnedByAtlas = true;
            cfg.FontNo = f->faceIndex;
            cfg.SizePixels = size;
            cfg.GlyphRanges = ranges.data();
            // Characters the first face already has keep its glyphs.
            cfg.MergeMode = !first;
            std::snprintf(cfg.Name, sizeof cfg.Name, "%s %.0fpx", f->cjk ? "cjk" : "latin", size);
            ImFont* added = atlas.AddFont(&cfg);
            atlas.ConfigData.back().FontDataOwnedByAtlas = false;
            if (first) font = added;
            first = false;
        }
        if (!font) {
            ImFontConfig cfg;
            cfg.SizePixels = size;
            font = atlas.AddFontDefault(&cfg);
        }
        built.push_back(font);
    }
    if (!atlas.Build()) {
        built.clear();
        return false;
    }
    return true;
}

ImFont* UiFonts::FontFor(float pixelSize) const {
    for (std::size_t i = 0; i < built.size(); ++i)
        if (BakeSizes[i] >= pixelSize) return built[i];
    return built.empty() ? nullptr : built.back();
}

float UiFonts::BakedSize(const ImFont* font) const {
    return font ? font->FontSize : 0.0f;
}

}  // namespace engine
