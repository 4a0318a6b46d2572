/*
 * Pins down the conventions of the math, colour and mesh code with worked examples. Angles are in
 * degrees, y is up, positive yaw turns forward to right, and front faces wind clockwise. Rotations
 * are mostly compared by what they do to a vector or by the angle between them, because different
 * components or Euler angles can stand for the same rotation. The mesh tests use the same vectors
 * to check that winding, stored normals and recalculated normals agree.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to x, y and z separately. The default suits values of
// about unit size; Euler angles in the hundreds need a wider one, because a float has fewer
// decimals left there.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation (q and -q are the same).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float degrees = 0.01f) {
    // The check is on the angle between the two, so components that differ only in sign still
    // pass. A NaN angle fails, since no comparison with NaN is true.
    EXPECT_LT(Quaternion::Angle(a, b), degrees)
        << "(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") vs (" << b.x << "," << b.y << "," << b.z
        << "," << b.w << ")";
}

}  // namespace

TEST(Quaternion, EulerConventions) {
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // positive yaw turns clockwise from above
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // positive pitch looks down
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // Order z, then x, then y: x takes up to forward, then y takes forward to right.
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
        // z takes up to left, then y takes left to forward.
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Quaternion, EulerAnglesInvertEuler) {
    struct Case {
        Vector3 in, out;
    };
    // Results are brought into [0, 360): -30 comes back as 330, -170 as 190 and -5 as 355. With
    // the pitch strictly between -90 and 90 a rotation has just one such set of angles, so the
    // angles themselves can be compared.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{30, 45, 60}, {30, 45, 60}}, {{-30, 200, 10}, {330, 200, 10}},
        {{10, -170, -5}, {10, 190, 355}}, {{80, 10, 20}, {80, 10, 20}}, {{0, 359.5f, 0}, {0, 359.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        ExpectNear(e, c.out, 2e-3f);
    }
    // At the poles y and z turn about one axis: the angles differ, the rotation does not.
    for (Vector3 pole : {Vector3{90, 30, 20}, Vector3{-90, 200, 45}, Vector3{90, 0, 0},
                         Vector3{89.9f, 10, 20}, Vector3{-89.99f, 45, 30}, Vector3{89.999f, 0, 90}}) {
        Quaternion q = Quaternion::Euler(pole);
        Vector3 e = q.eulerAngles();
        // The upper bound is exclusive, and float rounding can break it: adding 360 to a tiny
        // negative angle such as -0.000001 gives exactly 360.0f.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(e), q, 0.05f);
    }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0));
    for (Vector3 d : {Vector3{1, 2, 3}, Vector3{-4, 0.5f, -1}, Vector3{0, -1, 0.001f}, Vector3{0, 1, 0},
                      Vector3{0, -5, 0}}) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized(), 1e-4f);
        Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-4f);
        // Near the vertical, world up is almost parallel to the view direction and no longer
        // settles the roll. Only the first two directions, with y at about 0.53 and 0.12, reach
        // these checks; the other three are held to the forward and right-angle checks alone.
        if (std::fabs(d.normalized().y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f);  // no roll: up stays on the upper side
            EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-4f);
        }
    }
    // A custom up rolls the frame.
    ExpectNear(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(),
               Vector3::right());
    // A zero vector has no direction to look along. The result must be exactly identity, not NaN
    // from dividing by a zero length.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotation) {
    // Opposite vectors are the hard cases: their cross product is zero, so it gives no axis, and a
    // half turn about some perpendicular axis is needed. The last pair is parallel with different
    // lengths and needs no turn at all.
    const std::pair<Vector3, Vector3> cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 0, 1}}, {{0, 0, 1}, {0, 0, -1}},
        {{1, 0, 0}, {-2, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}, {{0, 3, 0}, {0, 1, 0}},
    };
    for (auto [from, to] : cases) {
        SCOPED_TRACE(testing::Message() << from.x << "," << from.y << "," << from.z << " -> " << to.x << ","
                                        << to.y << "," << to.z);
        // Both sides are normalized because a rotation keeps length, so {1, 0, 0} can reach only
        // the direction of {-2, 0, 0}. The twist about the target is left open.
        ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
    }
}

TEST(Quaternion, InterpolationAndRotateTowards) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);  // t clamped
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    // Halfway, Lerp and Slerp agree by symmetry. At a fraction such as 0.25 a normalized lerp
    // would be slightly off the angle that Slerp gives.
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    // The short way round even when the second quaternion has the other sign.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0));
    // Only 90 degrees separate a and b, so a step of 200 has to stop at b and not overshoot.
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 200.0f), b);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
}

TEST(Color, ParseHtml) {
    struct Good {
        const char* text;
        Color expected;
    };
    // Six digits mean full alpha; with eight, the last pair is the alpha, so 80 is 128 / 255,
    // about 0.502. Upper and lower case may be mixed.
    const Good good[] = {
        {"#FF0000", Color::red()},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"#000000", Color::black()},
        {"#FFFFFF00", {1, 1, 1, 0}},
        {"#1a2B3c", {0x1a / 255.0f, 0x2b / 255.0f, 0x3c / 255.0f, 1}},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.text);
        auto c = Color::ParseHtml(g.text);
        ASSERT_TRUE(c.has_value());
        EXPECT_FLOAT_EQ(c->r, g.expected.r);
        EXPECT_FLOAT_EQ(c->g, g.expected.g);
        EXPECT_FLOAT_EQ(c->b, g.expected.b);
        EXPECT_FLOAT_EQ(c->a, g.expected.a);
    }
    // Besides wrong lengths and a missing or doubled hash, the list holds text that a lenient
    // number parser might let through, such as a minus sign or a space at either end. The last
    // entry uses full-width letters, which look like F but take several bytes in UTF-8.
    for (const char* bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#FF0000000", "#GG0000", "#FF0000 ",
                            " #FF0000", "#ff00zz80", "#-F0000", "##FF0000", "#ＦＦ0000"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Color::ParseHtml(bad).has_value());
    }
}

TEST(Color, ToHtmlRGB) {
    // Channels are rounded, not cut off: 0.5 * 255 is 127.5 and becomes 128, hex 80. Rounding also
    // lets a parsed colour come back as the same text, as the last check shows.
    EXPECT_EQ(Color(1, 0.5f, 0).ToHtmlRGB(), "FF8000");
    EXPECT_EQ(Color(2, -1, 0.2f, 0.3f).ToHtmlRGB(), "FF0033");  // clamped, alpha left out
    // A NaN channel has to come out as 00; converting NaN straight to an integer is undefined
    // behaviour.
    EXPECT_EQ(Color(NAN, 0, 1).ToHtmlRGB(), "0000FF");
    Color c = *Color::ParseHtml("#3C7A0F");
    EXPECT_EQ(c.ToHtmlRGB(), "3C7A0F");
}

TEST(Mesh, BoxAndQuadFacesPointOutward) {
    auto box = MeshData::Box({2, 4, 6});
    ExpectNear(box->boundsMin(), {-1, -2, -3});
    ExpectNear(box->boundsMax(), {1, 2, 3});
    // Six faces with four corners each give 24 vertices, and two triangles per face give 6 * 2 * 3
    // = 36 indices. Corners are not shared between faces, so a vertex can carry the flat normal of
    // its own face.
    ASSERT_EQ(box->positions.size(), 24u);
    ASSERT_EQ(box->indices.size(), 36u);
    ASSERT_EQ(box->uvs.size(), 24u);
    for (std::size_t i = 0; i < box->indices.size(); i += 3) {
        Vector3 a = box->positions[box->indices[i]], b = box->positions[box->indices[i + 1]],
                c = box->positions[box->indices[i + 2]];
        // Clockwise seen from the front: the winding's normal leaves the box.
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        ExpectNear(n, box->normals[box->indices[i]]);
        // The box is centred on the origin, so the centre of a triangle, (a + b + c) / 3, points
        // outward, and a normal facing out has a positive dot product with it.
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.0f), 0.0f);
    }
    std::vector<Vector3> given = box->normals;
    // No vertex belongs to two faces, so there is nothing to average across an edge and the
    // recalculated normals must equal the stored ones.
    box->RecalculateNormals();
    for (std::size_t i = 0; i < given.size(); ++i) ExpectNear(box->normals[i], given[i]);

    auto quad = MeshData::Quad(2, 1);
    ExpectNear(quad->boundsMin(), {-1, -0.5f, 0});
    ExpectNear(quad->boundsMax(), {1, 0.5f, 0});
    quad->RecalculateNormals();
    for (Vector3 n : quad->normals) ExpectNear(n, Vector3::back());

    // An empty mesh has no first vertex to start the bounds from, so they must fall back to zero,
    // and recalculating must leave the normals empty.
    MeshData empty;
    EXPECT_EQ(empty.boundsMin(), Vector3::zero());
    empty.RecalculateNormals();
    EXPECT_TRUE(empty.normals.empty());
}

TEST(Mesh, RecalculateNormalsAveragesSharedVertices) {
    // Two faces of a roof sharing their ridge: the ridge normal points straight up.
    MeshData roof;
    // The left slope faces (-1, 1, 0) and the right slope (1, 1, 0). Vertex 1 is used once by
    // each, so its sum is (0, 2, 0), which normalizes to up. Vertex 0 is only on the left slope
    // and keeps that slope's normal.
    roof.positions = {{-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {-1, 0, 1}};
    roof.indices = {0, 5, 2, 0, 2, 1, 1, 2,
                    3, 2, 4, 3, 0, 9, 1};  // the last triangle is out of range: skipped
    roof.RecalculateNormals();
    ExpectNear(roof.normals[1], Vector3::up());
    ExpectNear(roof.normals[0], Vector3{-1, 1, 0}.normalized());
}
