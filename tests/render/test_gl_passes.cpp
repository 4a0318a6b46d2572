// The GL renderer's own work on a frame record: which build of the scene program a draw uses,
// when the sun's shadow map is drawn again, and the scene at a reduced resolution.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderStats.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VirtualDisplaySuite.h"

using namespace engine;

namespace {

TEST(SceneVariant, BuildsThatCompileAlikeShareAKeyAndNoOthersDo) {
    std::set<int> keys;
    std::set<std::string> defines;
    int builds = 0;
    for (int bits = 0; bits < 32; ++bits)
        for (int shadow = 0; shadow <= 2; ++shadow)
            for (int fog = 0; fog <= 3; ++fog)
                for (int lights = 0; lights <= glsl::MaxLocalLights; ++lights) {
                    glsl::SceneVariant v{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0,
                                         (bits & 8) != 0, shadow,          fog,
                                         lights,          (bits & 16) != 0};
                    const glsl::SceneVariant n = v.Normalized();
                    EXPECT_EQ(v.Key(), n.Key());
                    EXPECT_EQ(v.Defines(), n.Defines());
                    const bool newKey = keys.insert(v.Key()).second;
                    const bool newDefines = defines.insert(v.Defines()).second;
                    EXPECT_EQ(newKey, newDefines) << v.Defines();
                    builds += newKey;
                }
    // Unlit builds fold lighting away; a build without sun has no shadow.
    EXPECT_EQ(glsl::SceneVariant({false, true, true, true, 2, 0, 5}).Defines(),
              glsl::SceneVariant({false, true, false, false, 0, 0, 0}).Defines());
    EXPECT_EQ(glsl::SceneVariant({false, false, false, false, 2, 1, 3}).Normalized().shadow, 0);
    // The depth pass is one build whatever the draw's lighting.
    EXPECT_EQ(glsl::SceneVariant({true, false, true, true, 2, 3, 4, true}).Key(),
              glsl::SceneVariant({false, true, false, false, 0, 0, 0, true}).Key());
    EXPECT_EQ(builds, static_cast<int>(keys.size()));
}

class GlPasses : public nbtest::VirtualDisplaySuite<320, 240> {
protected:
    World world{nbtest::QuietOptions(false)};
    WorldScope scope{world};
    Display* display = nullptr;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* caster = nullptr;
    int sx = 0, sy = 0;

