// The desktop client under Xvfb: a real window showing a shipped map with a nextbot and the
// player's on-screen controls, read back pixel by pixel, on a desktop-shaped and a
// phone-shaped window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderStats.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTester.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/ScreenNoise.h"
#include "game/world/CoinController.h"
#include "tests/desktop/DesktopGame.h"
#include "tests/render/MesaUnderSanitizers.h"
#include "tests/support/VirtualDisplaySuite.h"

namespace desktop_test {
namespace {

// One frame read back: RGBA rows top first, addressed by screen point (origin bottom-left).
struct Pixels {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    const unsigned char* At(int x, int yUp) const {
        x = std::clamp(x, 0, w - 1);
        const int row = std::clamp(h - 1 - yUp, 0, h - 1);
        return &rgba[(static_cast<std::size_t>(row) * w + x) * 4];
    }
    std::size_t Colours() const {
        std::set<unsigned> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 61)
            seen.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        return seen.size();
    }
};

// The largest channel difference at one point, 0..255.
int Diff(const Pixels& a, const Pixels& b, int x, int y) {
    const unsigned char *p = a.At(x, y), *q = b.At(x, y);
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
    return d;
}

constexpr int kChanged = 24;  // a clear change of colour
constexpr int kTouched = 4;   // any change at all (the same scene renders the same pixels)

Pixels Render(DesktopGame& g) {
    Pixels p;
    g.display().RenderFrame();
    EXPECT_TRUE(g.display().ReadPixels(p.rgba, p.w, p.h));
    return p;
}

// What one widget adds to the frame: the pixels that change when it is hidden, inside its
// rectangle and in a band around it (which must stay unchanged).
struct WidgetDraw {
    int inside = 0, insideTotal = 0;
    int outside = 0;
    int strongest = 0;  // the largest change inside
};
WidgetDraw MeasureWidget(DesktopGame& g, const Pixels& shown, engine::GameObject& widget,
                         const engine::UiRect& r) {
    widget.SetActive(false);
    const Pixels hidden = Render(g);
    widget.SetActive(true);
    WidgetDraw m;
    const int x0 = int(std::floor(r.xMin())), x1 = int(std::ceil(r.xMax()));
    const int y0 = int(std::floor(r.yMin())), y1 = int(std::ceil(r.yMax()));
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            ++m.insideTotal;
            const int d = Diff(shown, hidden, x, y);
            m.strongest = std::max(m.strongest, d);
            if (d > kTouched) ++m.inside;
        }
    constexpr int kGap = 3, kBand = 30;
    for (int y = y0 - kBand; y < y1 + kBand; ++y)
        for (int x = x0 - kBand; x < x1 + kBand; ++x) {
            if (x >= x0 - kGap && x < x1 + kGap && y >= y0 - kGap && y < y1 + kGap) continue;
            if (x < 0 || y < 0 || x >= shown.w || y >= shown.h) continue;
            if (Diff(shown, hidden, x, y) > kTouched) ++m.outside;
        }
    return m;
}

// Big enough for the phone-shaped window too.
class DesktopWindow : public nbtest::VirtualDisplaySuite<2340, 1080> {};

