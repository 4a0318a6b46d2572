// Interface pictures. Buttons and bars are white (or near white) so the game can tint
// them with its enabled and disabled colours; the vignette is white for the same reason,
// with a red copy for places that show it untinted.
#include <algorithm>
#include <cmath>

#include "tools/pictures/Pictures.h"

namespace pictures {

namespace {

const Rgba kWhite = Hex(0xFFFFFF);
const Rgba kShadow = Hex(0x000000, 0.35f);

// Icon glyphs are white with a soft drop shadow, on a translucent round button.
void ButtonBase(Canvas& c) {
    c.Fill(Circle(64, 64, 58), Hex(0x000000, 0.28f));
    c.Fill(Outline(Circle(64, 64, 58), 2.5f), WithAlpha(kWhite, 0.85f));
}

// The blurred shadow goes down first, shifted right and down, and the crisp glyph covers most of
// it. In the reverse order the shadow would darken the white face.
void Glyph(Canvas& c, const Shape& s) {
    c.Fill(Translated(s, 1.5f, 2.5f), kShadow, 4);
    c.Fill(s, kWhite);
}

// Glyphs are placed in this canvas's 128 by 128 coordinates, with the disc centred on (64, 64), so
// they need no scaling or shifting here.
Canvas Button(const Shape& glyph) {
    Canvas c(128, 128);
    ButtonBase(c);
    Glyph(c, glyph);
    return c;
}

Shape JumpGlyph() {
    return Grow(Polygon({{64, 28}, {96, 60}, {75, 60}, {75, 98}, {53, 98}, {53, 60}, {32, 60}}), 2);
}

// An arrow pointing down at a floor bar. The bar covers y from 98 to 108 and the arrow's tip is at
// 88 before growing, so a gap remains between them.
Shape CrouchGlyph() {
    return Union(Grow(Polygon({{53, 26}, {75, 26}, {75, 58}, {94, 58}, {64, 88}, {34, 58}, {53, 58}}), 2),
                 Box(64, 103, 34, 5, 3));
}

Shape RunGlyph() {
    const float r = 5.5f;
    Shape s = Circle(78, 30, 10);
    const std::pair<Vec2, Vec2> limbs[] = {{{72, 44}, {60, 72}},  {{70, 50}, {86, 62}}, {{86, 62}, {98, 52}},
                                           {{68, 50}, {50, 58}},  {{50, 58}, {42, 70}}, {{60, 72}, {78, 84}},
                                           {{78, 84}, {74, 104}}, {{60, 72}, {48, 88}}, {{48, 88}, {30, 92}}};
    // Limbs that meet share an end point, such as the hip at (60, 72), and the capsules' round
    // ends close the joint. Moving a joint means changing it in each pair that uses it.
    for (const auto& [a, b] : limbs) s = Union(s, Capsule(a, b, r));
    s = Union(s, Capsule({14, 44}, {30, 44}, 3));
    s = Union(s, Capsule({10, 60}, {26, 60}, 3));
    return s;
}

Shape FlashlightGlyph() {
    Shape s = Box(64, 84, 11, 24, 4);
    s = Union(s, Grow(Polygon({{52, 56}, {76, 56}, {84, 40}, {44, 40}}), 1.5f));
    // The cut comes after the body and lens are joined, since a later union over that spot would
    // fill it again.
    s = Subtract(s, Box(64, 72, 4, 5, 2));  // the switch
    for (float dx : {-22.f, 0.f, 22.f}) s = Union(s, Capsule({64 + dx * 0.5f, 30}, {64 + dx, 14}, 3));
    // The parts above are laid out upright and turned together about the centre at the end, so
    // edit their coordinates as for a vertical torch.
    return Rotated(s, 64, 64, kPi / 4);
}

Shape MicrophoneGlyph() {
    // The corner radius equals the half width, 15, which makes the ends fully round. The slits are
    // cut from the head alone, before the cradle and stand are added.
    Shape head = Box(64, 46, 15, 26, 15);
    for (float y : {36.f, 46.f, 56.f}) head = Subtract(head, Capsule({56, y}, {72, y}, 1.5f));
    // With y pointing down, angles 0 to kPi trace the lower half of the circle. The arc bottoms
    // out at y = 52 + 25 = 77, where the stem takes over at 78.
    Shape s = Union(head, Stroke(Arc(64, 52, 25, 25, 0, kPi), 4.5f));
    s = Union(s, Capsule({64, 78}, {64, 96}, 4.5f));
    return Union(s, Capsule({46, 100}, {82, 100}, 4.5f));
}

Shape Slashed(const Shape& glyph) {
    // The gap is cut before the bar is added, or it would erase the bar. Radius 11 against 5.5
    // leaves 5.5 clear pixels on either side of the slash.
    const Shape gap = Capsule({24, 24}, {104, 104}, 11);
    return Union(Subtract(glyph, gap), Capsule({28, 28}, {100, 100}, 5.5f));
}

// Keeps to the left half so that the waves or the cross fit on the right. Both sound icons share
// it, so the speaker stays put when one replaces the other.
Shape SpeakerGlyph() {
    return Grow(Polygon({{26, 50}, {42, 50}, {62, 30}, {62, 98}, {42, 78}, {26, 78}}), 2.5f);
}

Shape SoundOnGlyph() {
    Shape s = SpeakerGlyph();
    s = Union(s, Stroke(Arc(64, 64, 16, 16, -0.3f * kPi, 0.3f * kPi), 4.5f));
    return Union(s, Stroke(Arc(64, 64, 30, 30, -0.32f * kPi, 0.32f * kPi), 4.5f));
}

Shape SoundOffGlyph() {
    Shape s = SpeakerGlyph();
    s = Union(s, Capsule({78, 50}, {102, 78}, 4.5f));
    return Union(s, Capsule({102, 50}, {78, 78}, 4.5f));
}

Shape CycleGlyph() {
    // The second arc is the first turned by kPi. Each spans 0.75 * kPi, leaving gaps of 0.25 * kPi
    // for the arrow heads.
    Shape s = Stroke(Arc(64, 64, 32, 32, 0.1f * kPi, 0.85f * kPi), 5);
    s = Union(s, Stroke(Arc(64, 64, 32, 32, 1.1f * kPi, 1.85f * kPi), 5));
    // Arrow heads at the arcs' ends, pointing along the direction of travel.
    for (float end : {0.85f * kPi, 1.85f * kPi}) {
        // Here p is the arc's end, t the direction of growing angle and n the way outward. For
        // 0.85 * kPi, p is about (35.5, 78.5) and the head's tip, 16 pixels along t, about (28.2,
        // 64.3).
        const Vec2 p{64 + 32 * std::cos(end), 64 + 32 * std::sin(end)};
        const Vec2 t{-std::sin(end), std::cos(end)}, n{std::cos(end), std::sin(end)};
        s = Union(s, Polygon({p + n * 12.f, p - n * 12.f, p + t * 16.f}));
    }
    return s;
}

// A flat grinning face with two hollow eyes: "become one of them".
Shape NextbotFaceGlyph() {
    Shape face = Box(64, 64, 34, 38, 8);
    for (float x : {50.f, 78.f}) face = Subtract(face, Circle(x, 52, 8));
    // The outline runs along the upper lip and back along the lower one. Both curves share their
    // end points, which closes the mouth to a point at each corner.
    const Shape grin =
        Polygon(Join(Bezier({42, 76}, {64, 90}, {86, 76}), Bezier({86, 76}, {64, 104}, {42, 76})));
    return Subtract(face, grin);
}

// The tick mark of an option that is on.
Shape TickGlyph() {
    return Union(Capsule({34, 66}, {56, 88}, 7), Capsule({56, 88}, {96, 40}, 7));
}

Shape PauseGlyph() {
    return Union(Box(50, 64, 9, 28, 3), Box(78, 64, 9, 28, 3));
}

Canvas JoystickBase() {
    Canvas c(256, 256);
    c.Fill(Circle(128, 128, 120), Hex(0x000000, 0.25f));
    c.Fill(Outline(Circle(128, 128, 120), 3), WithAlpha(kWhite, 0.7f));
    c.Fill(Outline(Circle(128, 128, 70), 1.5f), WithAlpha(kWhite, 0.25f));
    // One arrow is drawn at the top and turned by quarter circles about the canvas centre, so the
    // four stay identical.
    for (int k = 0; k < 4; ++k) {
        const Shape arrow = Polygon({{128, 14}, {144, 32}, {112, 32}});
        c.Fill(Rotated(arrow, 128, 128, kPi / 2 * float(k)), WithAlpha(kWhite, 0.6f));
    }
    return c;
}

Canvas JoystickKnob() {
    Canvas c(128, 128);
    c.Fill(Circle(64, 67, 56), kShadow, 8);
    c.Fill(Circle(64, 64, 54), Radial({50, 46}, 80, Hex(0xFFFFFF, 0.95f), Hex(0xC8CCD4, 0.9f)));
    c.Fill(Outline(Circle(64, 64, 54), 2), Hex(0xFFFFFF, 0.9f));
    return c;
}

Canvas Vignette(Rgba colour) {
    const int size = 512;
    Canvas c(size, size);
    const float h = size / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The radius is about 1 at the middle of an edge and 1.41 in a corner. The fade starts
            // at 0.5 and is full from 1.3: an edge middle gives t = 0.625 and alpha 0.68. Only
            // alpha varies; the colour is the same in all pixels.
            const float r = std::hypot((float(x) + 0.5f - h) / h, (float(y) + 0.5f - h) / h);
            const float t = std::clamp((r - 0.5f) / 0.8f, 0.f, 1.f);
            c.Set(x, y, WithAlpha(colour, t * t * (3 - 2 * t)));
        }
    }
    return c;
}

