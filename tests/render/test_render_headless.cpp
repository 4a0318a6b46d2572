// The headless renderer: what a frame would draw, without SDL or GL.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Gives each test a fresh headless world with an open display and a camera at (0, 1.5, -10)
// looking along +z. The camera pointer refers to an object of the world and is valid only as long
// as that object is.
struct Scene : ::testing::Test {
    World world{nbtest::QuietOptions()};
    Camera* camera = nullptr;

    void SetUp() override {
        world.Service<Display>().Open();
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 1.5f, -10});
        camera = cam->AddComponent<Camera>();
    }

    // The size goes into the mesh, so the transform's scale is untouched, and each box has its own
    // material named after it. Tests find the box in a frame by the object name given here.
    MeshRenderer* AddBox(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1},
                         Color c = Color::white()) {
        GameObject* g = world.CreateGameObject(name);
        g->transform().SetPosition(at);
        g->AddComponent<MeshFilter>()->mesh = MeshData::Box(size);
        auto* r = g->AddComponent<MeshRenderer>();
        r->material = std::make_shared<Material>(c, name);
        return r;
    }

    // Runs one frame and returns the record kept by RenderStats. It is a reference, so finish with
    // a record, or look it up again, before calling this a second time.
    const FrameRecord& Frame() {
        world.RunFrames(1);
        return world.Service<RenderStats>().lastFrame();
    }
};

TEST_F(Scene, RecordsWhatEachCameraDraws) {
    AddBox("Floor", {0, -0.05f, 0}, {20, 0.1f, 20});
    auto* red = AddBox("Red", {0, 0.5f, 0}, {1, 1, 1}, Color::red());
    // The tint is multiplied in channel by channel: (1, 0, 0, 1) * (1, 1, 1, 0.5) gives the (1, 0,
    // 0, 0.5) expected below.
    red->instanceColor = Color{1, 1, 1, 0.5f};
    AddBox("Behind", {0, 1, -20});  // behind the camera
    auto& fog = world.Service<RenderSettings>();
    fog.fog = true;
    fog.fogMode = RenderSettings::Linear;
    fog.fogStartDistance = 5;
    fog.fogEndDistance = 50;

    const FrameRecord& f = Frame();
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_TRUE(f.fog);
    EXPECT_EQ(f.fogMode, RenderSettings::Linear);
    EXPECT_FLOAT_EQ(f.fogEndDistance, 50);
    EXPECT_EQ(f.width, 1280);
    ASSERT_NE(f.Find("Floor"), nullptr);
    const DrawRecord* r = f.Find("Red");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->color, (Color{1, 0, 0, 0.5f}));  // material colour times instance tint
    EXPECT_EQ(r->position, (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(f.Find("Behind"), nullptr);
    EXPECT_FALSE(f.cameras[0].clearsToSkybox);  // no skybox material set

    // Disabled renderers, inactive objects and a disabled camera draw nothing.
    red->SetEnabled(false);
    EXPECT_EQ(Frame().Find("Red"), nullptr);
    camera->SetEnabled(false);
    // A disabled camera leaves no camera record at all, not one with an empty draw list.
    EXPECT_TRUE(Frame().cameras.empty());
}

TEST_F(Scene, BillboardTurnsToFaceTheCamera) {
    GameObject* g = world.CreateGameObject("Bot");
    g->transform().SetPosition({4, 1, 0});
    g->transform().SetEulerAngles({0, 90, 0});  // edge-on to the camera unless turned
    auto* b = g->AddComponent<Billboard>();
    b->SetTexture(Texture::SolidColor(2, 2, Color::blue()));
    b->size = {2, 3};

    // Compares directions with the height difference removed, and separately requires the facing
    // to be level. The camera's position is read at each call, so the check still holds after the
    // camera has moved.
    auto facesCamera = [&](const DrawRecord& d) {
        Vector3 want = camera->transform().position() - d.position;
        want.y = 0;
        return Vector3::Angle(d.facing, want) < 0.5f && std::fabs(d.facing.y) < 1e-4f;
    };
    const DrawRecord* d = Frame().Find("Bot");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, DrawRecord::Billboard);
    EXPECT_TRUE(d->textured);
    EXPECT_TRUE(facesCamera(*d));
    EXPECT_NEAR(d->scale.x, 2, 1e-5);
    EXPECT_NEAR(d->scale.y, 3, 1e-5);
    // Only a yaw: the picture stays upright.
    EXPECT_NEAR((d->rotation * Vector3::up()).y, 1, 1e-5);

    // Now the camera is 4 units above the picture: the offset (6, 4, 6) must give a facing along
    // (6, 0, 6), so a picture that tilted up would fail.
    camera->transform().SetPosition({10, 5, 6});
    camera->transform().LookAt({4, 1, 0});
    // The pointer from the earlier frame is not used again, since a new frame has been recorded.
    d = Frame().Find("Bot");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(facesCamera(*d));
    // The object's own rotation is left to game code.
    EXPECT_LT(Vector3::Angle(g->transform().forward(), Vector3::right()), 0.01f);
}

