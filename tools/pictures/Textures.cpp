// Tileable surface textures (128x128) and the screen-noise frames (256x256). Every
// pattern here repeats exactly at the picture's size: lattice noise wraps, grids divide
// the size, and strokes that cross an edge are drawn again on the opposite side.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/pictures/Pictures.h"

namespace pictures {

namespace {

// Grid sizes below must divide this exactly, or cells are cut at the edge. Plates and brick rows
// alternate, so their count must also be even: 128 / 16 gives 8 of both.
constexpr int kTex = 128;

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

Rgba Grey(float v) {
    return {Clamp01(v), Clamp01(v), Clamp01(v), 1.f};
}

// One factor scales the three channels, so the hue holds until a channel clips at 1. The result is
// opaque whatever alpha the base had.
Rgba Tint(Rgba base, float v) {
    return {Clamp01(base.r * v), Clamp01(base.g * v), Clamp01(base.b * v), 1.f};
}

// Draws nine copies one tile apart, so a stroke reaching x = 130 on a 128 canvas also shows at x =
// 2. The width is the step on both axes, so the canvas must be square. Shapes must stay smaller
// than the tile, or copies overlap and a translucent colour is laid down twice.
void FillWrapped(Canvas& c, const Shape& s, Rgba colour, float feather = 1.f) {
    const float size = float(c.Width());
    for (float dy : {-size, 0.f, size})
        for (float dx : {-size, 0.f, size}) c.Fill(Translated(s, dx, dy), colour, feather);
}

Canvas Concrete() {
    Canvas c(kTex, kTex);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            float v = 0.56f + 0.22f * (TileFbm(float(x), float(y), kTex, 4, 5, 101) - 0.5f);
            // Specks are decided pixel by pixel with no link to their neighbours, so they leave no
            // seam at the edge. No hash value can both darken and lighten.
            const float speck = Hash01(x, y, 102);
            if (speck > 0.97f) v -= 0.12f;
            if (speck < 0.02f) v += 0.08f;
            c.Set(x, y, Tint(Hex(0xF2F2F6), v));
        }
    FillWrapped(c, Stroke({{20, 100}, {34, 92}, {40, 96}, {58, 80}, {64, 82}, {80, 66}}, 0.5f),
                Hex(0x303036, 0.5f));
    return c;
}

Canvas Grass() {
    Canvas c(kTex, kTex);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x)
            c.Set(x, y, Lerp(Hex(0x3C6E26), Hex(0x5E9A36), TileFbm(float(x), float(y), kTex, 4, 4, 201)));
    Rng rng(202);
    // One generator feeds the blades in turn, so an added or reordered draw changes the later
    // ones. The braces around the base fix that x is drawn before y.
    for (int i = 0; i < 700; ++i) {
        const Vec2 base{rng.Range(0, kTex), rng.Range(0, kTex)};
        // Rows count downward, so -kPi / 2 points up and a blade leans at most 0.5 radians, about
        // 29 degrees, to either side.
        const float angle = rng.Range(-0.5f, 0.5f) - kPi / 2, length = rng.Range(4, 9);
        const Vec2 tip = base + Vec2{std::cos(angle), std::sin(angle)} * length;
        const Rgba colour = Lerp(Hex(0x2E5A1C), Hex(0x8CC85A), rng.Uniform());
        FillWrapped(c, Capsule(base, tip, 0.6f), WithAlpha(colour, 0.85f));
    }
    return c;
}

Canvas Wood() {
    Canvas c(kTex, kTex);
    const int plank = 32;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            const int p = y / plank;
            const float shade = 0.85f + 0.3f * Hash01(p, 0, 301);
            // Grain: stripes along x, bent by noise; whole waves per plank height so planks tile.
            const float warp = TileFbm(float(x), float(y), kTex, 2, 3, 302);
            const float grain =
                0.5f + 0.5f * std::sin(2 * kPi * (float(y % plank) / plank * 3 + warp * 2.5f));
            float v = shade * (0.82f + 0.18f * grain) *
                      (0.9f + 0.2f * TileFbm(float(x), float(y), kTex, 16, 2, 303));
            const int seamX = int(Hash01(p, 1, 304) * kTex);
            // The distance to the plank's end joint is taken around the tile, so 127 columns away
            // counts as 1. Testing for less than 1 leaves a joint one pixel wide, while the last
            // and first rows of touching planks make a line two pixels high.
            const int dx = std::abs(x - seamX);
            if (y % plank == 0 || y % plank == plank - 1 || std::min(dx, kTex - dx) < 1) v *= 0.55f;
            c.Set(x, y, Tint(Hex(0xB07A45), v));
        }
    return c;
}

Canvas Metal() {
    Canvas c(kTex, kTex);
    const int cell = 16;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            // The first hash ignores x and gives streaks across the full width; the second holds
            // for 8 pixels and breaks them into dashes.
            const float brushed =
                0.6f + 0.06f * (Hash01(0, y, 401) - 0.5f) + 0.03f * (Hash01(x / 8, y, 402) - 0.5f);
            // Diamond plate: a raised bump per cell, alternating its slant.
            const int cx = x / cell, cy = y / cell;
            const float lx = float(x % cell) + 0.5f - cell / 2.f, ly = float(y % cell) + 0.5f - cell / 2.f;
            const float a = (cx + cy) % 2 ? kPi / 4 : -kPi / 4;
            // Turns the offset into the bump's own axes, u along it and w across. The bump is an
            // ellipse of half size 6 by 1.8 pixels; its dark rim ends at d = 1.25, or 7.5 pixels
            // along u, still inside the 16 pixel cell.
            const float u = lx * std::cos(a) + ly * std::sin(a), w = -lx * std::sin(a) + ly * std::cos(a);
            const float d = std::hypot(u / 6.f, w / 1.8f);
            float v = brushed;
            // The sum u + w equals 1.41 * ly for one slant and 1.41 * lx for the other, so the
            // first kind brightens toward the top and the second toward the left.
            if (d < 1.f)
                v += 0.18f * (-(u + w) / 8.f) + 0.08f;  // lit from the top left
            else if (d < 1.25f)
                v -= 0.1f;
            c.Set(x, y, Tint(Hex(0xC8CDD4), v));
        }
    return c;
}

