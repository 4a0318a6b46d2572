// What a frame leaves out (hidden by the fog) and the order it draws the rest in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The camera stands at the origin looking down +z.
struct Culling : ::testing::Test {
    // Each test runs on a new fixture object and so on its own world: boxes, fog and quality
    // levels set in one test do not reach the next.
    World world{nbtest::QuietOptions()};

    void SetUp() override {
        world.Service<Display>().Open();
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
    }

    // The size is the full edge length, so a unit box reaches half a unit to each side of its
    // position. Object and material get the same name, which the tests look for in the draw
    // records.
    MeshRenderer* AddBox(const std::string& name, float ahead, float size = 1, bool transparent = false) {
        GameObject* g = world.CreateGameObject(name);
        g->transform().SetPosition({0, 0, ahead});
        g->AddComponent<MeshFilter>()->mesh = MeshData::Box({size, size, size});
        auto* r = g->AddComponent<MeshRenderer>();
        // Every box has a material of its own, so marking one transparent leaves the others solid.
        r->material = std::make_shared<Material>(Color::white(), name);
        r->material->transparent = transparent;
        return r;
    }

    void AddPicture(const std::string& name, float ahead) {
        GameObject* g = world.CreateGameObject(name);
        g->transform().SetPosition({0, 0, ahead});
        g->AddComponent<Billboard>()->SetTexture(Texture::SolidColor(2, 2, Color::red()));
    }

    // Runs one frame and gives the names in the order the first camera drew them. The at(0) throws
    // when the frame recorded no camera, so that case cannot pass for an empty picture.
    std::vector<std::string> Drawn() {
        world.RunFrames(1);
        std::vector<std::string> names;
        for (const DrawRecord& d : world.Service<RenderStats>().lastFrame().cameras.at(0).draws)
            names.push_back(d.name);
        return names;
    }
};

TEST_F(Culling, SolidNearToFarThenPicturesThenTransparentFarToNear) {
    // Made in a scrambled order; a floor the camera stands over counts as nearest.
    AddBox("SolidFar", 30);
    AddPicture("PictureFar", 25);
    AddBox("GlassNear", 4, 1, true);
    AddBox("SolidNear", 5);
    AddBox("GlassFar", 20, 1, true);
    AddPicture("PictureNear", 3);
    AddBox("SolidMid", 12);
    // Centred at 40 with edge 100, the box spans z -10 to 90 and so encloses the camera's depth.
    // Sorted by centre it would be the last of the solids; it is expected first.
    AddBox("Floor", 40, 100);
    // Transparent boxes run the other way, far to near, because blending needs what lies behind to
    // be drawn already.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Floor", "SolidNear", "SolidMid", "SolidFar", "PictureNear",
                                                 "PictureFar", "GlassFar", "GlassNear"}));
}

TEST_F(Culling, EdgesOfTheViewKeepWhatStillShows) {
    // 10 m ahead the 1280x720 view with 60 degrees vertically spans +-10.26 m across and
    // +-5.77 m up and down. A unit box 0.3 m past an edge still shows a sliver; 2 m past, none.
    struct Case {
        Vector3 offset;  // from the edge point, outwards
        const char* side;
    };
    const float halfW = 10.0f * std::tan(30.0f * Mathf::Deg2Rad) * 1280.0f / 720.0f;
    const float halfH = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    for (Case c : {Case{{1, 0, 0}, "right"}, Case{{-1, 0, 0}, "left"}, Case{{0, 1, 0}, "top"},
                   Case{{0, -1, 0}, "bottom"}}) {
        SCOPED_TRACE(c.side);
        // One component of the offset is not zero, so this is the middle of one side of the view
        // at depth 10.
        const Vector3 edge{c.offset.x * halfW, c.offset.y * halfH, 10};
        MeshRenderer* sliver = AddBox("Sliver", 0);
        MeshRenderer* gone = AddBox("Gone", 0);
        // With half a unit of box on each side, 0.3 outwards leaves 0.2 inside the edge. At 2.0
        // the inner side is 1.5 outside, and even at the box's back, z = 10.5, the view has
        // widened by only about 0.5 across.
        sliver->transform().SetPosition(edge + c.offset * 0.3f);
        gone->transform().SetPosition(edge + c.offset * 2.0f);
        world.RunFrames(1);
        const FrameRecord& f = world.Service<RenderStats>().lastFrame();
        EXPECT_NE(f.Find("Sliver"), nullptr);
        EXPECT_EQ(f.Find("Gone"), nullptr);
        // The next side reuses both names, and a box left standing could answer for the new one in
        // Find.
        world.DestroyImmediate(&sliver->gameObject());
        world.DestroyImmediate(&gone->gameObject());
    }
}