TEST_F(Scene, CullingMasksOfCamerasAndLights) {
    auto* ui = AddBox("OnLayer5", {0, 1, 0});
    ui->gameObject().SetLayer(5);
    // The two masks are complements: this one is every layer but 5, the second camera's is layer 5
    // alone, so the box may appear in only one of the two records.
    camera->cullingMask = ~(1 << 5);
    GameObject* second = world.CreateGameObject("Overlay Camera");
    second->transform().SetPosition({0, 1.5f, -10});
    auto* cam2 = second->AddComponent<Camera>();
    cam2->cullingMask = 1 << 5;
    // The greater depth puts this camera second in the record, which the indices below rely on.
    cam2->depth = 1;
    // Clearing only depth keeps the first camera's colours on screen, and the record shows it as
    // clearsColor being false.
    cam2->clearFlags = Camera::DepthOnly;

    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    GameObject* flash = world.CreateGameObject("Flashlight");
    // With false the local transform is kept, so the lamp sits exactly at the camera, at (0, 1.5,
    // -10), as the last check expects.
    flash->transform().SetParent(&camera->transform(), false);
    auto* spot = flash->AddComponent<Light>();
    spot->type = Light::Spot;
    spot->SetEnabled(false);

    const FrameRecord& f = Frame();
    ASSERT_EQ(f.cameras.size(), 2u);
    EXPECT_EQ(f.cameras[0].name, "Main Camera");
    EXPECT_EQ(f.cameras[0].Find("OnLayer5"), nullptr);
    EXPECT_NE(f.cameras[1].Find("OnLayer5"), nullptr);
    EXPECT_FALSE(f.cameras[1].clearsColor);
    ASSERT_EQ(f.cameras[0].lights.size(), 1u);  // the switched-off flashlight is not there

    spot->SetEnabled(true);
    const auto& lights = Frame().cameras[0].lights;
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0].type, Light::Directional);
    EXPECT_EQ(lights[1].type, Light::Spot);
    EXPECT_LT(Vector3::Distance(lights[1].position, {0, 1.5f, -10}), 1e-4f);
}

TEST_F(Scene, SkyboxFromTheSettingsAndTheCameraClearFlags) {
    auto sky = std::make_shared<Material>(Color::white(), "FogSky");
    sky->SetColor("_Tint", Color{0.2f, 0.3f, 0.4f});
    world.Service<RenderSettings>().skybox = sky;
    // at() throws if no camera was recorded, where plain indexing would be undefined.
    const CameraRecord& c = Frame().cameras.at(0);
    EXPECT_TRUE(c.clearsToSkybox);
    EXPECT_EQ(c.skyTop, (Color{0.2f, 0.3f, 0.4f}));
    // Reads the frame that has just been drawn; calling Frame() here would draw another.
    EXPECT_EQ(world.Service<RenderStats>().lastFrame().skyboxName, "FogSky");
    camera->clearFlags = Camera::SolidColor;
    // The skybox material is still set, so this shows that the camera's clear flags have the last
    // word.
    EXPECT_FALSE(Frame().cameras.at(0).clearsToSkybox);
}