TEST_F(DesktopWindow, YardShowsTheSceneTheNextbotFacingTheCameraAndTheControls) {
    DesktopGame g(Window("Yard", 1280, 720, "0:1"));
    if (!g.windowOpen) GTEST_SKIP() << "no GL window under Xvfb: " << g.Errors();
    ASSERT_NE(g.player, nullptr) << g.Errors();
    ASSERT_EQ(g.display().width(), 1280);
    ASSERT_EQ(g.display().height(), 720);
    auto* nb = g.world.FindObjectOfType<game::Nextbot>();
    ASSERT_NE(nb, nullptr) << "the chosen nextbot was not made. " << g.Errors();
    engine::Billboard* picture = nb->gameObject().GetComponentInChildren<engine::Billboard>();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->texture(), nullptr) << "the nextbot has no picture";
    engine::Camera* cam = engine::Camera::main(g.world);
    ASSERT_NE(cam, nullptr);

    // Stand the nextbot, held still, on open ground in front of the player's eyes.
    nb->SetEnabled(false);
    if (auto* agent = nb->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    const engine::Vector3 eye = cam->transform().position();
    engine::Vector3 ahead = cam->transform().forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    float distance = 6.0f;
    engine::RaycastHit wall;
    if (g.physics().Raycast(eye, ahead, 8.0f, wall)) distance = std::min(distance, wall.distance - 1.5f);
    ASSERT_GE(distance, 3.0f) << "the player starts facing a wall " << wall.distance << " m away";
    auto ground = GroundUnder(g.physics(), eye + ahead * distance, 5.0f);
    ASSERT_TRUE(ground);
    nb->transform().SetPosition(ground->point);
    g.world.RunFrames(3);

    engine::Canvas* canvas = g.world.Find("Canvas")->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    canvas->SetEnabled(false);
    const Pixels scene = Render(g);
    picture->gameObject().SetActive(false);
    const Pixels noBot = Render(g);
    picture->gameObject().SetActive(true);
    canvas->SetEnabled(true);
    const Pixels full = Render(g);
    const std::string png = std::string(NB_BINARY_DIR) + "/desktop_yard_1280x720.png";
    EXPECT_TRUE(g.display().SaveScreenshot(png));
    ASSERT_EQ(full.w, 1280);
    ASSERT_EQ(full.h, 720);

    // A 3D scene: sky, ground, buildings, light and fog give many colours.
    EXPECT_GT(scene.Colours(), 40u);
    EXPECT_GT(full.Colours(), 40u);

    // The frame record: the picture's yaw turns it to the camera.
    const engine::FrameRecord& frame = g.world.Service<engine::RenderStats>().lastFrame();
    ASSERT_FALSE(frame.cameras.empty());
    const engine::DrawRecord* rec = nullptr;
    for (const engine::DrawRecord& d : frame.cameras.front().draws)
        if (d.kind == engine::DrawRecord::Billboard && d.object.get() == &picture->gameObject()) rec = &d;
    ASSERT_NE(rec, nullptr) << "the nextbot's picture was not drawn";
    engine::Vector3 toCamera = cam->transform().position() - rec->position;
    toCamera.y = 0;
    EXPECT_LT(engine::Vector3::Angle(rec->facing, toCamera), 1.0f);

    // Its pixels are where the camera projects it, as wide as a picture turned to the camera.
    const engine::Vector3 centre = cam->WorldToScreenPoint(picture->transform().position());
    ASSERT_GT(centre.z, 0.0f);
    ASSERT_TRUE(centre.x > 0 && centre.x < 1280 && centre.y > 0 && centre.y < 720)
        << centre.x << ", " << centre.y;
    const int cx = int(centre.x), cy = int(centre.y);
    EXPECT_GT(Diff(scene, noBot, cx, cy), kChanged) << "no picture at its projected centre";
    const float halfWidth = cam->WorldToScreenPoint(picture->transform().position() +
                                                    cam->transform().right() * (picture->size.x / 2))
                                .x -
                            centre.x;
    int left = cx, right = cx;
    for (int x = cx - int(halfWidth * 1.5f); x <= cx + int(halfWidth * 1.5f); ++x)
        if (Diff(scene, noBot, x, cy) > kChanged) left = std::min(left, x), right = std::max(right, x);
    EXPECT_GT(right - left, halfWidth * 0.8f)
        << "the picture is " << right - left << " px wide of " << 2 * halfWidth;
    EXPECT_LT(right - left, halfWidth * 2.1f);

    // A widget's pixels where its rectangle says, and nowhere around it.
    for (const char* path : {"Canvas/JumpButton", "Canvas/HealthPanel", "Canvas/Timer"}) {
        SCOPED_TRACE(path);
        engine::GameObject* w = g.world.Find(path);
        ASSERT_NE(w, nullptr);
        const engine::UiRect r = ScreenRectOf(g.world, path);
        const WidgetDraw m = MeasureWidget(g, full, *w, r);
        EXPECT_GT(m.inside, m.insideTotal / 50) << Describe(r) << ", largest change " << m.strongest;
        EXPECT_EQ(m.outside, 0) << Describe(r);
    }
    // The jump button's icon shows around its centre over the scene (whatever lies behind).
    const engine::Vector2 jump = ScreenRectOf(g.world, "Canvas/JumpButton").center();
    int iconChange = 0;
    for (int dy = -30; dy <= 30; dy += 3)
        for (int dx = -30; dx <= 30; dx += 3)
            iconChange = std::max(iconChange, Diff(full, scene, int(jump.x) + dx, int(jump.y) + dy));
    EXPECT_GT(iconChange, kChanged);
    EXPECT_EQ(g.Errors(), "");
}

