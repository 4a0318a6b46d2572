/*
 * Draws antialiased pictures from signed distance functions, negative inside a shape and positive
 * outside. A Shape pairs such a function with a bounding box, and the combining functions wrap
 * existing shapes in new ones. Canvas::Fill samples the function at pixel centres within the box,
 * turns distance into coverage and blends the Paint's colour. Colours are passed around with
 * straight alpha but stored premultiplied, so reading and saving divide alpha out again. The
 * random and noise helpers depend only on their seeds and inputs, so pictures come out repeatable.
 */
#include "tools/pictures/Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Serves both as the start value for distance searches and as the extent of unbounded shapes, so
// coordinates have to stay well below it.
constexpr float kFar = 1e4f;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

// Clamping the projection makes points past an end measure to that end: from (13, 4) to the
// segment (0, 0)-(10, 0), h is cut from 1.3 to 1 and the distance is 5. A zero-length segment acts
// as the point a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return Length(pa - ba * h);
}

// Starts from an inverted box that the points then widen. With no points it stays inverted, and
// Fill's loops do not run.
Shape Bounded(std::function<float(float, float)> sdf, const std::vector<Vec2>& points, float pad) {
    Shape s{std::move(sdf), kFar, kFar, -kFar, -kFar};
    for (const Vec2& p : points) {
        s.x0 = std::min(s.x0, p.x - pad), s.y0 = std::min(s.y0, p.y - pad);
        s.x1 = std::max(s.x1, p.x + pad), s.y1 = std::max(s.y1, p.y + pad);
    }
    return s;
}

}  // namespace

Rgba Hex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f,
            alpha};
}

// t is not clamped here; the gradients clamp it before calling.
Rgba Lerp(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float alpha) {
    c.a = alpha;
    return c;
}

// Only the top is capped, so f above 1 brightens until a channel reaches 1. Alpha is kept.
Rgba Scale(Rgba c, float f) {
    return {std::min(1.f, c.r * f), std::min(1.f, c.g * f), std::min(1.f, c.b * f), c.a};
}

Shape Circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    // First-order distance: the implicit function divided by its gradient length.
    return {[=](float x, float y) {
                const float qx = (x - cx) / rx, qy = (y - cy) / ry;
                const float k = std::hypot(qx, qy);
                const float g = std::hypot(qx / rx, qy / ry);
                // At the centre both k and g are zero, so the quotient is replaced by the depth to
                // the nearest edge.
                if (g < 1e-6f) return -std::min(rx, ry);
                // Exact along the axes: with rx = 4 and ry = 2, a point 6 to the right has k = 1.5
                // and g = 0.375, giving 0.5 * 1.5 / 0.375 = 2.
                return (k - 1.f) * k / g;
            },
            cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape Box(float cx, float cy, float hw, float hh, float radius) {
    // A radius larger than a half size would turn the inner rectangle inside out.
    radius = std::min({radius, hw, hh});
    return {[=](float x, float y) {
                // Measures to a rectangle shrunk by radius, then takes radius off, which rounds
                // the corners. With hw = 10, hh = 5 and radius 2, a point 13 to the right has qx =
                // 5 and qy = -3, so the result is 5 - 2 = 3. The min term supplies the negative
                // depth inside.
                const float qx = std::abs(x - cx) - (hw - radius), qy = std::abs(y - cy) - (hh - radius);
                return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) -
                       radius;
            },
            cx - hw, cy - hh, cx + hw, cy + hh};
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
    return Bounded([=](float x, float y) { return SegmentDistance({x, y}, a, b) - radius; }, {a, b}, radius);
}

// The nearest segment decides, so joints and ends are round. Fewer than two points leave the
// distance at kFar and nothing is drawn.
Shape Stroke(const std::vector<Vec2>& points, float halfWidth) {
    return Bounded(
        [=](float x, float y) {
            float d = kFar;
            for (size_t i = 1; i < points.size(); ++i)
                d = std::min(d, SegmentDistance({x, y}, points[i - 1], points[i]));
            return d - halfWidth;
        },
        points, halfWidth);
}