Canvas Brick() {
    Canvas c(kTex, kTex);
    const int bw = 32, bh = 16, mortar = 2;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            const int row = y / bh;
            // Odd rows move by half a brick and wrap. In row 1, x = 120 gives 136 % 128 = 8 and x
            // = 0 gives 16, both column 0, so a brick cut by the edge has one shade on both sides.
            const int shifted = (x + (row % 2 ? bw / 2 : 0)) % kTex;
            const int col = shifted / bw;
            const int lx = shifted % bw, ly = y % bh;
            // Mortar is taken from the left and top sides only; the neighbouring bricks supply the
            // other two, leaving a 30 by 14 face.
            const bool isMortar = lx < mortar || ly < mortar;
            const float n = TileFbm(float(x), float(y), kTex, 8, 3, 501);
            if (isMortar) {
                c.Set(x, y, Tint(Hex(0xBDB6AA), 0.9f + 0.2f * n));
                continue;
            }
            const float shade = 0.8f + 0.35f * Hash01(col, row, 502);
            const float edge = (lx < mortar + 1 || ly < mortar + 1) ? 0.85f
                               : (lx == bw - 1 || ly == bh - 1)     ? 0.8f
                                                                    : 1.f;
            c.Set(x, y, Tint(Hex(0xA0452E), shade * edge * (0.85f + 0.3f * n)));
        }
    return c;
}

Canvas Tiles() {
    Canvas c(kTex, kTex);
    const int tile = 32, grout = 2;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            const int lx = x % tile, ly = y % tile;
            if (lx < grout || ly < grout) {
                c.Set(x, y, Grey(0.55f + 0.06f * Hash01(x, y, 601)));
                continue;
            }
            const float shade = 0.93f + 0.07f * Hash01(x / tile, y / tile, 602);
            float v = shade * (0.96f + 0.06f * TileFbm(float(x), float(y), kTex, 8, 2, 603));
            if (lx < grout + 2 || ly < grout + 2) v *= 1.04f;  // glaze catches the light at the top left
            // Columns and rows 30 and 31 darken. In corners where a light and a dark edge meet,
            // both factors apply: 1.04 * 0.92 = 0.957.
            if (lx > tile - 3 || ly > tile - 3) v *= 0.92f;
            c.Set(x, y, Tint(Hex(0xEDE7DA), v));
        }
    return c;
}

Canvas NoiseFrame(int frame) {
    const int size = 256;
    Canvas c(size, size);
    // A frame uses seed, seed + 1 and seed + 2. The step of 17 keeps frames apart: frame 0 takes
    // 900 to 902, frame 1 takes 917 to 919.
    const uint32_t seed = 900 + uint32_t(frame) * 17;
    for (int y = 0; y < size; ++y) {
        const float band = 0.12f * (Hash01(0, y / 2, seed + 1) - 0.5f);
        for (int x = 0; x < size; ++x) {
            const float blotch = TileFbm(float(x), float(y), size, 8, 3, seed + 2) - 0.5f;
            c.Set(x, y, Grey(0.5f + 0.85f * (Hash01(x, y, seed) - 0.5f) + band + 0.3f * blotch));
        }
    }
    return c;
}

// The map surfaces' picture: the texture's own pattern without its colour (every channel
// divided by its mean), a little under white on average, so that the map's colour times it
// keeps the map's look and brightness while the surface shows grain, joints and wear.
Canvas SurfaceDetail(const Canvas& c) {
    double sum[3] = {0, 0, 0};
    const int n = c.Width() * c.Height();
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = c.Get(x, y);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
        }
    const float level = 0.82f;
    // This is level over the channel's mean: a mean of 0.4 gives 2.05, so an average pixel lands
    // at 0.82 and one at 0.5 is clipped to 1 by Grey. The floor of 1e-3 prevents division by zero
    // when a channel is black throughout.
    const float k[3] = {float(level * n / std::max(sum[0], 1e-3)), float(level * n / std::max(sum[1], 1e-3)),
                        float(level * n / std::max(sum[2], 1e-3))};
    // One grey from the three scaled channels, so the map's colour is not shifted.
    Canvas out(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = c.Get(x, y);
            out.Set(x, y, Grey((p.r * k[0] + p.g * k[1] + p.b * k[2]) / 3.f));
        }
    return out;
}

}  // namespace

// The paths repeat those of MakeTextures, so the two sets need separate output folders.
void MakeSurfaces(const Emit& emit) {
    emit("textures/concrete", SurfaceDetail(Concrete()));
    emit("textures/grass", SurfaceDetail(Grass()));
    emit("textures/wood", SurfaceDetail(Wood()));
    emit("textures/metal", SurfaceDetail(Metal()));
    emit("textures/brick", SurfaceDetail(Brick()));
}

void MakeTextures(const Emit& emit) {
    emit("textures/concrete", Concrete());
    emit("textures/grass", Grass());
    emit("textures/wood", Wood());
    emit("textures/metal", Metal());
    emit("textures/brick", Brick());
    emit("textures/tiles", Tiles());
    for (int f = 0; f < 8; ++f) {
        char name[32];
        std::snprintf(name, sizeof(name), "noise/noise_%02d", f);
        emit(name, NoiseFrame(f));
    }
}

}  // namespace pictures