TEST_F(Scene, LodLevelByScreenHeightAndBias) {
    GameObject* tree = world.CreateGameObject("Tree");
    auto* near = AddBox("TreeNear", {0, 0, 0});
    auto* far = AddBox("TreeFar", {0, 0, 0});
    // The tree and both boxes are at the origin, so the children have no offset and follow the
    // tree wherever the cases put it.
    near->transform().SetParent(&tree->transform());
    far->transform().SetParent(&tree->transform());
    auto* lod = tree->AddComponent<LODGroup>();
    lod->size = 2;
    // Each number is the smallest screen height at which its level is drawn, in falling order;
    // below the last one nothing is drawn.
    lod->SetLODs({{0.5f, {near}}, {0.1f, {far}}});
    auto& quality = world.Service<QualitySettings>();
    quality.SetQualityLevel(3);  // bias 1

    struct Case {
        float distance;
        const char* drawn;  // nullptr: culled
    };
    // Screen height = 2 / (2 d tan 30deg) = 1.732 / d.
    for (Case c : {Case{2, "TreeNear"}, Case{5, "TreeFar"}, Case{30, nullptr}}) {
        // The tree is kept at the camera's height, so the distance is simply the offset along z.
        tree->transform().SetPosition({0, 1.5f, -10 + c.distance});
        const FrameRecord& f = Frame();
        const bool nearDrawn = f.Find("TreeNear") != nullptr, farDrawn = f.Find("TreeFar") != nullptr;
        SCOPED_TRACE(c.distance);
        // The null test comes first because building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(nearDrawn, c.drawn && std::string(c.drawn) == "TreeNear");
        EXPECT_EQ(farDrawn, c.drawn && std::string(c.drawn) == "TreeFar");
    }
    // A higher bias keeps detail further away: at 5 m, Ultra (2.0) gives 0.69 -> level 0.
    tree->transform().SetPosition({0, 1.5f, -5});
    quality.SetQualityLevel(5);
    EXPECT_NE(Frame().Find("TreeNear"), nullptr);
    // Switched off, the group draws every level.
    lod->SetEnabled(false);
    // This is 30 from the camera. With the bias still at 2 the height would be 0.115, which
    // selects only the far level, so seeing both proves that the group no longer chooses.
    tree->transform().SetPosition({0, 1.5f, 20});
    const FrameRecord& f = Frame();
    EXPECT_NE(f.Find("TreeNear"), nullptr);
    EXPECT_NE(f.Find("TreeFar"), nullptr);
}

TEST_F(Scene, QualityPresetsReachTheFrame) {
    auto& q = world.Service<QualitySettings>();
    EXPECT_EQ(q.names().front(), "Very Low");
    EXPECT_EQ(q.names().back(), "Ultra");
    q.SetQualityLevel(0);
    EXPECT_FALSE(Frame().shadows);
    // Levels outside the range are clamped and not refused: 99 becomes 5, and below, tier -4
    // becomes 1.
    q.SetQualityLevel(99);
    EXPECT_EQ(q.GetQualityLevel(), 5);
    EXPECT_TRUE(Frame().shadows);
    q.SetGraphicsTier(1);
    EXPECT_FALSE(Frame().perPixelLighting);
    q.SetGraphicsTier(-4);
    EXPECT_EQ(q.graphicsTier(), 1);
}