Shape Polygon(const std::vector<Vec2>& v) {
    return Bounded(
        [=](float x, float y) {
            const Vec2 p{x, y};
            // Squared distances are compared and the root is taken once at the end, hence the
            // squared start value.
            float d = kFar * kFar;
            float sign = 1.f;
            // j trails i and starts at the last corner, so the outline closes without repeating
            // the first point.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                const Vec2 e = v[j] - v[i], w = p - v[i];
                const float len2 = Dot(e, e);
                const Vec2 b = w - e * (len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.f, 1.f) : 0.f);
                d = std::min(d, Dot(b, b));
                // Each edge crossed by the horizontal line through p, on one side of p, flips the
                // sign, so overlapping parts follow the even-odd rule. One end is tested with >=
                // and the other with <, so a corner exactly at p's height is not counted twice.
                const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
            }
            return sign * std::sqrt(d);
        },
        v, 0.f);
}

// The direction from a to b picks the side: (0, 0) to (1, 0) makes points with positive y inside,
// so (0, 3) gives -3. Swapping the ends selects the other half. The box is practically unlimited
// and relies on Fill clipping it to the canvas.
Shape HalfPlaneBelow(Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len = std::max(1e-6f, Length(d));
    const Vec2 n{-d.y / len, d.x / len};
    return {[=](float x, float y) { return -Dot(Vec2{x, y} - a, n); }, -kFar, -kFar, kFar, kFar};
}

