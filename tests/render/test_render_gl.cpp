// A real frame under Xvfb, read back from the window and checked pixel by pixel.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <set>

#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/VirtualDisplay.h"
#include "tests/render/MesaUnderSanitizers.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VirtualDisplaySuite.h"

using namespace engine;

namespace {

// A picture as tightly packed RGB, three bytes a pixel with the top row first. Screen points count
// y from the bottom, so At flips the row: with h = 720, y = 715 reads row 4. Points outside the
// picture read the nearest edge pixel, and a picture must have been loaded before At is called.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // (x, y) from the bottom-left, as screen points are.
    Color At(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(h - 1 - y, 0, h - 1);
        const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
};

// Asks for three channels whatever the file holds, which is the layout At indexes. The pixels are
// copied into the vector, so the decoder's buffer is freed here; on failure px is left as it was.
bool Load(const std::string& path, Image& img) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    if (!data) return false;
    img.px.assign(data, data + static_cast<std::size_t>(img.w) * img.h * 3);
    stbi_image_free(data);
    return true;
}

class GlFrame : public nbtest::VirtualDisplaySuite<1280, 720> {};

// Puts the size into the mesh and leaves the transform's scale alone. Each box gets a material of
// its own, so making one unlit does not affect the others.
MeshRenderer* Box(World& world, const std::string& name, Vector3 at, Vector3 size, Color c,
                  bool unlit = false) {
    GameObject* g = world.CreateGameObject(name);
    g->transform().SetPosition(at);
    g->AddComponent<MeshFilter>()->mesh = MeshData::Box(size);
    auto* r = g->AddComponent<MeshRenderer>();
    r->material = std::make_shared<Material>(c, name);
    r->material->unlit = unlit;
    return r;
}

