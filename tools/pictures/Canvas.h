// A small vector painter for the picture generator: shapes are signed distance
// functions (negative inside, in pixels), filled with anti-aliased or feathered edges
// onto an RGBA canvas that is written as PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

constexpr float kPi = 3.14159265358979f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

Rgba Hex(uint32_t rgb, float alpha = 1.f);
Rgba Lerp(const Rgba& a, const Rgba& b, float t);
Rgba WithAlpha(Rgba c, float alpha);
Rgba Scale(Rgba c, float factor);  // darker (< 1) or lighter (> 1) colour, alpha kept

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

struct Shape {
    std::function<float(float, float)> sdf;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds outside which sdf > 0
};

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape Box(float cx, float cy, float halfW, float halfH, float radius = 0.f);
Shape Capsule(Vec2 a, Vec2 b, float radius);
Shape Stroke(const std::vector<Vec2>& points, float halfWidth);  // open polyline
Shape Polygon(const std::vector<Vec2>& points);                  // filled, any winding
Shape HalfPlaneBelow(Vec2 a, Vec2 b);  // the side of line a->b where y grows (screen "below")

Shape Union(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Grow(const Shape& s, float amount);        // offset outwards (negative: inwards)
Shape Outline(const Shape& s, float halfWidth);  // a band along the edge
Shape Rotated(const Shape& s, float cx, float cy, float radians);
Shape Translated(const Shape& s, float dx, float dy);

// Curves as point lists, for Stroke and Polygon.
std::vector<Vec2> Bezier(Vec2 p0, Vec2 p1, Vec2 p2, int segments = 24);
std::vector<Vec2> Arc(float cx, float cy, float rx, float ry, float from, float to, int segments = 32);
std::vector<Vec2> Join(std::vector<Vec2> a, const std::vector<Vec2>& b);  // a then b
std::vector<Vec2> Reversed(std::vector<Vec2> a);

using Paint = std::function<Rgba(float x, float y)>;
Paint Solid(Rgba c);
Paint Linear(Vec2 from, Rgba c0, Vec2 to, Rgba c1);
Paint Radial(Vec2 centre, float radius, Rgba inner, Rgba outer);

class Canvas {
public:
    Canvas(int width, int height, Rgba background = {});
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Paints `paint` over the shape; `feather` is the edge softness in pixels (1: crisp).
    void Fill(const Shape& shape, const Paint& paint, float feather = 1.f);
    void Fill(const Shape& shape, Rgba colour, float feather = 1.f) { Fill(shape, Solid(colour), feather); }
    // Shape with a dark outline of `outline` pixels around it.
    void FillOutlined(const Shape& shape, const Paint& paint, Rgba outlineColour, float outline);

    void Blend(int x, int y, Rgba c, float coverage);
    void Set(int x, int y, Rgba c);
    Rgba Get(int x, int y) const;  // straight alpha

    void BoxBlur(int radius, int passes);
    bool SavePng(const std::string& path) const;

private:
    int width_, height_;
    std::vector<Rgba> pixels_;  // premultiplied
};

// Deterministic random numbers and tileable noise.
class Rng {
public:
    explicit Rng(uint64_t seed);
    float Uniform();                  // [0, 1)
    float Range(float lo, float hi);  // [lo, hi)
    int Int(int n);                   // [0, n)

private:
    uint64_t state_;
};

float Hash01(int x, int y, uint32_t seed);
// Smooth value noise that repeats every `period` lattice cells in x and y; x, y in cells.
float TileNoise(float x, float y, int period, uint32_t seed);
// Sum of octaves over a canvas `size` pixels wide that tiles at that size.
float TileFbm(float px, float py, int size, int baseCells, int octaves, uint32_t seed);

}  // namespace pictures