    void SetUp() override {
        VirtualDisplaySuite::SetUp();
        if (IsSkipped()) return;
        display = &world.Service<Display>();
        DisplayOptions o;
        o.width = 320;
        o.height = 240;
        o.resizable = false;
        ASSERT_TRUE(display->Open(o));
        ASSERT_TRUE(display->IsReal());
        // Looking straight down on a white floor, a slab above it, the sun slanting so that the
        // slab's shadow falls beside it.
        GameObject* cam = world.CreateGameObject("Cam");
        cam->transform().SetPosition({0, 10, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = Camera::SolidColor;
        camera->backgroundColor = Color::black();
        GameObject* s = world.CreateGameObject("Sun");
        s->transform().SetEulerAngles({60, 0, 0});
        sun = s->AddComponent<Light>();
        sun->shadows = true;
        Box("Floor", {0, 0, 0}, {40, 0.2f, 40});
        caster = Box("Caster", {0, 3, 0}, {2, 0.2f, 2});
    }

    MeshRenderer* Box(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* g = world.CreateGameObject(name);
        g->transform().SetPosition(at);
        g->AddComponent<MeshFilter>()->mesh = MeshData::Box(size);
        auto* r = g->AddComponent<MeshRenderer>();
        r->material = std::make_shared<Material>(Color::white(), name);
        return r;
    }

    FrameRecord Record() {
        FrameRecord f = BuildFrameRecord(world, 320, 240);
        f.shadows = true;
        f.shadowResolution = 512;
        f.shadowDistance = 30;
        return f;
    }

    // Draws with `r` and reads the frame back, rows bottom first.
    std::vector<unsigned char> DrawAndRead(GlRenderer& r, const FrameRecord& f) {
        r.KeepFrames();
        r.Draw(f);
        r.FinishFrame(320, 240);
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        EXPECT_TRUE(r.ReadKeptFrame(px, w, h));
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 240);
        return px;
    }
    static int Red(const std::vector<unsigned char>& px, int x, int y) {
        return px[(static_cast<std::size_t>(y) * 320 + x) * 4];
    }
};

TEST_F(GlPasses, TheShadowMapIsDrawnAgainOnlyWhenACasterOrItsBoxMoves) {
    GlRenderer r(*display, world.log());
    ASSERT_TRUE(r.ok());
    // Where the middle of the slab's shadow falls on the floor, and a lit point far from it.
    const Vector3 dir = sun->transform().forward();
    const Vector3 onFloor = Vector3{0, 3, 0} + dir * ((3.0f - 0.1f) / -dir.y);
    const Vector3 s = camera->WorldToScreenPoint(onFloor);
    sx = static_cast<int>(s.x);
    sy = static_cast<int>(s.y);
    FrameRecord f = Record();
    auto px = DrawAndRead(r, f);
    const int shaded = Red(px, sx, sy), lit = Red(px, 20, sy);
    EXPECT_LT(shaded + 40, lit) << "no shadow under the box";
    EXPECT_EQ(r.shadowMapDraws(), 1u);

    // The same frame again: the map is reused and the picture is the same.
    px = DrawAndRead(r, f);
    EXPECT_EQ(r.shadowMapDraws(), 1u);
    EXPECT_EQ(Red(px, sx, sy), shaded);

    // The camera a few centimetres aside keeps the box; far aside moves it.
    GameObject& cam = camera->gameObject();
    cam.transform().SetPosition({0.05f, 10, 0});
    DrawAndRead(r, Record());
    EXPECT_EQ(r.shadowMapDraws(), 1u);
    cam.transform().SetPosition({0, 10, 0});

    // The caster moves away: its shadow goes with it.
    caster->transform().SetPosition({30, 3, 0});
    px = DrawAndRead(r, Record());
    EXPECT_EQ(r.shadowMapDraws(), 2u);
    EXPECT_GT(Red(px, sx, sy), shaded + 40) << "the shadow stayed behind";
    EXPECT_FALSE(world.log().Contains("Error: "));
}

TEST_F(GlPasses, AScaledDownSceneStillFillsTheWindow) {
    GlRenderer r(*display, world.log());
    ASSERT_TRUE(r.ok());
    FrameRecord f = Record();
    const auto full = DrawAndRead(r, f);
    f.renderScale = 0.5f;
    const auto half = DrawAndRead(r, f);
    // Away from the shadow's edge the pictures agree, in every corner too.
    for (auto [x, y] : {std::pair{160, 120}, {5, 5}, {314, 5}, {5, 234}, {314, 234}, {60, 120}})
        EXPECT_NEAR(Red(half, x, y), Red(full, x, y), 6) << x << "," << y;
    // The overlay that follows draws on the window at full size.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);
    GLint fbo = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    EXPECT_EQ(fbo, 0);
    // Nonsense scales fall back to something drawable.
    for (float scale : {0.0f, -1.0f, 7.0f, std::numeric_limits<float>::quiet_NaN()}) {
        f.renderScale = scale;
        const auto px = DrawAndRead(r, f);
        EXPECT_NEAR(Red(px, 5, 5), Red(full, 5, 5), 6) << scale;
    }
    EXPECT_FALSE(world.log().Contains("Error: "));
}

TEST_F(GlPasses, SurfacesDrawnInTheDepthPassKeepAllTheirPixelsWhenLit) {
    // Low over the floor towards the horizon, where depth is least precise: a pixel whose lit
    // depth differed from its pre-pass depth would show the black background.
    GameObject& cam = camera->gameObject();
    cam.transform().SetPosition({0, 0.4f, -19});
    cam.transform().SetEulerAngles({3, 0, 0});
    caster->gameObject().SetActive(false);
    GlRenderer r(*display, world.log());
    ASSERT_TRUE(r.ok());
    const auto px = DrawAndRead(r, Record());
    int holes = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 320; ++x)
            if (Red(px, x, y) < 10) ++holes;
    EXPECT_EQ(holes, 0);
}

TEST_F(GlPasses, EveryLightingSetupCompilesAndDraws) {
    // Local lights around the box, up to more than the shader holds; fog of each kind; both
    // lighting paths; hard and soft shadows; a cut-out and a blended, unlit, material.
    for (int i = 0; i < glsl::MaxLocalLights + 2; ++i) {
        GameObject* g = world.CreateGameObject("Lamp");
        g->transform().SetPosition({static_cast<float>(i % 3) - 1, 1, static_cast<float>(i / 3) - 1});
        auto* l = g->AddComponent<Light>();
        l->type = i % 2 ? Light::Point : Light::Spot;
        l->range = 8;
    }
    MeshRenderer* cut = Box("Cut", {2, 1, 0}, {1, 1, 1});
    cut->material->alphaCutoff = 0.5f;
    MeshRenderer* glass = Box("Glass", {-2, 1, 0}, {1, 1, 1});
    glass->material->transparent = true;
    glass->material->unlit = true;
    glass->material->color.a = 0.5f;
    GlRenderer r(*display, world.log());
    ASSERT_TRUE(r.ok());
    for (int fog = 0; fog <= 3; ++fog)
        for (int setup = 0; setup < 4; ++setup) {
            FrameRecord f = Record();
            f.fog = fog > 0;
            f.fogMode = fog == 1   ? RenderSettings::Linear
                        : fog == 2 ? RenderSettings::Exponential
                                   : RenderSettings::ExponentialSquared;
            f.fogDensity = 0.05f;
            f.fogEndDistance = 30;
            f.perPixelLighting = setup & 1;
            f.softShadows = setup & 2;
            f.maxLights = fog * 3;  // 0, 3, 6 and 9 (more than the shader holds)
            const auto px = DrawAndRead(r, f);
            EXPECT_GT(Red(px, 20, 120), 20) << "fog " << fog << " setup " << setup;
        }
    EXPECT_FALSE(world.log().Contains("Error: "));
}

TEST_F(GlPasses, AfterTheFirstFrameALightComingOnBuildsNothingNew) {
    // A hand lamp over the floor, off at first, as the flashlight is when a map starts; a
    // cut-out surface beside the solid ones.
    GameObject* lamp = world.CreateGameObject("Lamp");
    lamp->transform().SetPosition({4, 2, 0});
    lamp->transform().SetEulerAngles({90, 0, 0});
    auto* spot = lamp->AddComponent<Light>();
    spot->type = Light::Spot;
    spot->range = 10;
    spot->spotAngle = 60;
    spot->intensity = 3;
    lamp->SetActive(false);
    Box("Cut", {-4, 1, 0}, {1, 1, 1})->material->alphaCutoff = 0.5f;
    GlRenderer r(*display, world.log());
    ASSERT_TRUE(r.ok());
    const Vector3 under = camera->WorldToScreenPoint({4, 0.1f, 0});
    const int ux = static_cast<int>(under.x), uy = static_cast<int>(under.y);
    for (bool soft : {false, true}) {
        auto record = [&] {
            FrameRecord f = Record();
            f.maxLights = 4;
            f.softShadows = soft;
            return f;
        };
        const int dark = Red(DrawAndRead(r, record()), ux, uy);
        const std::uint64_t builds = r.sceneProgramBuilds();
        EXPECT_GT(builds, 0u);
        lamp->SetActive(true);
        const int lit = Red(DrawAndRead(r, record()), ux, uy);
        EXPECT_EQ(r.sceneProgramBuilds(), builds) << "soft " << soft;
        EXPECT_GT(lit, dark) << "the lamp lit nothing";
        lamp->SetActive(false);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(world.log().Contains("Error: "));
}

}  // namespace
