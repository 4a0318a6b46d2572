#include "engine/ui/PictureHole.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/Texture.h"

namespace engine {

namespace {
// Bands of rows the hole is cut into: more follow a round hole closer, each costs two quads
// (64 leave out 20 % of the vignette instead of the 18 % that 16 do; a quad is far cheaper
// than the blended pixels it saves).
constexpr int kBands = 64;
// A hole smaller than this share of the picture is not worth the extra quads.
constexpr float kLeastShare = 0.05f;
}  // namespace

PictureHole PictureHole::Of(const Texture& picture) {
    PictureHole hole;
    const int w = picture.width(), h = picture.height();
    const std::vector<std::uint8_t>& px = picture.pixels();
    if (w < 3 || h < 3 || px.size() < static_cast<std::size_t>(w) * h * 4) return hole;
    // A texel is safe when it and its eight neighbours are clear: a bilinear sample anywhere
    // on it then mixes only clear texels. Edge texels never are (the picture repeats).
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(w) * h), safe(clear.size(), 0);
    for (std::size_t i = 0; i < clear.size(); ++i) clear[i] = px[i * 4 + 3] == 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = clear[static_cast<std::size_t>((y + dy) * w + x + dx)];
            safe[static_cast<std::size_t>(y * w + x)] = all;
        }
    const int bands = std::min(h, kBands);
    long area = 0;
    std::vector<std::uint8_t> column(static_cast<std::size_t>(w));
    for (int b = 0; b < bands; ++b) {
        const int row0 = h * b / bands, row1 = h * (b + 1) / bands;
        if (row1 <= row0) continue;
        for (int x = 0; x < w; ++x) {
            bool all = true;
            for (int y = row0; y < row1 && all; ++y) all = safe[static_cast<std::size_t>(y * w + x)];
            column[static_cast<std::size_t>(x)] = all;
        }
        // The longest run of safe columns.
        int best0 = 0, best1 = 0;
        for (int x = 0; x < w;) {
            if (!column[static_cast<std::size_t>(x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && column[static_cast<std::size_t>(end)]) ++end;
            if (end - x > best1 - best0) best0 = x, best1 = end;
            x = end;
        }
        if (best1 - best0 < 2) continue;
        hole.bands.push_back({row0, row1, best0, best1});
        area += static_cast<long>(best1 - best0) * (row1 - row0);
    }
    if (static_cast<float>(area) < kLeastShare * static_cast<float>(w) * static_cast<float>(h))
        hole.bands.clear();
    return hole;
}

}  // namespace engine
