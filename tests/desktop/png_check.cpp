// png_check FILE [MIN_COLOURS]: exits 0 when the PNG opens and shows a real picture: at
// least MIN_COLOURS distinct colours (default 64) and no single colour over 90% of it.
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_check FILE [MIN_COLOURS]\n");
        return 2;
    }
    int minColours = argc > 2 ? std::atoi(argv[2]) : 64;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 4);
    if (!pixels) {
        std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
        return 1;
    }
    std::unordered_map<unsigned, int> counts;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + i * 4;
        ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
    }
    stbi_image_free(pixels);
    int most = 0;
    for (auto& [colour, count] : counts) most = count > most ? count : most;
    std::printf("png_check: %dx%d, %zu colours, largest colour covers %.1f%%\n", w, h, counts.size(),
                100.0 * most / (w * h));
    if (static_cast<int>(counts.size()) < minColours || most > w * h * 9 / 10) return 1;
    return 0;
}