TEST_F(Scene, CameraScreenPointsAndMain) {
    EXPECT_EQ(Camera::main(world), camera);
    // A point straight ahead lands in the middle of the 1280 by 720 screen, and z is its distance
    // in front of the camera, here 10.
    Vector3 centre = camera->WorldToScreenPoint({0, 1.5f, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // Up on screen is up in the world, right is right.
    Vector3 p = camera->WorldToScreenPoint({1, 2.5f, 0});
    EXPECT_GT(p.x, 640);
    EXPECT_GT(p.y, 360);
    // The way back needs the z that WorldToScreenPoint returned, since x and y alone fix only a
    // ray.
    Vector3 back = camera->ScreenToWorldPoint(p);
    EXPECT_LT(Vector3::Distance(back, {1, 2.5f, 0}), 1e-3f);
}

TEST_F(Scene, HeadlessScreenshotWritesNothing) {
    const std::string path = std::string(NB_BINARY_DIR) + "/headless_shot.png";
    // A file left by an earlier run would make the check at the end fail, so it is removed first.
    std::remove(path.c_str());
    EXPECT_FALSE(world.Service<Display>().IsReal());
    EXPECT_FALSE(world.Service<Display>().SaveScreenshot(path));
    EXPECT_TRUE(world.log().Contains("no screenshot"));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(f, nullptr);
    // EXPECT_EQ does not stop the test, so a file that was opened after all still has to be
    // closed.
    if (f) std::fclose(f);
}

// A factor of 1 means no fog and 0 means nothing but fog. Linear at 15 gives (20 - 15) / (20 - 10)
// = 0.5 and is clamped outside 10 to 20. The squared mode squares density times distance: at 20
// that is 2 * 2, hence exp(-4). At 10 the product is 1, so both exponential modes agree.
TEST(Fog, FactorByMode) {
    World world(nbtest::QuietOptions());
    RenderSettings s(world);
    s.fog = true;
    s.fogStartDistance = 10;
    s.fogEndDistance = 20;
    s.fogDensity = 0.1f;
    struct Case {
        RenderSettings::FogMode mode;
        float distance, factor;
    };
    for (Case c :
         {Case{RenderSettings::Linear, 5, 1}, Case{RenderSettings::Linear, 15, 0.5f},
          Case{RenderSettings::Linear, 25, 0}, Case{RenderSettings::Exponential, 10, std::exp(-1.0f)},
          Case{RenderSettings::ExponentialSquared, 10, std::exp(-1.0f)},
          Case{RenderSettings::ExponentialSquared, 20, std::exp(-4.0f)}}) {
        s.fogMode = c.mode;
        EXPECT_NEAR(s.FogFactor(c.distance), c.factor, 1e-5) << c.mode << " at " << c.distance;
    }
    s.fog = false;
    // Distance no longer matters once fog is off, so the comparison can be exact.
    EXPECT_EQ(s.FogFactor(1000), 1.0f);
}

// The name _Color reads and writes the material's main colour, while other names are stored apart.
// A name that was never set reads as white, so HasColor is the way to tell unset from white.
TEST(MaterialColors, NamedPropertiesAndMainColour) {
    Material m(Color::red());
    EXPECT_EQ(m.GetColor("_Color"), Color::red());
    EXPECT_FALSE(m.HasColor("_Tint"));
    EXPECT_EQ(m.GetColor("_Tint"), Color::white());
    m.SetColor("_Tint", Color::green());
    EXPECT_EQ(m.GetColor("_Tint"), Color::green());
    m.SetColor("_Color", Color::blue());
    EXPECT_EQ(m.color, Color::blue());
}

// A 1x1 GIF of two frames: red for 100 ms, then blue for 200 ms.
std::vector<std::uint8_t> TwoFrameGif() {
    return {'G',  'I',  'F', '8', '9', 'a',  1, 0, 1, 0, 0x80, 0, 0,              // screen, 2-colour table
            0xFF, 0,    0,   0,   0,   0xFF,                                      // red, blue
            0x21, 0xF9, 4,   0,   10,  0,    0, 0,                                // 100 ms
            0x2C, 0,    0,   0,   0,   1,    0, 1, 0, 0, 2,    2, 0x44, 0x01, 0,  // pixel 0
            0x21, 0xF9, 4,   0,   20,  0,    0, 0,                                // 200 ms
            0x2C, 0,    0,   0,   0,   1,    0, 1, 0, 0, 2,    2, 0x4C, 0x01, 0,  // pixel 1
            0x3B};
}

TEST(Textures, DecodeFilesFramesAndBadInput) {
    World world(nbtest::QuietOptions());
    auto gif = Texture::LoadFramesGifFromMemory(TwoFrameGif(), &world.log());
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.delaysMs, (std::vector<int>{100, 200}));
    EXPECT_EQ(gif.frames[0]->GetPixel(0, 0), Color::red());
    EXPECT_EQ(gif.frames[1]->GetPixel(0, 0), Color::blue());

    // A PNG written to disk loads back with its rows top first.
    const std::string path = std::string(NB_BINARY_DIR) + "/texture_roundtrip.png";
    // Two pixels a row, four bytes each: red and green on top, blue and a transparent white below.
    // The row stride passed on is therefore 8, and the zero alpha at the end is what
    // HasTransparency finds.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, px.data(), 8));
    auto t = Texture::Load(path, &world.log());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->path(), path);
    // x comes first and y counts down from the top, so (1, 0) is the top right pixel and (0, 1)
    // the bottom left.
    EXPECT_EQ(t->GetPixel(1, 0), Color::green());
    EXPECT_EQ(t->GetPixel(0, 1), Color::blue());
    EXPECT_TRUE(t->HasTransparency());

    EXPECT_EQ(Texture::Load(std::string(NB_BINARY_DIR) + "/no_such.png", &world.log()), nullptr);
    EXPECT_TRUE(world.log().Contains("cannot open"));
    EXPECT_EQ(Texture::LoadFromMemory({1, 2, 3, 4}, &world.log()), nullptr);
    EXPECT_TRUE(world.log().Contains("cannot decode"));
    EXPECT_TRUE(Texture::LoadFramesGifFromMemory({'G', 'I', 'F'}, &world.log()).frames.empty());
    // A 2x2 picture needs 2 * 2 * 4 = 16 bytes; three are refused with a null texture, and so is a
    // width of zero.
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(3)), nullptr);
    EXPECT_EQ(Texture::FromPixels(0, 2, {}), nullptr);
}