Canvas Coin() {
    Canvas c(128, 128);
    const Rgba edge = Hex(0x7A4A00);
    c.FillOutlined(Circle(64, 64, 54), Linear({30, 20}, Hex(0xFFE78A), {100, 110}, Hex(0xD9931A)), edge, 4);
    c.Fill(Outline(Circle(64, 64, 41), 2.5f), Hex(0xB87510));
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Even points lie on radius 30 and odd ones on 13, 36 degrees apart, starting at the top.
        // The star reaches 30 pixels up but only about 24 down, so its centre sits at y = 66 to
        // look balanced on the coin.
        const float a = -kPi / 2 + float(i) * kPi / 5, r = i % 2 ? 13.f : 30.f;
        star.push_back({64 + r * std::cos(a), 66 + r * std::sin(a)});
    }
    c.FillOutlined(Polygon(star), Solid(Hex(0xFFD54A)), Hex(0xB87510), 2.5f);
    c.Fill(Rotated(Ellipse(44, 40, 16, 7), 44, 40, -kPi / 4), Hex(0xFFFFFF, 0.55f), 3);
    return c;
}

Canvas Key() {
    Canvas c(128, 128);
    Shape key = Subtract(Circle(32, 64, 24), Circle(32, 64, 11));
    key = Union(key, Box(82, 64, 34, 7, 3));
    key = Union(key, Box(100, 78, 5, 11, 2));
    key = Union(key, Box(112, 76, 4, 9, 2));
    // The key is turned before the shadow copy is shifted, so the shadow falls right and down on
    // the canvas rather than along the key's own axes.
    key = Rotated(key, 64, 64, -kPi / 4);
    c.Fill(Translated(key, 2, 3), kShadow, 4);
    c.FillOutlined(key, Linear({20, 20}, Hex(0xFFE78A), {110, 110}, Hex(0xD9931A)), Hex(0x7A4A00), 3.5f);
    return c;
}