// The noise overlay at its strongest lays static over the view at 30 % and no more: the
// scene stays visible through it, and nothing else (the hurt vignette, other overlays) greys
// the screen out.
TEST_F(DesktopWindow, FullNoiseLeavesTheSceneVisible) {
    DesktopGame g(Window("Yard", 1280, 720));
    if (!g.windowOpen) GTEST_SKIP() << "no GL window under Xvfb: " << g.Errors();
    ASSERT_NE(g.player, nullptr) << g.Errors();
    g.world.RunFrames(30);
    auto* noise = game::ScreenNoise::instance();
    ASSERT_NE(noise, nullptr);
    const Pixels scene = Render(g);
    for (int i = 0; i < 5; ++i) {
        game::ScreenNoise::AddNoise(1.0f);
        g.world.RunFrames(1);
    }
    const Pixels noisy = Render(g);
    EXPECT_TRUE(g.display().SaveScreenshot(std::string(NB_BINARY_DIR) + "/desktop_full_noise.png"));
    engine::RawImage* overlay = noise->image.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_NEAR(overlay->color.a, 0.3f, 1e-4f);
    overlay->color.a = 1.0f;  // what the static alone looks like
    const Pixels pure = Render(g);
    overlay->color.a = 0.3f;
    // Mean change per channel, 0..255, over a grid of the whole screen.
    auto meanDiff = [](const Pixels& a, const Pixels& b) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < a.h; y += 8)
            for (int x = 0; x < a.w; x += 8) {
                const unsigned char *p = a.At(x, y), *q = b.At(x, y);
                for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
                n += 3;
            }
        return sum / n;
    };
    const double fromScene = meanDiff(noisy, scene), fromNoise = meanDiff(noisy, pure);
    EXPECT_GT(fromScene, 3.0) << "no noise shown";
    EXPECT_GT(fromNoise, 2.0 * fromScene) << "the frame is mostly noise";
    EXPECT_EQ(g.Errors(), "");
}

// Brightness of a frame: the median of the pixels' luminance and the share of burnt-out
// (all channels near full) pixels, over a grid of the whole screen.
struct Brightness {
    int median = 0;
    double burnt = 0;
};
Brightness Measure(const Pixels& p) {
    std::vector<int> lum;
    int burnt = 0;
    for (int y = 0; y < p.h; y += 4)
        for (int x = 0; x < p.w; x += 4) {
            const unsigned char* c = p.At(x, y);
            lum.push_back((2 * c[0] + 5 * c[1] + c[2]) / 8);
            if (c[0] >= 250 && c[1] >= 250 && c[2] >= 250) ++burnt;
        }
    std::nth_element(lum.begin(), lum.begin() + lum.size() / 2, lum.end());
    return {lum[lum.size() / 2], double(burnt) / double(lum.size())};
}