TEST_F(Culling, FogHidesWhatIsFullyInIt) {
    AddBox("Near", 30);
    AddBox("Far", 70);
    AddBox("FarGlass", 70, 1, true);  // still lays its fog colour over the sky
    AddBox("BigFar", 70, 40);         // its near side is within the fog's reach
    AddPicture("FarPicture", 70);
    auto& fog = world.Service<RenderSettings>();
    const auto drawn = [&](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };

    struct Case {
        bool on;
        RenderSettings::FogMode mode;
        float density, end;
        // Holds for the box and the picture at 70. Exponential squared leaves e^-12.25, far below
        // 1/512, so they go; plain exponential leaves e^-3.5, about 0.03, so they stay. Density 0
        // hides nothing, and a linear end of 50 falls short of 70 while 90 lies beyond it.
        bool farDrawn;
    };
    // Exponential squared 0.05 leaves 1/512 at 50 m; exponential 0.05 at 125 m.
    for (Case c : {Case{false, RenderSettings::ExponentialSquared, 0.05f, 300, true},
                   Case{true, RenderSettings::ExponentialSquared, 0.05f, 300, false},
                   Case{true, RenderSettings::ExponentialSquared, 0.0f, 300, true},
                   Case{true, RenderSettings::Exponential, 0.05f, 300, true},
                   Case{true, RenderSettings::Linear, 0.0f, 50, false},
                   Case{true, RenderSettings::Linear, 0.0f, 90, true}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " on " + std::to_string(c.on) + " end " +
                     std::to_string(c.end));
        // All five settings are written in every round, as the same world serves all cases and a
        // value from the case before would otherwise remain.
        fog.fog = c.on;
        fog.fogMode = c.mode;
        fog.fogDensity = c.density;
        fog.fogStartDistance = 0;
        fog.fogEndDistance = c.end;
        const auto names = Drawn();
        // These three must be drawn in every case, so a rule that dropped too much would fail here
        // even where Far is rightly gone.
        EXPECT_TRUE(drawn(names, "Near"));
        EXPECT_TRUE(drawn(names, "FarGlass"));
        EXPECT_TRUE(drawn(names, "BigFar"));
        EXPECT_EQ(drawn(names, "Far"), c.farDrawn);
        EXPECT_EQ(drawn(names, "FarPicture"), c.farDrawn);
    }
}

TEST_F(Culling, LowLevelsDrawFewerPixelsWithLightPerVertex) {
    AddBox("Box", 5);
    auto& q = world.Service<QualitySettings>();
    q.SetGraphicsTier(3);
    world.RunFrames(1);
    const FrameRecord& f = world.Service<RenderStats>().lastFrame();
    EXPECT_EQ(q.GetQualityLevel(), 3);  // a desktop's default
    EXPECT_EQ(f.renderScale, 1.0f);
    EXPECT_TRUE(f.perPixelLighting);
    for (int level : {0, 1}) {
        q.SetQualityLevel(level);
        // A record tells of a frame already drawn, so one has to run between setting the level and
        // reading its scale, lighting and shadows.
        world.RunFrames(1);
        const FrameRecord& low = world.Service<RenderStats>().lastFrame();
        SCOPED_TRACE(level);
        // The lower bound matters too: a scale of 0 would be less than 1 but leave no pixels to
        // draw.
        EXPECT_GT(low.renderScale, 0.0f);
        EXPECT_LT(low.renderScale, 1.0f);
        EXPECT_FALSE(low.perPixelLighting);
        EXPECT_FALSE(low.shadows);
    }
}

}  // namespace