TEST_F(Scene, MaterialTexturePathLoadedOnceAndMissingLoggedOnce) {
    auto* r = AddBox("Textured", {0, 1, 0});
    r->material->texturePath = std::string(NB_BINARY_DIR) + "/missing_texture.png";
    // The first frame meets the missing file; the second would log it again if the failure were
    // not remembered.
    Frame();
    Frame();
    int errors = 0;
    for (const auto& line : world.log().History())
        errors += line.find("missing_texture") != std::string::npos;
    EXPECT_EQ(errors, 1);
    // The box is still drawn, only without a texture: Find has to return a record for this line to
    // work.
    EXPECT_FALSE(Frame().Find("Textured")->textured);
}

TEST(Matrices, ProjectionAndInverse) {
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100);
    // Depth runs from -1 at the near plane to 1 at the far plane, the clip range OpenGL uses by
    // default.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.1f}).z, -1, 1e-4);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1, 1e-4);
    // Uneven scale together with rotation and translation, so an inverse that undid the parts in
    // the wrong order would not give the identity.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Matrix4x4 id = m * m.Inverse();
    // In a flat array of 16 the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1 : 0, 1e-5) << i;
    // The model matrix rotates like the quaternion does.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Vector3 a = Matrix4x4::TRS({}, q, {1, 1, 1}).MultiplyVector({0.3f, -1, 2}),
                  b = q * Vector3{0.3f, -1, 2};
    EXPECT_LT(Vector3::Distance(a, b), 1e-5f);
    // A point 5 units ahead of the viewer must come out at (0, 0, 5): view space keeps +z as
    // forward and does not flip it.
    const Vector3 v = Matrix4x4::View({1, 2, 3}, q).MultiplyPoint3x4(Vector3{1, 2, 3} + q * Vector3{0, 0, 5});
    EXPECT_LT(Vector3::Distance(v, {0, 0, 5}), 1e-4f);
}

}  // namespace