TEST_F(GlFrame, SmallSceneWithFogAndABillboard) {
    World world(nbtest::QuietOptions(false));
    Display& display = world.Service<Display>();
    DisplayOptions d;
    d.vsync = false;
    // The last log line is added to the failure message; the history is checked first because
    // back() on an empty one is undefined.
    ASSERT_TRUE(display.Open(d)) << (world.log().History().empty() ? "" : world.log().History().back());
    ASSERT_TRUE(display.IsReal());
    ASSERT_EQ(display.width(), 1280);
    ASSERT_EQ(display.height(), 720);

    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 2, -10});
    cam->transform().SetEulerAngles({8, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    auto sky = std::make_shared<Material>(Color::white(), "Sky");
    sky->SetColor("_Tint", Color{0.55f, 0.7f, 0.9f});
    auto& settings = world.Service<RenderSettings>();
    settings.skybox = sky;
    settings.fog = true;
    settings.fogMode = RenderSettings::ExponentialSquared;
    // Thin enough to leave the marked objects recognisable: at about 12 units the factor is
    // exp(-(0.12 * 0.12)), roughly 0.99.
    settings.fogDensity = 0.01f;
    settings.fogColor = Color{0.6f, 0.6f, 0.6f};

    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>()->intensity = 0.9f;

    Box(world, "Floor", {0, -0.05f, 5}, {40, 0.1f, 40}, Color{0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 4; ++i)
        Box(world, "Crate" + std::to_string(i), {-6.0f + i * 1.5f, 0.5f, 6}, {1, 1, 1},
            Color{0.7f, 0.5f, 0.3f});
    // A green panel, unlit so its colour is known; to the left of the view.
    Box(world, "Green", {-3, 2, 2}, {1.5f, 1.5f, 0.1f}, Color::green(), true);

    // A magenta picture set edge-on: it only shows wide if it turns to the camera.
    GameObject* bot = world.CreateGameObject("Bot");
    bot->transform().SetPosition({3, 2, 2});
    bot->transform().SetEulerAngles({0, 90, 0});
    auto* bb = bot->AddComponent<Billboard>();
    bb->size = {2, 2};
    std::vector<std::uint8_t> pic(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = &pic[(static_cast<std::size_t>(y) * 32 + x) * 4];
            // 28 of the 32 columns are opaque, so on a picture 2 units wide the magenta reaches
            // 0.875 from the centre.
            const bool inside = x >= 2 && x < 30 && y >= 2 && y < 30;  // a transparent rim
            p[0] = 255, p[1] = 0, p[2] = 255, p[3] = inside ? 255 : 0;
        }
    bb->SetTexture(Texture::FromPixels(32, 32, pic));

    world.RunFrames(2);
    const std::string path = std::string(NB_BINARY_DIR) + "/render_small_scene.png";
    ASSERT_TRUE(display.SaveScreenshot(path));
    Image img;
    ASSERT_TRUE(Load(path, img));
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);

    // Not blank: sky, floor, crates, fog and the two marked objects give many colours.
    std::set<unsigned> colours;
    // Takes every 97th pixel, about 9500 of 921600. A row of 1280 is no multiple of 97, so the
    // samples shift sideways from row to row and do not stay in the same columns.
    for (std::size_t i = 0; i + 2 < img.px.size(); i += 3 * 97)
        colours.insert(img.px[i] << 16 | img.px[i + 1] << 8 | img.px[i + 2]);
    EXPECT_GT(colours.size(), 20u);

    // The limits are loose so that a little fog or filtering does not fail the colour tests.
    auto isGreen = [](Color c) { return c.g > 0.7f && c.r < 0.25f && c.b < 0.25f; };
    auto isMagenta = [](Color c) { return c.r > 0.7f && c.b > 0.7f && c.g < 0.25f; };
    // The panel is 0.1 thick and centred on z = 2, so 1.95 is the face turned to the camera.
    const Vector3 g = camera->WorldToScreenPoint({-3, 2, 1.95f});
    EXPECT_TRUE(isGreen(img.At(static_cast<int>(g.x), static_cast<int>(g.y))));
    // The sky above the horizon is the sky's tint, not the clear colour.
    const Color top = img.At(640, 715);
    // Blue is what tells the sky from the fog: 0.9 against 0.6. Red alone would not, as the fog's
    // 0.6 lies within 0.08 of 0.55.
    EXPECT_NEAR(top.b, 0.9f, 0.08f);
    EXPECT_NEAR(top.r, 0.55f, 0.08f);

    // The picture's centre and points near its left and right edges are magenta.
    const Vector3 c = camera->WorldToScreenPoint({3, 2, 2});
    // 0.8 stays inside the opaque 0.875 even though the picture, turned about 14 degrees towards
    // the camera, looks slightly narrower (0.875 * 0.97 is 0.85).
    const Vector3 edge = camera->WorldToScreenPoint(Vector3{3, 2, 2} + (cam->transform().right() * 0.8f));
    const int halfWidth = static_cast<int>(edge.x - c.x);
    // With a width near zero the three samples below would all hit the centre, and an edge-on
    // picture could pass.
    ASSERT_GT(halfWidth, 20);
    EXPECT_TRUE(isMagenta(img.At(static_cast<int>(c.x), static_cast<int>(c.y))));
    EXPECT_TRUE(isMagenta(img.At(static_cast<int>(c.x) + halfWidth, static_cast<int>(c.y))));
    EXPECT_TRUE(isMagenta(img.At(static_cast<int>(c.x) - halfWidth, static_cast<int>(c.y))));
    // Its transparent rim is dropped: just outside the picture is not magenta.
    const Vector3 outside = camera->WorldToScreenPoint(Vector3{3, 2, 2} + cam->transform().right() * 1.3f);
    EXPECT_FALSE(isMagenta(img.At(static_cast<int>(outside.x), static_cast<int>(c.y))));

    // The record of the same frame says it faced the camera.
    const DrawRecord* rec = world.Service<RenderStats>().lastFrame().Find("Bot");
    ASSERT_NE(rec, nullptr);
    Vector3 want = cam->transform().position() - rec->position;
    // The picture turns by yaw alone, so only the horizontal direction is compared.
    want.y = 0;
    EXPECT_LT(Vector3::Angle(rec->facing, want), 0.5f);

    // The overlay hook runs after the scene and before the swap.
    int overlays = 0;
    // Subscribed after the first two frames, so the one frame that follows must bring the count to
    // exactly 1.
    auto overlayLink = display.onOverlay.Subscribe([&] { ++overlays; });
    world.RunFrames(1);
    EXPECT_EQ(overlays, 1);
}

TEST_F(GlFrame, CullingMaskHidesALayerInPixels) {
    World world(nbtest::QuietOptions(false));
    Display& display = world.Service<Display>();
    ASSERT_TRUE(display.Open());
    GameObject* cam = world.CreateGameObject("Cam");
    cam->transform().SetPosition({0, 0, -5});
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = Camera::SolidColor;
    camera->backgroundColor = Color::black();
    MeshRenderer* red = Box(world, "Red", {0, 0, 0}, {2, 2, 0.1f}, Color::red(), true);
    red->gameObject().SetLayer(3);

    std::vector<unsigned char> px;
    int w = 0, h = 0;
    world.RunFrames(1);
    ASSERT_TRUE(display.ReadPixels(px, w, h));
    // ReadPixels gives four bytes a pixel, unlike Image with its three. The box covers the centre,
    // so the row order does not matter here.
    const std::size_t mid = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_GT(px[mid], 200);
    // Clears bit 3 and keeps the other layers. The bright reading before it proves the box was in
    // view, so the dark one after it comes from the mask.
    camera->cullingMask = ~(1 << 3);
    world.RunFrames(1);
    ASSERT_TRUE(display.ReadPixels(px, w, h));
    EXPECT_LT(px[mid], 20);
}

}  // namespace