// Inside the Building at the easiest difficulty the player sees the rooms, and the
// flashlight at a wall near or far lights a soft patch, never a burnt white disc.
TEST_F(DesktopWindow, TheBuildingIsLitAndTheFlashlightIsASoftCone) {
    DesktopGame g(Window("Building", 1280, 720));
    if (!g.windowOpen) GTEST_SKIP() << "no GL window under Xvfb: " << g.Errors();
    ASSERT_NE(g.player, nullptr) << g.Errors();
    // Canvas off: the frame is the scene alone.
    engine::ui::FindByPath(g.world, "Canvas")->SetActive(false);
    struct Spot {
        engine::Vector3 at;
        float yaw;
        const char* what;
    };
    // In the ground-floor corridor, facing its wall 1 m away, and down the corridor.
    const Spot spots[] = {{{-10.0f, 1.3f, 1.0f}, 0.0f, "corridor wall at 1 m"},
                          {{-10.0f, 1.3f, -6.0f}, 0.0f, "corridor wall at 8 m"},
                          {{-10.0f, 1.3f, 0.0f}, 90.0f, "down the corridor"}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        g.player->Teleport(s.at, s.yaw);
        if (engine::Light* fl = g.player->FL.get()) fl->SetEnabled(false);
        g.world.RunFrames(10);
        const Brightness dark = Measure(Render(g));
        EXPECT_GT(dark.median, 45) << "the Building is nearly black";
        engine::Light* fl = g.player->FL.get();
        ASSERT_NE(fl, nullptr);
        fl->SetEnabled(true);
        g.world.RunFrames(2);
        const Pixels lit = Render(g);
        const Brightness withLight = Measure(lit);
        EXPECT_LT(withLight.burnt, 0.01) << "a burnt disc";
        EXPECT_GE(withLight.median, dark.median) << "the flashlight darkens";
        if (s.yaw == 0.0f && s.at.z == 1.0f) {
            EXPECT_TRUE(
                g.display().SaveScreenshot(std::string(NB_BINARY_DIR) + "/desktop_flashlight_1m.png"));
        }
    }
    EXPECT_EQ(g.Errors(), "");
}

// The maps' surfaces carry pictures: a wall seen from close by is not one smooth colour.
TEST_F(DesktopWindow, AWallShowsItsTexture) {
    DesktopGame g(Window("Building", 1280, 720));
    if (!g.windowOpen) GTEST_SKIP() << "no GL window under Xvfb: " << g.Errors();
    ASSERT_NE(g.player, nullptr) << g.Errors();
    engine::ui::FindByPath(g.world, "Canvas")->SetActive(false);
    g.player->Teleport({-10.0f, 1.3f, 1.0f}, 0.0f);  // the ground-floor corridor's wall, 1 m ahead
    if (engine::Light* fl = g.player->FL.get()) fl->SetEnabled(false);
    g.world.RunFrames(10);
    const Pixels p = Render(g);
    // Pairs of pixels 8 apart across the middle of the view: on a flat-colour wall the light
    // changes far too slowly for a clear step; joints, grain and wear give many.
    int pairs = 0, steps = 0;
    for (int y = p.h / 2 - 200; y < p.h / 2 + 200; y += 3)
        for (int x = p.w / 2 - 300; x < p.w / 2 + 300; x += 3) {
            const unsigned char *a = p.At(x, y), *b = p.At(x + 8, y), *c = p.At(x, y + 8);
            const int la = 2 * a[0] + 5 * a[1] + a[2], lb = 2 * b[0] + 5 * b[1] + b[2],
                      lc = 2 * c[0] + 5 * c[1] + c[2];
            steps += (std::abs(la - lb) > 8 * 10) + (std::abs(la - lc) > 8 * 10);
            pairs += 2;
        }
    const double share = double(steps) / pairs;
    EXPECT_GT(share, 0.03) << "the wall is one flat colour";
    EXPECT_TRUE(g.display().SaveScreenshot(std::string(NB_BINARY_DIR) + "/desktop_wall_texture.png"));
    EXPECT_EQ(g.Errors(), "");
}

