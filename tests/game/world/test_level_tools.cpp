/*
 * Checks small world components and helpers on scenes built by hand: byte and collider helpers,
 * bulk switching of objects, gradual activation, rotation, fence laying and gizmo shapes.
 * Components that act over time are driven by explicit frames, so the expected results follow from
 * frame count and frame length. The others are called directly and judged by the objects or shapes
 * they leave behind. Two fixtures hold the setup that several tests share, one for the loader and
 * one for the fences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/LODGroup.h"
#include "game/world/DisableObjects.h"
#include "game/world/DrawGizmosShape.h"
#include "game/world/FenceSpawner.h"
#include "game/world/ObjectLoader.h"
#include "game/world/ObjectRotation.h"
#include "game/world/SharedAssetsTools.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector3;
namespace tools = game::SharedAssetsTools;

using ToolWorld = nbtest::QuietWorld;

// Scale multiplies component by component and wraps like a byte: 16 * 16 = 256 becomes 0, 2 * 3
// stays 6, and 255 * 2 = 510 becomes 254. DoubleInt remembers its constructor value apart from
// value, so assigning 9 leaves the default at 5.
TEST(SharedAssetsTools, Records) {
    EXPECT_EQ(tools::Vector3Byte::Scale({16, 2, 255}, {16, 3, 2}), (tools::Vector3Byte{0, 6, 254}));
    tools::DoubleInt d(5);
    d.value = 9;
    EXPECT_EQ(d.defaultValue(), 5);
    EXPECT_EQ(d.value, 9);
    tools::Vector2Byte v;
    EXPECT_EQ(v.x + v.y, 0);
}

// A box of size 2 at the origin reaches from -1 to 1 on each axis. The point (1, 0, 0) lies
// exactly on a face and counts as inside.
TEST(SharedAssetsTools, IsPointInCollider) {
    ToolWorld w;
    auto* box = w.world.CreateGameObject("Box")->AddComponent<engine::BoxCollider>();
    box->size = {2, 2, 2};
    struct Case {
        Vector3 point;
        bool inside;
    };
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{0.5f, -0.9f, 0.2f}, true}, Case{{1, 0, 0}, true},
                          Case{{2, 0, 0}, false}, Case{{0, 0, -2.5f}, false}})
        EXPECT_EQ(tools::Tools::IsPointInCollider(c.point, *box), c.inside) << c.point.x << "," << c.point.z;
}

TEST(DisableObjects, SwitchesEveryObjectOff) {
    ToolWorld w;
    auto* d = w.world.CreateGameObject("Disabler")->AddComponent<game::DisableObjects>();
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(w.world.CreateGameObject("O"));
    for (auto* o : objects) d->objects.emplace_back(o);
    // An empty slot in the list must be passed over without stopping the call.
    d->objects.emplace_back(nullptr);
    // The method is run by its name, so this also checks that Disable is registered under that
    // name.
    EXPECT_TRUE(d->CallMethod("Disable"));
    for (auto* o : objects) EXPECT_FALSE(o->activeSelf());
}

// Holds a number of switched-off parts and one loader that is to switch them on. The parts are
// kept here as well, so they can be counted even when the loader has no list.
struct LoaderWorld : ToolWorld {
    std::vector<engine::GameObject*> objects;
    game::ObjectLoader* loader = nullptr;

    game::ObjectLoader* Make(int n, bool withList = true) {
        for (int i = 0; i < n; ++i) {
            objects.push_back(world.CreateGameObject("Part " + std::to_string(i)));
            objects.back()->SetActive(false);
        }
        loader = world.CreateGameObject("Loader")->AddComponent<game::ObjectLoader>();
        // The list is optional: emplace creates it empty before the parts go in. With withList
        // false it stays unset, which the loader treats differently from a list with no entries.
        if (withList) {
            loader->objectToActivate.emplace();
            for (auto* o : objects) loader->objectToActivate->emplace_back(o);
        }
        return loader;
    }
    int Active() const {
        int n = 0;
        // Each activeSelf adds 0 or 1, so the sum is the number of parts switched on.
        for (auto* o : objects) n += o->activeSelf();
        return n;
    }
};

// With three parts, frames 1 to 3 switch on one part each. The repeat is still scheduled after the
// third, because the loader finds the end of the list only on the next call, which cancels and
// leaves nextIndex at 3.
TEST(ObjectLoader, SwitchesOnOneObjectPerRepeatThenCancels) {
    LoaderWorld w;
    w.Make(3);
    w.world.RunFrames(1);
    EXPECT_EQ(w.Active(), 1);
    EXPECT_TRUE(w.objects[0]->activeSelf());
    w.world.RunFrames(1);
    EXPECT_EQ(w.Active(), 2);
    w.world.RunFrames(1);
    EXPECT_EQ(w.Active(), 3);
    EXPECT_TRUE(w.loader->IsInvoking("Activate"));
    w.world.RunFrames(1);  // the fourth repeat cancels
    EXPECT_FALSE(w.loader->IsInvoking("Activate"));
    EXPECT_EQ(w.loader->nextIndex(), 3);
}

// The repeat interval comes from the length of the frame in which the loader starts. An interval
// of 0 would always be due again, so catching up must be limited to one call per frame. The last
// five frames leave room for the remaining parts and for the call that cancels.
TEST(ObjectLoader, AZeroIntervalStillActivatesOnePerFrame) {
    LoaderWorld w;
    w.Make(4);
    w.world.Frame(0.0f);  // the loader starts in a frame of no length: repeat interval 0
    EXPECT_LE(w.Active(), 1);
    for (int f = 0; f < 3; ++f) {
        const int before = w.Active();
        w.world.Frame(0.02f);
        EXPECT_LE(w.Active() - before, 1) << "frame " << f;
    }
    w.world.RunFrames(5);
    EXPECT_EQ(w.Active(), 4);
    EXPECT_FALSE(w.loader->IsInvoking("Activate"));
}

// The first frame makes one call and fixes the interval at 0.02 s. The second lasts 0.06 s, which
// is three intervals, so 1 + 3 = 4 parts are on after two frames.
TEST(ObjectLoader, ALongFrameCatchesUpEveryRepeat) {
    LoaderWorld w;
    w.Make(4);
    w.world.Frame(0.02f);  // starts with a repeat of 0.02 s; the first call comes at once
    EXPECT_EQ(w.Active(), 1);
    w.world.Frame(0.06f);  // three repeats fall due in this frame
    EXPECT_EQ(w.Active(), 4);
}

// An empty list still schedules the repeat, whose first call finds nothing left and cancels. A
// missing list schedules nothing at all, hence the check of IsInvoking without a name.
TEST(ObjectLoader, EmptyOrMissingList) {
    LoaderWorld empty;
    empty.Make(0);
    empty.world.RunFrames(2);
    EXPECT_FALSE(empty.loader->IsInvoking("Activate"));
    LoaderWorld none;
    none.Make(2, false);
    none.world.RunFrames(1);
    EXPECT_FALSE(none.loader->IsInvoking());
    none.loader->Activate();  // a binding's call without a list does nothing
    EXPECT_EQ(none.Active(), 0);
}

// Fifty frames of 0.02 s make one second, so a speed of 90 gives a turn of 90 degrees. An axis of
// length 2 must not double that.
TEST(ObjectRotation, TurnsAboutItsAxisAndNotAtAllWithoutOne) {
    ToolWorld w;
    auto* still = w.world.CreateGameObject("Still")->AddComponent<game::ObjectRotation>();
    still->speed = 90;
    auto* spin = w.world.CreateGameObject("Spin")->AddComponent<game::ObjectRotation>();
    spin->speed = 90;
    spin->axis = {0, 2, 0};  // the length does not matter
    spin->transform().SetPosition({3, 1, 0});
    w.world.RunFrames(50);
    // Normalising a zero axis would divide by zero and put NaN into the rotation. The component
    // has to leave the rotation untouched instead.
    const engine::Quaternion q = still->transform().rotation();
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
    EXPECT_EQ(q, engine::Quaternion::identity());
    EXPECT_NEAR(spin->transform().eulerAngles().y, 90.0f, 0.1f);
    // The object turns in place: its position is off the origin, so turning about the world's axis
    // would have moved it.
    EXPECT_EQ(spin->transform().position(), (Vector3{3, 1, 0}));
}

struct FenceWorld : ToolWorld {
    // This initialiser runs after the base class has made the world and before the constructor
    // body adds the ground. The order does no harm, because the ground is looked for only when
    // SpawnFences is called.
    game::FenceSpawner* spawner = MakeSpawner();

    FenceWorld() {
        // Ground under z in [-1, 3] and [5, 11], top at y = 0: a hole around z = 4.
        Ground({0, -0.5f, 1}, {4, 1, 4});
        Ground({0, -0.5f, 8}, {4, 1, 6});
    }
    // The box is centred on its position, so its top is at y = -0.5 + 1 / 2 = 0. Position and size
    // are set before Rebuild so that the collider is built with both.
    void Ground(Vector3 at, Vector3 size) {
        engine::GameObject* g = world.CreateGameObject("Ground");
        g->transform().SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->Rebuild();
    }
    // The spawner stands at y = 5, above the ground it has to find below. Five places 2 apart give
    // the candidates z = 0, 2, 4, 6 and 8.
    game::FenceSpawner* MakeSpawner() {
        engine::GameObject* g = world.CreateGameObject("Fences");
        g->transform().SetPosition({0, 5, 0});
        auto* s = g->AddComponent<game::FenceSpawner>();
        s->fencesDistance = 2;
        s->fencesHeight = 0.5f;
        s->fencesCount = 5;
        s->lodEnable = false;
        // Each fence gets a child with a LODGroup, so that the effect of lodEnable can be read
        // from the row's first grandchildren.
        s->fence = engine::Prefab{"Fence", [](engine::GameObject& root) {
                                      engine::GameObject* model =
                                          root.world().CreateGameObject("Model", &root.transform());
                                      model->AddComponent<engine::LODGroup>();
                                  }};
        return s;
    }
    std::vector<engine::Transform*> Row() const { return spawner->transform().children(); }
};

// Of the five candidates, z = 4 lies over the hole between 3 and 5 and is dropped without moving
// the later ones up. The others stand at ground height 0 plus fencesHeight 0.5.
TEST(FenceSpawner, LaysFencesOnTheGroundSkippingHolesAndFacingTheNext) {
    FenceWorld w;
    w.spawner->SpawnFences();
    auto row = w.Row();
    ASSERT_EQ(row.size(), 4u);
    const float zs[] = {0, 2, 6, 8};
    for (std::size_t k = 0; k < row.size(); ++k) {
        EXPECT_NEAR(row[k]->position().y, 0.5f, 1e-4f) << k;
        EXPECT_NEAR(row[k]->position().z, zs[k], 1e-4f) << k;
        auto* lod = row[k]->GetChild(0)->gameObject().GetComponent<engine::LODGroup>();
        EXPECT_FALSE(lod->enabled()) << k;
    }
    // The fences either side of the hole face each other across it; the last keeps its pose.
    for (std::size_t k = 0; k + 1 < row.size(); ++k) {
        Vector3 f = row[k]->forward();
        EXPECT_NEAR(f.z, 1.0f, 1e-4f) << k;
    }
    EXPECT_EQ(row.back()->rotation(), engine::Quaternion::identity());
    // The rays match the four fences laid, not the five places tried.
    EXPECT_EQ(w.spawner->debugRays.size(), 4u);
}

// SpawnFences removes its earlier row before laying a new one, so two runs give 4 fences and not
// 8. A count of 0 therefore works as a way to clear the row.
TEST(FenceSpawner, RunningAgainGivesTheSameRowAndZeroClearsIt) {
    FenceWorld w;
    w.spawner->lodEnable = true;
    w.spawner->SpawnFences();
    w.spawner->SpawnFences();
    auto row = w.Row();
    ASSERT_EQ(row.size(), 4u);
    EXPECT_TRUE(row[0]->GetChild(0)->gameObject().GetComponent<engine::LODGroup>()->enabled());
    int fences = 0;
    // Counting over the whole world also finds fences that were only detached from the spawner.
    // IsAlive leaves out objects that are destroyed but still listed.
    for (engine::GameObject* g : w.world.AllGameObjects()) fences += g->IsAlive() && g->name() == "Fence";
    EXPECT_EQ(fences, 4);
    w.spawner->fencesCount = 0;
    w.spawner->SpawnFences();
    EXPECT_TRUE(w.Row().empty());
}

// By default a shape is drawn at each child, moved by offset: the child at (4, 0, 0) gives (4, 1,
// 0). In Array mode the listed transforms replace the children, so the two shapes become one at
// (0, 1, 7).
TEST(DrawGizmosShape, ShapesAtChildrenOrListedPositions) {
    ToolWorld w;
    engine::GameObject* g = w.world.CreateGameObject("Marks");
    auto* gizmo = g->AddComponent<game::DrawGizmosShape>();
    gizmo->mesh = engine::MeshData::Box({1, 1, 1});
    gizmo->offset = {0, 1, 0};
    gizmo->size = {2, 2, 2};
    gizmo->color = {1, 0, 0, 1};
    for (float x : {1.0f, 4.0f})
        w.world.CreateGameObject("Child", &g->transform())->transform().SetPosition({x, 0, 0});
    auto shapes = gizmo->Draw();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[1].position, (Vector3{4, 1, 0}));
    EXPECT_EQ(shapes[1].scale, (Vector3{2, 2, 2}));
    EXPECT_TRUE(shapes[1].wire);

    engine::GameObject* listed = w.world.CreateGameObject("Listed");
    listed->transform().SetPosition({0, 0, 7});
    gizmo->objects = game::DrawGizmosShape::Array;
    gizmo->shapeDrawing = game::DrawGizmosShape::Full;
    gizmo->transforms.emplace_back(&listed->transform());
    shapes = gizmo->Draw();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].position, (Vector3{0, 1, 7}));
    EXPECT_FALSE(shapes[0].wire);

    // Drawn for every object only when not limited to the selection.
    EXPECT_FALSE(gizmo->DrawsWhen(false));
    EXPECT_TRUE(gizmo->DrawsWhen(true));
    // The flag says whether the objects count as selected. While drawOnSelected is set, false
    // yields 0 shapes; once it is cleared, false yields the one listed shape.
    EXPECT_EQ(game::ShowGizmos(w.world, false), 0);
    EXPECT_EQ(game::ShowGizmos(w.world, true), 1);
    gizmo->drawOnSelected = false;
    EXPECT_EQ(game::ShowGizmos(w.world, false), 1);
    // Switching draw off outranks the selection.
    gizmo->draw = false;
    EXPECT_FALSE(gizmo->DrawsWhen(true));
    game::HideGizmos(w.world);
    EXPECT_EQ(w.world.Find("Gizmos"), nullptr);
}

}  // namespace