Canvas Medkit() {
    Canvas c(128, 128);
    const Rgba edge = Hex(0x5A1414);
    // The handle is drawn first so that the case, whose top is at y = 34, hides its lower part.
    c.Fill(Outline(Box(64, 30, 18, 12, 6), 4), Hex(0x6A6F78));
    c.Fill(Box(66, 76, 50, 38, 10), kShadow, 5);
    c.FillOutlined(Box(64, 72, 50, 38, 10), Linear({64, 34}, Hex(0xFFFFFF), {64, 110}, Hex(0xDADDE3)), edge,
                   3.5f);
    c.Fill(Union(Box(64, 72, 8, 24, 2), Box(64, 72, 24, 8, 2)), Hex(0xE02828));
    return c;
}

Canvas Bar(bool fill) {
    Canvas c(256, 32);
    // Both bar pictures use this one shape, so the fill lies exactly over the back. A corner
    // radius equal to the half height gives fully round ends.
    const Shape bar = Box(128, 16, 126, 14, 14);
    if (fill) {
        c.Fill(bar, Linear({0, 2}, Hex(0xFFFFFF), {0, 30}, Hex(0xD4D4D4)));
        c.Fill(Box(128, 10, 118, 4, 4), Hex(0xFFFFFF, 0.6f), 2);
    } else {
        c.Fill(bar, Hex(0x000000, 0.45f));
        c.Fill(Outline(bar, 1.5f), Hex(0xFFFFFF, 0.5f));
    }
    return c;
}