// A coin is its picture: where the picture is clear (the corners of its square) the scene
// behind shows, not a dark square.
TEST_F(DesktopWindow, ACoinHasNoSquareAroundItsPicture) {
    DesktopGame g(Window("Yard", 1280, 720));
    if (!g.windowOpen) GTEST_SKIP() << "no GL window under Xvfb: " << g.Errors();
    ASSERT_NE(g.player, nullptr) << g.Errors();
    engine::ui::FindByPath(g.world, "Canvas")->SetActive(false);
    auto* coins = g.world.FindObjectOfType<game::CoinController>();
    ASSERT_NE(coins, nullptr);
    ASSERT_GT(coins->itemCount(), 0);
    engine::GameObject* coin = coins->items[0].item.get();
    ASSERT_NE(coin, nullptr);
    const engine::Vector3 c = coin->transform().position();
    g.player->Teleport(c + engine::Vector3{0.0f, 0.25f, -2.6f}, 0.0f);
    g.world.RunFrames(3);
    const Pixels with = Render(g);
    EXPECT_TRUE(g.display().SaveScreenshot(std::string(NB_BINARY_DIR) + "/desktop_coin.png"));
    coin->SetActive(false);
    const Pixels without = Render(g);
    coin->SetActive(true);
    // Where the coin changes the frame, and how much of its bounding box it changes.
    int x0 = with.w, x1 = -1, y0 = with.h, y1 = -1;
    for (int y = 0; y < with.h; ++y)
        for (int x = 0; x < with.w; ++x)
            if (Diff(with, without, x, y) > kChanged) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 20) << "the coin is not in view";
    ASSERT_GT(y1 - y0, 20);
    int changed = 0, total = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x, ++total)
            if (Diff(with, without, x, y) > kTouched) ++changed;
    // A round picture covers about pi/4 of its square; an opaque square all of it.
    EXPECT_LT(double(changed) / total, 0.9) << "the coin stands on a square";
    EXPECT_EQ(g.Errors(), "");
}

// The death view: the respawn screen over the rag doll, and none of the living player's
// controls drawn or pressable.
TEST_F(DesktopWindow, TheDeathViewShowsNoneOfTheGameControls) {
    DesktopGame g(Window("Yard", 1280, 720));
    if (!g.windowOpen) GTEST_SKIP() << "no GL window under Xvfb: " << g.Errors();
    ASSERT_NE(g.player, nullptr) << g.Errors();
    const char* controls[] = {"Canvas/JoystickField", "Canvas/JumpButton",       "Canvas/CrouchButton",
                              "Canvas/RunButton",     "Canvas/FlashlightButton", "Canvas/HealthPanel",
                              "Canvas/Stamina"};
    std::vector<engine::UiRect> rects;
    for (const char* path : controls) rects.push_back(ScreenRectOf(g.world, path));
    g.player->Kill();
    g.world.RunSeconds(8.0f, 0.1f);  // the countdown, and the doll comes to rest
    engine::GameObject* respawn = g.world.Find("Respawn Canvas");
    ASSERT_TRUE(respawn && respawn->activeInHierarchy());
    const Pixels dead = Render(g);
    EXPECT_TRUE(g.display().SaveScreenshot(std::string(NB_BINARY_DIR) + "/desktop_death_view.png"));
    for (const char* path : controls) {
        engine::GameObject* control = engine::ui::FindByPath(g.world, path);
        ASSERT_NE(control, nullptr) << path;
        EXPECT_FALSE(control->activeInHierarchy()) << path;
    }
    // With every other part of the game canvas gone too (the vignette stays: it is the
    // view's own shading) nothing changes where the controls were.
    engine::GameObject* canvas = engine::ui::FindByPath(g.world, "Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::GameObject*> shown;
    for (engine::Transform* child : canvas->transform().children())
        if (child->gameObject().activeSelf() && child->gameObject().name() != "Vignette") {
            shown.push_back(&child->gameObject());
            child->gameObject().SetActive(false);
        }
    const Pixels without = Render(g);
    for (engine::GameObject* o : shown) o->SetActive(true);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        int changed = 0;
        const engine::UiRect& r = rects[i];
        // (the counters at the top of the screen stay: the stick's field reaches under them)
        for (int y = int(r.yMin()); y < std::min(int(r.yMax()), dead.h * 3 / 4); y += 2)
            for (int x = int(r.xMin()); x < int(r.xMax()); x += 2)
                if (x >= 0 && y >= 0 && x < dead.w && y < dead.h && Diff(dead, without, x, y) > kTouched)
                    ++changed;
        EXPECT_EQ(changed, 0) << controls[i] << " is drawn in the death view";
    }
    // The respawn button is a picture, not a flat box: its pixels are not one colour.
    const engine::UiRect button = ScreenRectOf(g.world, "Respawn Canvas/Respawn");
    std::set<int> shades;
    for (int x = int(button.xMin()) + 4; x < int(button.xMax()) - 4; x += 3)
        shades.insert(dead.At(x, int(button.center().y) + 25)[0] / 8);
    EXPECT_GT(shades.size(), 1u);
    EXPECT_EQ(g.Errors(), "");
}