Shape Union(const Shape& a, const Shape& b) {
    return {[=](float x, float y) { return std::min(a.sdf(x, y), b.sdf(x, y)); }, std::min(a.x0, b.x0),
            std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that lie well apart produce an inverted one, which Fill skips.
Shape Intersect(const Shape& a, const Shape& b) {
    return {[=](float x, float y) { return std::max(a.sdf(x, y), b.sdf(x, y)); }, std::max(a.x0, b.x0),
            std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Negating b's distance swaps its inside and outside. Cutting never extends a, so a's box still
// fits.
Shape Subtract(const Shape& a, const Shape& b) {
    return {[=](float x, float y) { return std::max(a.sdf(x, y), -b.sdf(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}

// A negative amount shrinks the shape; the box then keeps its size, which is merely larger than
// needed.
Shape Grow(const Shape& s, float amount) {
    const float pad = std::max(0.f, amount);
    return {[=](float x, float y) { return s.sdf(x, y) - amount; }, s.x0 - pad, s.y0 - pad, s.x1 + pad,
            s.y1 + pad};
}

// Gives a band centred on the edge, reaching halfWidth to either side, so its full width is twice
// that.
Shape Outline(const Shape& s, float halfWidth) {
    return {[=](float x, float y) { return std::abs(s.sdf(x, y)) - halfWidth; }, s.x0 - halfWidth,
            s.y0 - halfWidth, s.x1 + halfWidth, s.y1 + halfWidth};
}

Shape Rotated(const Shape& s, float cx, float cy, float radians) {
    const float c = std::cos(radians), sn = std::sin(radians);
    std::vector<Vec2> corners;
    // All four corners are turned because any of them can become the new extreme; Bounded then
    // fits an upright box around them.
    for (Vec2 p : {Vec2{s.x0, s.y0}, Vec2{s.x1, s.y0}, Vec2{s.x0, s.y1}, Vec2{s.x1, s.y1}}) {
        const float dx = p.x - cx, dy = p.y - cy;
        corners.push_back({cx + c * dx - sn * dy, cy + sn * dx + c * dy});
    }
    return Bounded(
        [=](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            // Looks up the point turned back by the same angle. After a quarter turn about the
            // origin, (2, 0) has moved to (0, 2), and sampling (0, 2) reads s at (2, 0).
            return s.sdf(cx + c * dx + sn * dy, cy - sn * dx + c * dy);
        },
        corners, 0.f);
}

Shape Translated(const Shape& s, float dx, float dy) {
    return {[=](float x, float y) { return s.sdf(x - dx, y - dy); }, s.x0 + dx, s.y0 + dy, s.x1 + dx,
            s.y1 + dy};
}

// Returns segments + 1 points including both ends; segments must be at least 1 because it divides.
// Points (0, 0), (5, 10), (10, 0) with two segments give (5, 5) in the middle.
std::vector<Vec2> Bezier(Vec2 p0, Vec2 p1, Vec2 p2, int segments) {
    std::vector<Vec2> out;
    for (int i = 0; i <= segments; ++i) {
        const float t = float(i) / float(segments), u = 1.f - t;
        out.push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
    }
    return out;
}

// Angles are in radians and may run downwards, which reverses the order of the points. As with
// Bezier, segments must be at least 1.
std::vector<Vec2> Arc(float cx, float cy, float rx, float ry, float from, float to, int segments) {
    std::vector<Vec2> out;
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * float(i) / float(segments);
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

// An end point shared by both lists stays in twice; the distance code allows for the zero-length
// edge this makes.
std::vector<Vec2> Join(std::vector<Vec2> a, const std::vector<Vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Vec2> Reversed(std::vector<Vec2> a) {
    std::reverse(a.begin(), a.end());
    return a;
}

Paint Solid(Rgba c) {
    return [=](float, float) { return c; };
}

// Projects the point onto the line between the ends, so colour varies only along it. From (0, 0)
// to (0, 100), y = 25 gives a quarter of the way at any x; beyond the ends the end colours
// continue.
Paint Linear(Vec2 from, Rgba c0, Vec2 to, Rgba c1) {
    const Vec2 d = to - from;
    const float len2 = std::max(1e-6f, Dot(d, d));
    return [=](float x, float y) {
        return Lerp(c0, c1, std::clamp(Dot(Vec2{x, y} - from, d) / len2, 0.f, 1.f));
    };
}

Paint Radial(Vec2 centre, float radius, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        return Lerp(inner, outer, std::clamp(std::hypot(x - centre.x, y - centre.y) / radius, 0.f, 1.f));
    };
}

Canvas::Canvas(int width, int height, Rgba background)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {
    // The background comes in with straight alpha and is premultiplied here, the form Blend and
    // BoxBlur work on.
    for (Rgba& p : pixels_)
        p = {background.r * background.a, background.g * background.a, background.b * background.a,
             background.a};
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float feather) {
    // Keeps the division below defined for a feather of zero, which then gives a practically hard
    // edge.
    feather = std::max(feather, 0.01f);
    // The box is widened so the soft rim is not cut off, then clipped to the canvas.
    const int x0 = std::max(0, int(std::floor(shape.x0 - feather)));
    const int y0 = std::max(0, int(std::floor(shape.y0 - feather)));
    const int x1 = std::min(width_ - 1, int(std::ceil(shape.x1 + feather)));
    const int y1 = std::min(height_ - 1, int(std::ceil(shape.y1 + feather)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Coverage falls from 1 to 0 over feather pixels centred on the edge. With feather 1,
            // distances of -0.5, 0 and 0.25 give 1, 0.5 and 0.25.
            const float coverage = std::clamp(0.5f - shape.sdf(px, py) / feather, 0.f, 1.f);
            if (coverage > 0.f) Blend(x, y, paint(px, py), coverage);
        }
    }
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, Rgba outlineColour, float outline) {
    // The grown shape goes first and the paint covers its middle, so a translucent paint lets the
    // outline colour show through.
    Fill(Grow(shape, outline), outlineColour);
    Fill(shape, paint);
}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Rgba& d = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    // Source-over blending: c is straight and gets multiplied by a, while d already is
    // premultiplied and is only scaled. Half-covering white over opaque black gives 0.5 with alpha
    // 1.
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

// Replaces the pixel, alpha included, instead of blending. Positions outside the canvas are
// ignored.
void Canvas::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Rgba Canvas::Get(int x, int y) const {
    // Unlike Set, positions outside read the nearest edge pixel.
    x = std::clamp(x, 0, width_ - 1), y = std::clamp(y, 0, height_ - 1);
    const Rgba& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    if (p.a <= 0) return {};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Averaging premultiplied values weights each colour by its alpha, so transparent pixels do not
// tint their neighbours. Edge pixels are repeated past the border.
void Canvas::BoxBlur(int radius, int passes) {
    std::vector<Rgba> tmp(pixels_.size());
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? width_ : height_, lines = horizontal ? height_ : width_;
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < n; ++i) {
                Rgba sum{};
                for (int k = -radius; k <= radius; ++k) {
                    const int j = std::clamp(i + k, 0, n - 1);
                    const Rgba& p =
                        horizontal ? pixels_[size_t(l) * width_ + j] : pixels_[size_t(j) * width_ + l];
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                }
                const float inv = 1.f / float(2 * radius + 1);
                Rgba& out = horizontal ? tmp[size_t(l) * width_ + i] : tmp[size_t(i) * width_ + l];
                out = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
            }
        }
        // Each pass writes every pixel of tmp, so after the swap the vertical pass reads the
        // horizontal result.
        pixels_.swap(tmp);
    };
    for (int p = 0; p < passes; ++p) {
        pass(true);
        pass(false);
    }
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<unsigned char> rgba(pixels_.size() * 4);
    bool opaque = true, grey = true;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        // PNG stores straight alpha, so the premultiplication is undone; fully transparent pixels
        // become black.
        const float inv = p.a > 0 ? 1.f / p.a : 0.f;
        const float c[4] = {p.r * inv, p.g * inv, p.b * inv, p.a};
        unsigned char* out = &rgba[i * 4];
        for (int k = 0; k < 4; ++k) out[k] = (unsigned char)std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f);
        // Both flags are judged on the rounded bytes that will be written. Grey matters only when
        // opaque: a translucent grey picture still gets four channels.
        opaque = opaque && out[3] == 255;
        grey = grey && out[0] == out[1] && out[1] == out[2];
    }
    // Fewer channels where nothing is lost: the noise frames are opaque grey, the maps opaque.
    const int channels = opaque ? (grey ? 1 : 3) : 4;
    std::vector<unsigned char> data(pixels_.size() * size_t(channels));
    for (size_t i = 0; i < pixels_.size(); ++i)
        for (int k = 0; k < channels; ++k) data[i * channels + k] = rgba[i * 4 + k];
    return stbi_write_png(path.c_str(), width_, height_, channels, data.data(), width_ * channels) != 0;
}

Rng::Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}

float Rng::Uniform() {
    // The state moves by a fixed odd step and the mixing works on a copy, so a seed always replays
    // the same sequence.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return float(z >> 40) / float(1ull << 24);
}

float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Uniform();
}
int Rng::Int(int n) {
    // Yields 0 to n - 1, and 0 when n is not positive: with n = 6, a draw of 0.99 gives 5.
    return n <= 0 ? 0 : std::min(n - 1, int(Uniform() * float(n)));
}

// Keeps no state, so a lattice point has the same value whichever cell asks for it. Negative
// coordinates wrap to unsigned before mixing.
float Hash01(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return float(h >> 8) / float(1u << 24);
}

float TileNoise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    // The % operator keeps the sign of v, so a second step is needed: v = -1 with period 4 gives
    // -1 + 4 = 3. Wrapping the corners is what makes the noise repeat.
    auto wrap = [&](int v) { return ((v % period) + period) % period; };
    const float tx = x - fx, ty = y - fy;
    // Smooth weights with zero slope at both ends, so no creases show along the cell borders.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = Hash01(wrap(ix), wrap(iy), seed), b = Hash01(wrap(ix + 1), wrap(iy), seed);
    const float c = Hash01(wrap(ix), wrap(iy + 1), seed), d = Hash01(wrap(ix + 1), wrap(iy + 1), seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float TileFbm(float px, float py, int size, int baseCells, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Cells double per octave and also serve as the period, so every octave repeats after size
        // pixels and the sum tiles too.
        const int cells = baseCells << o;
        sum += amp *
               TileNoise(px * float(cells) / float(size), py * float(cells) / float(size), cells, seed + o);
        total += amp;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the result between 0 and 1; three octaves weigh 1 + 0.5
    // + 0.25 = 1.75. At least one octave is required.
    return sum / total;
}

}  // namespace pictures