Canvas Panel() {
    Canvas c(256, 256);
    const Shape panel = Box(128, 128, 124, 124, 24);
    c.Fill(panel, Linear({0, 4}, Hex(0x22222F, 0.88f), {0, 252}, Hex(0x111118, 0.88f)));
    // Shrinking the shape by a pixel pulls the line inward from the panel's edge.
    c.Fill(Outline(Grow(panel, -1), 1.5f), Hex(0xFFFFFF, 0.25f));
    return c;
}

Canvas ButtonBackground() {
    Canvas c(256, 96);
    const Shape button = Box(128, 48, 124, 44, 20);
    c.Fill(button, Linear({0, 4}, Hex(0xFFFFFF), {0, 92}, Hex(0xD6D9DF)));
    c.Fill(Outline(Grow(button, -1), 1.5f), Hex(0x9AA0AA));
    return c;
}

// The game's icon: a grinning shadow with furnace eyes on a dark red tile.
Canvas GameIcon() {
    Canvas c(256, 256);
    c.Fill(Box(128, 128, 124, 124, 44), Linear({0, 0}, Hex(0x6A1224), {0, 256}, Hex(0x1A0610)));
    c.Fill(Circle(128, 136, 96), Hex(0x0D0A14, 0.85f), 10);
    for (float side : {-1.f, 1.f}) {
        // Mirrors an x for the right eye: X(56) is 56 when side is -1 and 200 when it is 1, so one
        // set of points serves both eyes.
        auto X = [&](float x) { return 128 + side * (128 - x); };
        const Shape eye = Polygon(Join(Bezier({X(56), 112}, {X(88), 84}, {X(118), 118}),
                                       Bezier({X(118), 118}, {X(86), 128}, {X(56), 112})));
        // The same shape is filled twice, first widely feathered as a glow and then crisply on
        // top; the grin is done the same way.
        c.Fill(eye, Hex(0xFFC83A, 0.6f), 14);
        c.Fill(eye, Radial({X(88), 110}, 30, Hex(0xFFF6B0), Hex(0xFFA000)));
        c.Fill(Ellipse(X(90), 110, 3.5f, 11), Hex(0xB00000));
    }
    const Shape grin =
        Polygon(Join(Bezier({58, 160}, {128, 196}, {198, 160}), Bezier({198, 160}, {128, 228}, {58, 160})));
    c.Fill(grin, Hex(0xFFC83A, 0.5f), 12);
    c.Fill(grin, Linear({128, 168}, Hex(0xFFF0A0), {128, 200}, Hex(0xFF9A00)));
    // Thirteen dark lines part the teeth, trimmed to the mouth by the intersection. Steps of 10
    // are exact in float, so the last line at 188 is drawn.
    for (float x = 68; x <= 188; x += 10)
        c.Fill(Intersect(grin, Capsule({x, 150}, {x, 230}, 1.4f)), Hex(0x3A2400));
    return c;
}

}  // namespace

// Each canvas is a temporary that ends with its call, so emit must save or copy it before
// returning.
void MakeUi(const Emit& emit) {
    emit("ui/joystick_base", JoystickBase());
    emit("ui/joystick_knob", JoystickKnob());
    emit("ui/button_jump", Button(JumpGlyph()));
    emit("ui/button_crouch", Button(CrouchGlyph()));
    emit("ui/button_run", Button(RunGlyph()));
    emit("ui/button_flashlight", Button(FlashlightGlyph()));
    emit("ui/button_microphone", Button(MicrophoneGlyph()));
    emit("ui/button_microphone_off", Button(Slashed(MicrophoneGlyph())));
    emit("ui/nextbot_sound_on", Button(SoundOnGlyph()));
    emit("ui/nextbot_sound_off", Button(SoundOffGlyph()));
    emit("ui/button_switch_nextbot", Button(CycleGlyph()));
    emit("ui/button_pause", Button(PauseGlyph()));
    emit("ui/button_play_as_nextbot", Button(NextbotFaceGlyph()));
    emit("ui/tick", Button(TickGlyph()));
    emit("ui/vignette", Vignette(kWhite));
    emit("ui/vignette_red", Vignette(Hex(0xC00000)));
    emit("ui/coin", Coin());
    emit("ui/key", Key());
    emit("ui/medkit", Medkit());
    emit("ui/stamina_fill", Bar(true));
    emit("ui/stamina_back", Bar(false));
    emit("ui/panel", Panel());
    emit("ui/button", ButtonBackground());
    emit("ui/icon", GameIcon());
}

}  // namespace pictures