// Every player control lies on screen, apart from the others, and is drawn in its rectangle.
class ControlLayout : public DesktopWindow, public ::testing::WithParamInterface<engine::Vector2> {};

TEST_P(ControlLayout, EveryControlIsOnScreenApartAndDrawnInItsRect) {
    const int width = int(GetParam().x), height = int(GetParam().y);
    DesktopGame g(Window("Yard", width, height));
    if (!g.windowOpen) GTEST_SKIP() << "no GL window under Xvfb: " << g.Errors();
    ASSERT_NE(g.player, nullptr) << g.Errors();
    ASSERT_EQ(g.display().width(), width);
    ASSERT_EQ(g.display().height(), height);
    // The stamina bar shows below full, once running has spent some.
    g.player->stamina = 0.5f;
    g.world.Find("Canvas/Stamina/StaminaBar")->GetComponent<engine::Image>()->SetEnabled(true);
    g.world.RunFrames(2);

    const std::vector<std::string> controls = {
        "Canvas/JoystickField/Joystick",
        "Canvas/JumpButton",
        "Canvas/CrouchButton",
        "Canvas/RunButton",
        "Canvas/FlashlightButton",
        "Canvas/Stamina",
        "Canvas/HealthPanel",
        "Canvas/HealthPanel/HealthText",
        "Canvas/HealthPanel/FamineText",
        "Canvas/HealthPanel/ThirstText",
        "Canvas/Timer",
        "Canvas/Items text/Coins",
    };
    struct Placed {
        std::string path;
        engine::GameObject* object;
        engine::UiRect rect;
    };
    std::vector<Placed> placed;
    for (const std::string& path : controls) {
        engine::GameObject* go = g.world.Find(path);
        ASSERT_NE(go, nullptr) << path;
        EXPECT_TRUE(go->activeInHierarchy()) << path;
        const engine::UiRect r = ScreenRectOf(g.world, path);
        EXPECT_FALSE(r.empty()) << path;
        EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= width && r.yMax() <= height)
            << path << " " << Describe(r) << " is not fully on the " << width << "x" << height << " screen";
        placed.push_back({path, go, r});
    }
    std::string overlaps;
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &b = placed[j];
            // A panel holds its own texts.
            if (b.object->transform().IsChildOf(a.object->transform()) ||
                a.object->transform().IsChildOf(b.object->transform()))
                continue;
            if (!a.rect.Intersect(b.rect).empty())
                overlaps +=
                    a.path + " " + Describe(a.rect) + " overlaps " + b.path + " " + Describe(b.rect) + "\n";
        }
    EXPECT_EQ(overlaps, "") << "controls overlap on the " << width << "x" << height << " screen";

    const Pixels full = Render(g);
    EXPECT_TRUE(g.display().SaveScreenshot(std::string(NB_BINARY_DIR) + "/desktop_controls_" +
                                           std::to_string(width) + "x" + std::to_string(height) + ".png"));
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.path + " " + Describe(p.rect));
        const WidgetDraw m = MeasureWidget(g, full, *p.object, p.rect);
        EXPECT_GT(m.inside, 0) << "nothing drawn in its rectangle (largest change " << m.strongest << ")";
        EXPECT_EQ(m.outside, 0) << "drawn outside its rectangle";
    }
    EXPECT_EQ(g.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Windows, ControlLayout,
                         ::testing::Values(engine::Vector2{1280, 720}, engine::Vector2{2340, 1080},
                                           engine::Vector2{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

}  // namespace
}  // namespace desktop_test
