// The nextbot faces: flat, bold, expressive, on a transparent background. Each face is
// drawn from an animation phase t in [0, 1); animated ones are sampled into frames that
// loop by wrapping around (the last frame leads back into the first).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/pictures/Pictures.h"

namespace pictures {

namespace {

// Paints nine cartoon faces on square canvases with hard-coded pixel coordinates and hands each
// finished picture to a callback. Each draw function works from back to front, so a later fill
// covers an earlier one and the order of calls is part of the drawing. A table ties the functions
// to an output name, the phase of the still picture and a frame count; the entry point turns that
// table into jobs that threads pick up. The draw functions share nothing but constants and build
// any random generator locally, which is what lets them run at the same time.
constexpr int kSize = 256;
const Rgba kInk = Hex(0x1C1420);
const Rgba kWhite = Hex(0xFFFFFF);

// One full sine cycle over t in 0..1: 0 at t = 0, 1 at 0.25, -1 at 0.75. Value and slope at t = 1
// equal those at t = 0, so motion built on it has no jump where the loop restarts.
float Wave(float t) {
    return std::sin(2.f * kPi * t);
}

// The region above the line a->b (a left of b).
Shape Above(Vec2 a, Vec2 b) {
    // Swapping the end points flips the side that is kept, which is why callers must pass the left
    // point first.
    return HalfPlaneBelow(b, a);
}

// An eye: white, pupil looking along (lookX, lookY) in -1..1, lid closed by `lid` 0..1.
void Eye(Canvas& c, float cx, float cy, float r, float lookX, float lookY, float lid, Rgba skin,
         float pupil = 0.45f) {
    const Shape white = Circle(cx, cy, r);
    c.FillOutlined(white, Solid(kWhite), kInk, 3);
    // At full look the pupil centre moves 0.4 r along each axis. A diagonal look moves it about
    // 0.57 r, and with the default pupil of 0.45 r it would reach 1.02 r, past the rim, so the
    // pupil is clipped to the white.
    const float px = cx + lookX * r * 0.4f, py = cy + lookY * r * 0.4f;
    c.Fill(Intersect(white, Circle(px, py, r * pupil)), kInk);
    c.Fill(Circle(px - r * pupil * 0.35f, py - r * pupil * 0.35f, r * pupil * 0.3f), kWhite);
    if (lid > 0.f) {
        // Height of the lid's lower edge: lid 0.5 puts it at the eye's centre, lid 1 at the bottom
        // rim, and the cap keeps larger values there too.
        const float y = cy - r + 2.f * r * std::min(lid, 1.f);
        // The white is grown by 3.5 so that the skin also hides the 3 pixel outline above the lid
        // edge; without it a dark ring would remain around the closed part.
        c.Fill(Intersect(Grow(white, 3.5f), Above({cx - r - 5, y}, {cx + r + 5, y})), skin);
        // Half the chord of the eye circle at height y, plus 2 pixels to overlap the outline. For
        // r = 22 and lid 0.55, y is 2.2 below the centre and the result is about 23.9. The max
        // guards the root against a slightly negative value from rounding when y touches the rim.
        const float half = std::sqrt(std::max(0.f, r * r - (y - cy) * (y - cy))) + 2.f;
        c.Fill(Capsule({cx - half, y}, {cx + half, y}, 2.5f), kInk);
    }
}

// The triangle's base corners sit at (0.94 r, 0.35 r) from the centre, which is almost exactly
// distance r, so the two parts meet on the circle without a step. The tip is 2.2 r above the
// centre.
Shape Teardrop(float cx, float cy, float r) {
    return Union(
        Circle(cx, cy, r),
        Polygon({{cx - r * 0.94f, cy - r * 0.35f}, {cx + r * 0.94f, cy - r * 0.35f}, {cx, cy - r * 2.2f}}));
}

void Tear(Canvas& c, float cx, float cy, float r) {
    c.FillOutlined(Teardrop(cx, cy, r), Solid(Hex(0x9FE0FF)), Hex(0x2A5A8A), 2);
    c.Fill(Circle(cx - r * 0.35f, cy - r * 0.2f, r * 0.25f), WithAlpha(kWhite, 0.8f));
}

// 0: a goofy know-it-all with huge glasses, buck teeth and a cowlick.
void Doodlewig(Canvas& c, float t) {
    // Turns the phase back into a frame number; adding 0.5 absorbs rounding in t, and the modulo
    // sends phases close to 1 to frame 0. The 8 must match this face's frame count in kNextbots,
    // or the blink lands on other frames.
    const int frame = int(t * 8.f + 0.5f) % 8;
    const float cy = 138.f + 3.f * Wave(t);
    const Rgba skin = Hex(0xF6E27A);
    for (float x : {30.f, 226.f}) c.FillOutlined(Circle(x, cy + 4, 18), Solid(Hex(0xEBCB60)), kInk, 4);
    // Painted after the ears, so that the head covers their inner halves.
    c.FillOutlined(Circle(128, cy, 98), Radial({100, cy - 40}, 150, Hex(0xFFF3A8), Hex(0xE8C95A)), kInk, 5);
    c.Fill(Stroke(Bezier({128, cy - 96}, {116, cy - 126}, {146, cy - 120}), 5), kInk);
    c.Fill(Stroke(Bezier({116, cy - 95}, {98, cy - 118}, {110, cy - 124}), 4), kInk);
    for (Vec2 f : {Vec2{58, 22}, Vec2{70, 30}, Vec2{52, 34}, Vec2{198, 22}, Vec2{186, 30}, Vec2{204, 34}})
        c.Fill(Circle(f.x, cy + f.y, 3), Hex(0xC08040, 0.8f));

    // A blink over two frames: half shut on 5, shut on 6, open again on 7. The still picture uses
    // phase 0 and so has open eyes.
    const float lid = frame == 5 ? 0.55f : frame == 6 ? 1.f : 0.f;
    const float look = 0.8f * Wave(t);
    for (float x : {88.f, 168.f}) {
        const float ey = cy - 20;
        Eye(c, x, ey, 22, look, 0.15f, lid, skin, 0.5f);
        // The tinted lens goes over the finished eye with low alpha, so the eye shows through; the
        // rim and glint follow so that they stay untinted.
        c.Fill(Circle(x, ey, 34), Hex(0xBFE6FF, 0.22f));
        c.Fill(Outline(Circle(x, ey, 34), 3.5f), kInk);
        c.Fill(Capsule({x - 20, ey - 6}, {x - 8, ey - 20}, 3), WithAlpha(kWhite, 0.75f));
    }
    c.Fill(Capsule({122, cy - 26}, {134, cy - 26}, 4), kInk);
    c.Fill(Capsule({54, cy - 26}, {34, cy - 30}, 4), kInk);
    c.Fill(Capsule({202, cy - 26}, {222, cy - 30}, 4), kInk);
    c.FillOutlined(Ellipse(128, cy + 12, 9, 7), Solid(Hex(0xE0B050)), kInk, 2);

    // Rises and falls four times per loop. Sampled at eighths it alternates between 0 and 10, so
    // the teeth chatter on every second frame.
    const float chatter = 10.f * std::abs(std::sin(4.f * kPi * t));
    const auto upper = Bezier({78, cy + 40}, {128, cy + 56}, {178, cy + 40});
    // The upper lip runs left to right and the lower one back again, which closes the outline
    // without crossing. A quadratic curve's middle moves half as far as its control point: the
    // lower lip's middle is at cy + 72 with chatter 0 and cy + 67 with chatter 10.
    const Shape mouth =
        Polygon(Join(upper, Bezier({178, cy + 40}, {128, cy + 104 - chatter}, {78, cy + 40})));
    c.FillOutlined(mouth, Solid(Hex(0x5A1024)), kInk, 3);
    // The tongue rises by half the chatter, the same distance as the middle of the lower lip, so
    // it keeps its place in the mouth.
    c.Fill(Intersect(mouth, Ellipse(128, cy + 84 - chatter * 0.5f, 30, 14)), Hex(0xF06080));
    for (float x : {119.f, 137.f}) c.FillOutlined(Box(x, cy + 58, 8.5f, 12, 3), Solid(kWhite), kInk, 2);
    c.Fill(Stroke(upper, 2.5f), kInk);
}

// 1: droopy, tired and sad; heavy lids, bags, a tear.
void Mopeface(Canvas& c, float) {
    // The phase parameter is unnamed because nothing here moves; it remains in the signature so
    // that the function fits the draw pointer in Nextbot.
    const float cy = 134;
    const Rgba skin = Hex(0x8096B8);
    for (const auto& strand : {Bezier({112, 30}, {100, 6}, {84, 20}), Bezier({128, 26}, {130, 4}, {146, 12}),
                               Bezier({142, 30}, {160, 14}, {170, 30})})
        c.Fill(Stroke(strand, 3), kInk);
    // Covers the roots of the hair strands, which start at or just inside the top of the head.
    c.FillOutlined(Ellipse(128, cy, 94, 108), Radial({100, 80}, 210, Hex(0xB3C4DC), Hex(0x6A80A2)),
                   Hex(0x1F2A44), 5);
    for (float x : {92.f, 164.f}) {
        const Shape white = Ellipse(x, cy - 16, 26, 22);
        c.FillOutlined(white, Solid(kWhite), kInk, 3);
        // The pupil centre is 10 pixels below that of the white, which gives the downcast look and
        // keeps it visible under the heavy lid: the lid hides everything above cy - 13.
        c.Fill(Intersect(white, Circle(x + 2, cy - 6, 10)), kInk);
        c.Fill(Circle(x - 1, cy - 9, 3), kWhite);
        c.Fill(Intersect(Grow(white, 3.5f), Above({x - 40, cy - 13}, {x + 40, cy - 13})), skin);
        c.Fill(Capsule({x - 26, cy - 13}, {x + 26, cy - 13}, 3), kInk);
        // Since y grows downwards, angles between 0 and pi trace the lower half of the ellipse, so
        // these arcs sag as bags under the eye.
        c.Fill(Stroke(Arc(x, cy + 4, 22, 10, 0.15f * kPi, 0.85f * kPi), 2.5f), Hex(0x3E3F6A, 0.8f));
        c.Fill(Stroke(Arc(x, cy + 12, 16, 7, 0.2f * kPi, 0.8f * kPi), 2), Hex(0x3E3F6A, 0.6f));
    }
    // The inner ends are higher than the outer ones, which reads as sad; Grumbleweed slopes its
    // brows the other way to look angry.
    c.Fill(Capsule({62, cy - 48}, {110, cy - 62}, 5), kInk);
    c.Fill(Capsule({146, cy - 62}, {194, cy - 48}, 5), kInk);
    c.Fill(Stroke(Bezier({128, cy - 2}, {118, cy + 30}, {136, cy + 36}), 3), kInk);
    c.Fill(Stroke(Bezier({78, cy + 84}, {128, cy + 44}, {178, cy + 84}), 5), kInk);
    c.Fill(Stroke(Bezier({110, cy + 66}, {128, cy + 74}, {146, cy + 66}), 2), Hex(0x1F2A44, 0.6f));
    Tear(c, 64, cy + 34, 8);
}

// 2: a spiky weed-blob, furious, teeth clenched.
void Grumbleweed(Canvas& c, float) {
    const float cx = 128, cy = 134;
    // A fixed seed gives the same ragged outline on every call.
    Rng rng(202);
    std::vector<Vec2> spikes;
    const int n = 18;
    for (int i = 0; i < 2 * n; ++i) {
        // 36 points in 10 degree steps, starting at -90 degrees, which is straight up on screen.
        // Even points are tips at radius 102 to 114, odd ones valleys at 78 to 90, so the jitter
        // can't turn a valley into a tip.
        const float a = float(i) * kPi / float(n) - kPi / 2;
        const float r = (i % 2 == 0 ? 108.f : 84.f) + rng.Range(-6, 6);
        spikes.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    const Rgba skin = Hex(0x5AAE3A);
    c.FillOutlined(Polygon(spikes), Radial({110, 100}, 140, Hex(0x9BE86A), Hex(0x3E8F2A)), Hex(0x173F10), 5);
    for (float x : {90.f, 166.f}) {
        const Shape white = Circle(x, 122, 22);
        c.FillOutlined(white, Solid(kWhite), kInk, 3);
        // Both irises shift 4 pixels towards the nose. The highlight below uses 0 and -8 so that
        // it lies 4 pixels left of either iris, as if lit from one side.
        c.Fill(Circle(x + (x < cx ? 4.f : -4.f), 126, 12), Hex(0xE02020));
        c.Fill(Circle(x + (x < cx ? 4.f : -4.f), 126, 6), kInk);
        c.Fill(Circle(x + (x < cx ? 0.f : -8.f), 121, 3), kWhite);
    }
    // The cut slopes down towards the nose. Above needs its left point first, so the right eye
    // lists the inner end before the outer one. The brows painted next hide the cut edge.
    c.Fill(Intersect(Grow(Circle(90, 122, 22), 4), Above({60, 98}, {116, 118})), skin);
    c.Fill(Intersect(Grow(Circle(166, 122, 22), 4), Above({140, 118}, {196, 98})), skin);
    c.Fill(Capsule({58, 96}, {116, 118}, 7), kInk);
    c.Fill(Capsule({140, 118}, {198, 96}, 7), kInk);
    c.Fill(Stroke(Bezier({116, 140}, {128, 150}, {140, 140}), 3), Hex(0x173F10));

    const Shape mouth = Box(cx, 194, 56, 22, 10);
    c.FillOutlined(mouth, Solid(Hex(0x2A0A0A)), kInk, 3);
    // Interlocking zigzags: upper tips fall between the lower ones.
    const int teeth = 7;
    // The mouth spans x = 72 to 184, so each of the 7 teeth is 16 wide. Upper tips fall at x = 80,
    // 96 and so on, lower tips at 72, 88 and so on; at any such x the two zigzags are 5 pixels
    // apart, which leaves an even dark gap.
    const float w = 112.f / teeth;
    // These corners lie just outside the mouth box, so the clipping below shapes the outer edge of
    // the teeth, rounded corners included.
    std::vector<Vec2> upper = {{70, 168}, {186, 168}}, lower = {{186, 220}, {70, 220}};
    // Runs from right to left because the list so far ends at the right corner; the lower row ends
    // at the left and so runs the other way. Reversing either would make its polygon cross itself.
    for (int k = teeth; k >= 0; --k) {
        upper.push_back({72 + w * float(k), 184});
        if (k > 0) upper.push_back({72 + w * (float(k) - 0.5f), 199});
    }
    for (int k = 0; k <= teeth; ++k) {
        lower.push_back({72 + w * float(k), 189});
        if (k < teeth) lower.push_back({72 + w * (float(k) + 0.5f), 204});
    }
    c.Fill(Intersect(mouth, Polygon(upper)), Hex(0xF4F1DE));
    c.Fill(Intersect(mouth, Polygon(lower)), Hex(0xE4E0C8));
    // The clipped teeth paint over the inner edge of the mouth, so the line is drawn again on top.
    c.Fill(Outline(mouth, 2), kInk);
}

// 3: a cackling jester, mouth thrown open, eyes squeezed shut with laughter.
void Cacklejack(Canvas& c, float t) {
    // Drives the whole laugh. At eighths of a loop it alternates between 0 and 1: the head jumps 6
    // pixels up, the side tips of the hat drop 4 and the mouth opens wide.
    const float s = std::abs(std::sin(4.f * kPi * t));
    const float cy = 142.f - 6.f * s;
    const Rgba hatA = Hex(0x7B2CBF), hatB = Hex(0x2EC4B6), bell = Hex(0xFFD23F);
    const Vec2 tips[3] = {{26, 30 + 4 * s}, {128, 18}, {230, 30 + 4 * s}};
    // The hat's base corners are all less than 96 pixels from the head's centre, so the head,
    // drawn later, hides them and no gap opens when it moves.
    c.FillOutlined(Polygon({{70, cy - 70}, {112, cy - 88}, tips[0]}), Solid(hatA), kInk, 4);
    c.FillOutlined(Polygon({{186, cy - 70}, {144, cy - 88}, tips[2]}), Solid(hatA), kInk, 4);
    c.FillOutlined(Polygon({{96, cy - 86}, {160, cy - 86}, tips[1]}), Solid(hatB), kInk, 4);
    for (const Vec2& tip : tips) c.FillOutlined(Circle(tip.x, tip.y, 9), Solid(bell), kInk, 3);

    c.FillOutlined(Circle(128, cy, 96), Radial({104, cy - 40}, 160, Hex(0xFFB866), Hex(0xE8741C)), kInk, 5);
    for (float x : {60.f, 196.f}) c.Fill(Circle(x, cy + 16, 16), Hex(0xFF4A6A, 0.45f), 6);
    for (float x : {90.f, 166.f}) c.Fill(Stroke(Arc(x, cy - 20 + 2 * s, 20, 13, kPi, 2 * kPi), 5), kInk);
    Tear(c, 58, cy - 4 + 3 * s, 6);
    Tear(c, 198, cy - 4 + 3 * s, 6);

    // Depth of the mouth below its corners, 34 to 68. The lower control point is placed 2 h down
    // because the curve reaches only half of that; the tongue uses the same h to stay near the
    // lower lip.
    const float h = 34.f + 34.f * s;
    const auto upper = Bezier({54, cy + 14}, {128, cy + 30}, {202, cy + 14});
    const Shape mouth = Polygon(Join(upper, Bezier({202, cy + 14}, {128, cy + 14 + 2 * h}, {54, cy + 14})));
    c.FillOutlined(mouth, Solid(Hex(0x4A0A1A)), kInk, 4);
    c.Fill(Intersect(mouth, Box(128, cy + 20, 80, 9)), kWhite);
    c.Fill(Intersect(mouth, Ellipse(128, cy + 14 + h - 2, 36, 12 + 0.2f * h)), Hex(0xFF5C7A));
    c.Fill(Outline(mouth, 1.5f), kInk);
}

// 4: all jaw: a red wedge of a head, a maw of needle teeth, beady crossed eyes.
void Skitterjaw(Canvas& c, float) {
    for (float side : {-1.f, 1.f}) {
        c.Fill(Stroke(Bezier({128 + side * 36, 50}, {128 + side * 58, 20}, {128 + side * 82, 14}), 4), kInk);
        c.FillOutlined(Circle(128 + side * 82, 14, 7), Solid(Hex(0xF0433A)), kInk, 3);
    }
    // Growing the triangle by 14 moves its edges outwards and rounds its corners; the chin ends
    // near y = 238 instead of 224.
    const Shape head = Grow(Polygon({{40, 52}, {216, 52}, {128, 224}}), 14);
    c.FillOutlined(head, Linear({128, 40}, Hex(0xF4574A), {128, 236}, Hex(0x9E1B2A)), kInk, 5);
    c.FillOutlined(Circle(98, 84, 13), Solid(kWhite), kInk, 3);
    c.Fill(Circle(102, 88, 6), kInk);
    c.FillOutlined(Circle(158, 84, 13), Solid(kWhite), kInk, 3);
    c.Fill(Circle(154, 80, 6), kInk);
    c.Fill(Capsule({80, 66}, {110, 74}, 3.5f), kInk);
    c.Fill(Capsule({146, 74}, {176, 66}, 3.5f), kInk);

    // The corners before growing; the lower teeth reuse them as the edges they stand on.
    const Vec2 a{58, 112}, b{198, 112}, tip{128, 204};
    const Shape mouth = Grow(Polygon({a, b, tip}), 5);
    c.FillOutlined(mouth, Solid(Hex(0x2B0A10)), kInk, 3);
    const Rgba tooth = Hex(0xFFF6E0);
    const int top = 8;
    for (int k = 0; k < top; ++k) {
        // Eight teeth of 18 pixels each from x = 56 to 200. Their base at y = 106 is just above
        // the grown mouth, whose top is 107, so clipping leaves no gap at the lip.
        const float x0 = 56 + 144.f * float(k) / top, x1 = 56 + 144.f * float(k + 1) / top;
        c.Fill(Intersect(mouth, Polygon({{x0, 106}, {x1, 106}, {(x0 + x1) / 2, 134}})), tooth);
    }
    // Lower teeth stand on both slanted edges and point inwards.
    for (const auto& [from, to] : {std::pair{a, tip}, std::pair{tip, b}}) {
        const int n = 5;
        for (int k = 0; k < n; ++k) {
            const Vec2 p0 = from + (to - from) * (float(k) / n), p1 = from + (to - from) * (float(k + 1) / n);
            const Vec2 mid = (p0 + p1) * 0.5f;
            // Aiming at a point inside the mouth makes the teeth on both edges lean inwards,
            // whichever way the edge runs. Dividing by the length fixes the tip at 20 pixels from
            // the edge; the length can't be zero, as no edge passes through that point.
            const Vec2 inward = Vec2{128, 140} - mid;
            const float len = std::hypot(inward.x, inward.y);
            c.Fill(Intersect(mouth, Polygon({p0, p1, mid + inward * (20.f / len)})), Scale(tooth, 0.93f));
        }
    }
    c.Fill(Outline(mouth, 1.5f), kInk);
}

// 5: a flickering ghost wisp, hollow-eyed, mouth an endless "oh".
void Flickerwisp(Canvas& c, float t) {
    // Three whole cycles per loop, so the flicker closes; it varies from 0.64 to 1 and scales the
    // alpha of halo and body.
    const float flicker = 0.82f + 0.18f * std::cos(2.f * kPi * t * 3.f);
    // The skirt is as wide as the head circle, x = 48 to 208 at its centre height, so the union
    // has straight sides without a notch. The hem is then added from right to left to close the
    // polygon.
    std::vector<Vec2> skirt = {{48, 108}, {208, 108}};
    for (int i = 0; i <= 40; ++i) {
        const float x = 208 - 160.f * float(i) / 40;
        // Three waves across the hem, shifted by exactly one wave per loop, so the last frame
        // flows into the first.
        skirt.push_back({x, 198 + 14 * std::sin((x - 48) / 160 * 3 * 2 * kPi + 2 * kPi * t)});
    }
    const Shape body = Union(Circle(128, 108, 80), Polygon(skirt));
    c.Fill(body, Hex(0x7FF6FF, 0.35f * flicker), 18);
    c.Fill(body, Radial({128, 100}, 130, Hex(0xEFFFFF, 0.95f * flicker), Hex(0x58D6E8, 0.85f * flicker)));
    c.Fill(Outline(body, 2), Hex(0x1A6A7A, 0.8f));
    for (float x : {98.f, 158.f}) {
        c.Fill(Ellipse(x, 100, 18, 26), kInk);
        c.Fill(Circle(x + 3 * Wave(t), 92, 4), WithAlpha(kWhite, 0.9f));
    }
    c.Fill(Ellipse(128, 160, 13, 18 + 4 * Wave(t)), kInk);
    for (int k = 0; k < 5; ++k) {
        // The sparks are 72 degrees apart and make one full turn per loop. A fifth of a turn would
        // not close the loop, because their radii differ (4, 5, 6, 4, 5).
        const float a = 2 * kPi * (float(k) / 5 + t);
        c.Fill(Circle(128 + 104 * std::cos(a), 120 + 90 * std::sin(a) * 0.9f, 4 + k % 3), Hex(0xBFFBFF, 0.7f),
               3);
    }
}

// 6: a bouncing rubber ball with googly eyes and its tongue out.
void Bonkle(Canvas& c, float t) {
    // Height of one bounce: 0 on the ground at t = 0 and 1, and 1 at t = 0.5. The slope turns
    // abruptly at the ground, which gives the sharp rebound.
    const float h = std::sin(kPi * t);
    // The sixth power keeps the flattening close to the ground. At h = 0 squash is 0.18, so the
    // ball is about 99 by 69; at h = 1 it is -0.06, about 79 by 89.
    const float squash = 0.18f * std::pow(1.f - h, 6.f) - 0.06f * h;
    const float rx = 84 * (1 + squash), ry = 84 * (1 - squash);
    // Derived from ry so that the ball's bottom is at 240 - 40 h; it rests on the same ground line
    // however flat it is.
    const float cy = 240 - ry - 40 * h;
    c.Fill(Ellipse(128, 246, 70 * (1 - 0.4f * h), 7), Hex(0x000000, 0.22f * (1 - 0.5f * h)), 6);
    const Shape body = Ellipse(128, cy, rx, ry);
    c.FillOutlined(body, Radial({128 - rx * 0.35f, cy - ry * 0.45f}, rx * 1.7f, Hex(0xFFC2E0), Hex(0xEC4A94)),
                   kInk, 5);
    for (Vec2 s : {Vec2{-0.55f, 0.3f}, Vec2{0.6f, 0.25f}, Vec2{-0.1f, -0.75f}})
        c.Fill(Intersect(body, Circle(128 + s.x * rx, cy + s.y * ry, 10)), Hex(0xFFD6EA, 0.8f));
    // Looks up while rising, level at the top and down while falling.
    const float lookY = -0.6f * std::cos(kPi * t);
    // With lid 0 the skin colour is never used, so an empty one will do.
    Eye(c, 128 - 0.36f * rx, cy - 0.28f * ry, 26, 0.25f, lookY, 0, {}, 0.46f);
    Eye(c, 128 + 0.38f * rx, cy - 0.38f * ry, 19, -0.3f, lookY, 0, {}, 0.5f);
    const auto upper = Bezier({128 - 0.42f * rx, cy + 0.16f * ry}, {128, cy + 0.3f * ry},
                              {128 + 0.42f * rx, cy + 0.16f * ry});
    const Shape mouth =
        Polygon(Join(upper, Bezier({128 + 0.42f * rx, cy + 0.16f * ry}, {128, cy + 0.66f * ry},
                                   {128 - 0.42f * rx, cy + 0.16f * ry})));
    c.FillOutlined(mouth, Solid(Hex(0x5A0A2E)), kInk, 3);
    // Not clipped to the mouth: the tongue's centre is below the middle of the lower lip, so it
    // hangs out over the chin.
    const Shape tongue = Ellipse(128 + 0.12f * rx, cy + 0.5f * ry, 15, 19);
    c.FillOutlined(tongue, Solid(Hex(0xFF6F91)), kInk, 2.5f);
    c.Fill(Capsule({128 + 0.12f * rx, cy + 0.42f * ry}, {128 + 0.12f * rx, cy + 0.56f * ry}, 1.5f),
           Hex(0xB83A5E));
}

// 7: the great dark one: a ragged shadow with furnace eyes and a glowing crescent grin.
void Umbrosk(Canvas& c, float t) {
    const float p = 0.5f + 0.5f * std::cos(2.f * kPi * t);
    // Reseeded on each call, so every frame gets the same outline and only the glow pulses.
    Rng rng(707);
    std::vector<Vec2> edge;
    for (int i = 0; i < 48; ++i) {
        const float a = 2 * kPi * float(i) / 48;
        // Stays between 99 and 121, which with the outline of 4 still fits the 128 pixels from
        // centre to border.
        const float r = 110 + rng.Range(-6, 6) + 5 * std::sin(5 * a);
        edge.push_back({128 + r * std::cos(a), 128 + r * std::sin(a)});
    }
    c.FillOutlined(Polygon(edge), Radial({128, 110}, 140, Hex(0x3B2C55), Hex(0x120E1C)), Hex(0x050308), 4);
    for (float side : {-1.f, 1.f}) {
        // Mirrors x about the centre line for the right side: X(44) is 44 on the left and 212 on
        // the right. This reverses the point order there, which Polygon accepts.
        auto X = [&](float x) { return 128 + side * (128 - x); };
        const Shape eye = Polygon(Join(Bezier({X(44), 94}, {X(84), 62}, {X(120), 104}),
                                       Bezier({X(120), 104}, {X(80), 118}, {X(44), 94})));
        // Glow first, with a wide feather that breathes with p; the crisp eye then covers its
        // middle.
        c.Fill(eye, Hex(0xFFC83A, 0.35f + 0.35f * p), 12 + 10 * p);
        c.Fill(eye, Radial({X(84), 94}, 34, Hex(0xFFF6B0), Hex(0xFFA000)));
        c.Fill(Ellipse(X(86), 94, 3 + 2 * p, 13), Hex(0xB00000));
        c.Fill(Capsule({X(40), 76}, {X(112), 84}, 4), Hex(0x050308));
    }
    const auto top = Bezier({40, 150}, {128, 196}, {216, 150});
    // The lips' middles are at y = 173 and 195, so the crescent is 22 thick there and tapers to
    // its corners. The line drawn last passes through 184, halfway between them.
    const Shape grin = Polygon(Join(top, Bezier({216, 150}, {128, 240}, {40, 150})));
    c.Fill(grin, Hex(0xFFC83A, 0.3f + 0.3f * p), 10 + 8 * p);
    c.Fill(grin, Linear({128, 160}, Hex(0xFFF0A0), {128, 200}, Hex(0xFF9A00)));
    // The lines run well past the grin and are clipped to it. Each lower end leans outwards by 5%
    // of its distance from the centre, 3.8 pixels at x = 52.
    for (float x = 52; x <= 204; x += 9) {
        c.Fill(Intersect(grin, Capsule({x, 140}, {x + (x - 128) * 0.05f, 230}, 1.3f)), Hex(0x3A2400));
    }
    c.Fill(Intersect(grin, Stroke(Bezier({52, 162}, {128, 206}, {204, 162}), 1.5f)), Hex(0x3A2400, 0.8f));
}

// The null nextbot: asleep under a nightcap.
void Snoozer(Canvas& c, float) {
    const Rgba ink = Hex(0x3A3A4A);
    c.FillOutlined(Circle(128, 146, 94), Radial({104, 110}, 170, Hex(0xEDEDF3), Hex(0xB5B5C4)), ink, 5);
    c.FillOutlined(Polygon(Join(Bezier({40, 112}, {120, 30}, {236, 44}), {{204, 78}})), Solid(Hex(0x3D5AFE)),
                   ink, 4);
    // The band covers the seam between cap and head, and the bobble after it covers the cap's
    // point.
    c.FillOutlined(Capsule({44, 108}, {204, 78}, 11), Solid(Hex(0xF4F4FF)), ink, 3);
    c.FillOutlined(Circle(232, 46, 14), Solid(Hex(0xF4F4FF)), ink, 3);
    for (float x : {92.f, 164.f}) {
        c.Fill(Stroke(Arc(x, 142, 20, 12, 0.1f * kPi, 0.9f * kPi), 4), ink);
        for (float a : {0.35f, 0.5f, 0.65f}) {
            const float ang = a * kPi;
            // Uses the same radii as the lid arc, so each lash starts exactly on it.
            const Vec2 p{x + 20 * std::cos(ang), 142 + 12 * std::sin(ang)};
            c.Fill(Capsule(p, {p.x + 6 * std::cos(ang), p.y + 7 * std::sin(ang)}, 1.5f), ink);
        }
        c.Fill(Circle(x + (x < 128 ? -16.f : 16.f), 174, 14), Hex(0xFF8FA8, 0.35f), 6);
    }
    c.Fill(Ellipse(128, 196, 10, 8), Hex(0x5A3040));
    c.FillOutlined(Circle(146, 204, 8), Solid(Hex(0xBFEFFF, 0.7f)), Hex(0x6A9ABA, 0.8f), 1.5f);
    const Rgba zColour = Hex(0x5060A0);
    struct Z {
        float x, y, s;
    };
    // The letters shrink as they rise, and their stroke thins with them: half-width 5 at size 28,
    // 3.25 at size 14.
    for (const Z& z : {Z{14, 64, 28}, Z{42, 30, 20}, Z{66, 8, 14}})
        c.Fill(
            Stroke({{z.x, z.y}, {z.x + z.s, z.y}, {z.x, z.y + z.s}, {z.x + z.s, z.y + z.s}}, z.s / 8 + 1.5f),
            zColour);
}

struct Nextbot {
    const char* file;  // <id>_<name>, or "null"
    void (*draw)(Canvas&, float);
    // Picked per face to show its best moment: 0.125 is Cacklejack's widest laugh, 0.5 the top of
    // Bonkle's bounce.
    float stillPhase;  // phase of the still picture
    int frames;        // 0: still only
};

const Nextbot kNextbots[] = {
    {"0_Doodlewig", Doodlewig, 0.f, 8},
    {"1_Mopeface", Mopeface, 0.f, 0},
    {"2_Grumbleweed", Grumbleweed, 0.f, 0},
    {"3_Cacklejack", Cacklejack, 0.125f, 8},
    {"4_Skitterjaw", Skitterjaw, 0.f, 0},
    {"5_Flickerwisp", Flickerwisp, 0.f, 8},
    {"6_Bonkle", Bonkle, 0.5f, 8},
    {"7_Umbrosk", Umbrosk, 0.f, 8},
    {"null", Snoozer, 0.f, 0},
};

}  // namespace

// Writes stills as nextbots/0_Doodlewig and frames as nextbots/0_Doodlewig_frames/frame_00 and so
// on. Returns only after every job is done, since the workers refer to its locals and to emit.
void MakeNextbots(const Emit& emit) {
    // The faces are the slowest pictures to draw, so every still and frame is its own job,
    // shared out over the cores. `emit` is thread-safe.
    struct Job {
        const Nextbot* bot;
        int frame;  // -1: the still picture
    };
    // Filled completely before the threads start and only read afterwards, so it needs no lock.
    // The table gives 9 stills and 40 frames.
    std::vector<Job> jobs;
    for (const Nextbot& bot : kNextbots)
        for (int f = -1; f < bot.frames; ++f) jobs.push_back({&bot, f});
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker. Each worker stops at its
        // first index past the end.
        for (size_t i; (i = next++) < jobs.size();) {
            const Job& job = jobs[i];
            Canvas canvas(kSize, kSize);
            std::string path = std::string("nextbots/") + job.bot->file;
            if (job.frame < 0) {
                job.bot->draw(canvas, job.bot->stillPhase);
            } else {
                // Divides by the frame count, not by one less: 8 frames give 0 to 0.875. Phase 1
                // would repeat frame 0 and make the loop stutter.
                job.bot->draw(canvas, float(job.frame) / float(job.bot->frames));
                char name[32];
                std::snprintf(name, sizeof(name), "_frames/frame_%02d", job.frame);
                path += name;
            }
            emit(path, canvas);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; without the minimum of one, no
    // worker would run and nothing would be drawn.
    std::vector<std::thread> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& w : workers) w = std::thread(work);
    // Needed before the vector goes away: destroying a thread that is still joinable ends the
    // program.
    for (std::thread& w : workers) w.join();
}

}  // namespace pictures
