// The map pictures of the menu: stylised top views, 256x144, each with a blurred twin
// for the background behind the menu panels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/pictures/Pictures.h"

namespace pictures {

namespace {

// Paints three top views in pixel coordinates and emits each one twice, sharp and blurred. Every
// painter returns a finished canvas and works from the ground up: floor or noise first, then
// shadows and objects, so the order of the fills decides what lies on top. The yard and the
// building are laid out by hand in tables, while the maze is first carved on a grid and then
// turned into wall segments.
constexpr int kW = 256, kH = 144;

void Crate(Canvas& c, float x, float y, float half, float angle) {
    const Shape box = Rotated(Box(x, y, half, half, 1.5f), x, y, angle);
    // The shadow is moved after the box is rotated, so it falls to the lower right for every
    // crate; moving first would swing its direction with the angle.
    c.Fill(Translated(box, 3, 3), Hex(0x000000, 0.3f), 3);
    c.FillOutlined(box, Solid(Hex(0xB7833F)), Hex(0x5A3A18), 1.5f);
    const float h = half * 0.75f;
    // The planks are built upright and turned about the same centre by the same angle as the box,
    // which keeps them on its diagonals.
    c.Fill(Intersect(box, Rotated(Union(Capsule({x - h, y - h}, {x + h, y + h}, 1.2f),
                                        Capsule({x - h, y + h}, {x + h, y - h}, 1.2f)),
                                  x, y, angle)),
           Hex(0x6E4A22));
    c.Fill(Outline(Rotated(Box(x, y, half * 0.82f, half * 0.82f, 1), x, y, angle), 0.7f), Hex(0x6E4A22));
}

void Tree(Canvas& c, float x, float y, float r) {
    c.Fill(Circle(x + 4, y + 4, r), Hex(0x000000, 0.3f), 4);
    c.Fill(Circle(x, y, r), Radial({x - r * 0.3f, y - r * 0.3f}, r * 1.3f, Hex(0x4E9A3A), Hex(0x1F5A1E)));
    c.Fill(Circle(x - r * 0.3f, y - r * 0.35f, r * 0.35f), Hex(0x7CC45A, 0.5f), 3);
}

Canvas Yard() {
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The noise serves as the blend weight between two greens; 8 base cells over 256
            // pixels make patches about 32 pixels wide.
            const float n = TileFbm(float(x), float(y), 256, 8, 4, 31);
            c.Set(x, y, Lerp(Hex(0x4C8A30), Hex(0x78B04A), n));
        }
    const Rgba dirt = Hex(0xC9A66B);
    // Both paths start and end outside the canvas, so their rounded ends don't show.
    c.Fill(Stroke(Bezier({-10, 104}, {90, 58}, {266, 86}), 8), dirt, 3);
    c.Fill(Stroke(Bezier({122, -10}, {146, 70}, {108, 154}), 7), dirt, 3);
    c.Fill(Outline(Box(128, 72, 122, 66, 3), 2), Hex(0x7A5230));
    // Sixteen posts, 16 pixels apart, centred on the rails at y = 6 and 138.
    for (float x = 8; x <= 248; x += 16) {
        c.Fill(Box(x, 6, 2, 2), Hex(0x4A3018));
        c.Fill(Box(x, 138, 2, 2), Hex(0x4A3018));
    }
    // Shed in one corner.
    c.Fill(Box(220, 30, 22, 16), Hex(0x000000, 0.3f), 4);
    c.FillOutlined(Box(217, 27, 22, 16, 1), Linear({217, 11}, Hex(0x9AA3AE), {217, 43}, Hex(0x6C737D)),
                   Hex(0x2F343A), 1.5f);
    c.Fill(Capsule({196, 27}, {238, 27}, 1), Hex(0x2F343A));
    Rng rng(41);
    const Vec2 crates[] = {{40, 40},  {52, 48},  {34, 56}, {180, 110}, {196, 104},
                           {70, 116}, {162, 50}, {92, 30}, {214, 76},  {28, 96}};
    for (const Vec2& p : crates) Crate(c, p.x, p.y, rng.Range(6, 9), rng.Range(-0.4f, 0.4f));
    struct TreeAt {
        float x, y, r;
    };
    const TreeAt trees[] = {{20, 20, 11}, {236, 124, 12}, {88, 86, 9}, {150, 126, 10}, {238, 60, 9}};
    for (const auto& t : trees) Tree(c, t.x, t.y, t.r);
    return c;
}

Canvas Building() {
    Canvas c(kW, kH, Hex(0x2B2F36));
    c.Fill(Box(128, 72, 118, 62), Hex(0xD9D4C7));
    // Room floors.
    struct Room {
        float x0, y0, x1, y1;
        uint32_t colour;
    };
    // Opposite corners and a colour. The rooms leave y = 62 to 82 and the strip x = 116 to 140
    // free for the corridors.
    const Room rooms[] = {{10, 10, 64, 62, 0xC9D6E3},    {64, 10, 116, 62, 0xE3D2C0},
                          {140, 10, 246, 62, 0xD3E0CB},  {10, 82, 116, 134, 0xE6DCC2},
                          {140, 82, 246, 108, 0xD8CFE3}, {140, 108, 246, 134, 0xCFE0DF}};
    // Box wants a centre and half sizes, so the corners are converted: x 10 to 64 becomes centre
    // 37, half 27.
    for (const Room& r : rooms)
        c.Fill(Box((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, (r.x1 - r.x0) / 2, (r.y1 - r.y0) / 2),
               Hex(r.colour));
    c.Fill(Box(128, 72, 118, 10), Hex(0xB8B09E));
    c.Fill(Box(128, 108, 12, 26), Hex(0xB8B09E));
    // Stairs in the top-right room.
    for (int k = 0; k < 7; ++k) c.Fill(Box(226, 18 + 5.f * k, 12, 1.6f), Hex(0x8A8272));
    // Desks and shelves.
    for (const Vec2& d : {Vec2{30, 30}, Vec2{48, 44}, Vec2{90, 28}, Vec2{170, 40}, Vec2{40, 108},
                          Vec2{80, 118}, Vec2{190, 120}})
        c.FillOutlined(Box(d.x, d.y, 7, 4, 1), Solid(Hex(0x9A6B3C)), Hex(0x4A3420), 1);
    // The gaps between segments are the doors: at y = 62 one wall ends at x = 40 and the next
    // begins at 56. The bottom wall is open from 116 to 140, where the corridor leads out. Drawn
    // last, the walls cover the seams between floors.
    const std::pair<Vec2, Vec2> walls[] = {
        {{10, 10}, {246, 10}},    {{246, 10}, {246, 134}},  {{10, 134}, {116, 134}},
        {{140, 134}, {246, 134}}, {{10, 10}, {10, 134}},    {{10, 62}, {40, 62}},
        {{56, 62}, {116, 62}},    {{140, 62}, {180, 62}},   {{196, 62}, {246, 62}},
        {{10, 82}, {70, 82}},     {{86, 82}, {116, 82}},    {{140, 82}, {200, 82}},
        {{216, 82}, {246, 82}},   {{116, 10}, {116, 30}},   {{116, 46}, {116, 62}},
        {{116, 82}, {116, 100}},  {{116, 114}, {116, 134}}, {{140, 10}, {140, 36}},
        {{140, 50}, {140, 62}},   {{140, 82}, {140, 134}},  {{64, 10}, {64, 20}},
        {{64, 34}, {64, 62}},     {{140, 108}, {180, 108}}, {{196, 108}, {246, 108}}};
    for (const auto& [a, b] : walls) c.Fill(Capsule(a, b, 2), Hex(0x34343E));
    return c;
}

Canvas Maze() {
    // 16 by 9 cells of 16 pixels fill the 256x144 canvas exactly; changing one number means
    // changing the others.
    const int cols = 16, rows = 9, cell = 16;
    // Depth-first carving with a fixed seed: a perfect maze, the same every build.
    std::vector<int> openRight(cols * rows, 0), openDown(cols * rows, 0), seen(cols * rows, 0);
    Rng rng(53);
    std::vector<int> stack = {0};
    seen[0] = 1;
    // The stack holds the path from cell 0 to the current cell. Carving goes on from its top and
    // steps back at a dead end. A cell is marked seen when pushed, so it is pushed once; that ends
    // the loop and leaves a single route between any two cells.
    while (!stack.empty()) {
        const int cur = stack.back(), cx = cur % cols, cy = cur / cols;
        int options[4], n = 0;
        // The column checks stop a step from wrapping to another row: cell 16 starts the second
        // row, and cell 15 is the far end of the first.
        if (cx > 0 && !seen[cur - 1]) options[n++] = cur - 1;
        if (cx < cols - 1 && !seen[cur + 1]) options[n++] = cur + 1;
        if (cy > 0 && !seen[cur - cols]) options[n++] = cur - cols;
        if (cy < rows - 1 && !seen[cur + cols]) options[n++] = cur + cols;
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int next = options[rng.Int(n)];
        // Each passage is stored once, in the left or upper cell of the pair. Going from 17 to 16
        // therefore sets openRight[16], and from 17 to 1 sets openDown[1].
        if (next == cur + 1) openRight[cur] = 1;
        if (next == cur - 1) openRight[next] = 1;
        if (next == cur + cols) openDown[cur] = 1;
        if (next == cur - cols) openDown[next] = 1;
        seen[next] = 1;
        stack.push_back(next);
    }
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            c.Set(x, y, Lerp(Hex(0xCDB98A), Hex(0xE2D3A8), TileFbm(float(x), float(y), 256, 16, 3, 61)));
    // The border is added by hand because the loop below makes only walls between cells. The inset
    // of 1.5 keeps more of its thickness on the canvas.
    std::vector<std::pair<Vec2, Vec2>> walls = {{{1.5f, 1.5f}, {254.5f, 1.5f}},
                                                {{1.5f, 142.5f}, {254.5f, 142.5f}},
                                                {{1.5f, 1.5f}, {1.5f, 142.5f}},
                                                {{254.5f, 1.5f}, {254.5f, 142.5f}}};
    for (int i = 0; i < cols * rows; ++i) {
        const float x = float(i % cols * cell), y = float(i / cols * cell);
        if (i % cols < cols - 1 && !openRight[i]) walls.push_back({{x + cell, y}, {x + cell, y + cell}});
        if (i / cols < rows - 1 && !openDown[i]) walls.push_back({{x, y + cell}, {x + cell, y + cell}});
    }
    // All shadows, then all hedges, then all highlights. Finishing one wall at a time would drop
    // shadows onto hedges already drawn where walls meet.
    for (const auto& [a, b] : walls)
        c.Fill(Capsule(a + Vec2{2, 2}, b + Vec2{2, 2}, 2.5f), Hex(0x000000, 0.3f), 3);
    for (const auto& [a, b] : walls) c.Fill(Capsule(a, b, 2.6f), Hex(0x2F6B2A));
    for (const auto& [a, b] : walls)
        c.Fill(Capsule(a - Vec2{0.7f, 0.7f}, b - Vec2{0.7f, 0.7f}, 1.f), Hex(0x5FA34A, 0.8f));
    // Start and goal lie at the centres of the first and last cell: 15 * 16 + 8 = 248 and 8 * 16 +
    // 8 = 136. The carving reaches every cell, so a route between them exists.
    c.FillOutlined(Circle(8, 8, 4), Solid(Hex(0x3FCB5A)), Hex(0x10401A), 1.2f);
    c.FillOutlined(Circle(248, 136, 4), Solid(Hex(0xE04040)), Hex(0x501010), 1.2f);
    return c;
}

void EmitWithBlur(const Emit& emit, const std::string& name, const Canvas& plain) {
    emit("maps/" + name, plain);
    // Blurs a copy, as BoxBlur changes the canvas in place. Repeating a box blur three times comes
    // close to a smooth Gaussian one.
    Canvas blurred = plain;
    blurred.BoxBlur(4, 3);
    emit("maps/" + name + "_blur", blurred);
}

}  // namespace

// The names become output paths, such as maps/Yard and maps/Yard_blur.
void MakeMaps(const Emit& emit) {
    EmitWithBlur(emit, "Yard", Yard());
    EmitWithBlur(emit, "Building", Building());
    EmitWithBlur(emit, "Maze", Maze());
}

}  // namespace pictures
