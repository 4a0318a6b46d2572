// Every ladder of every shipped map takes the real player up: standing at its foot facing
// it and pushing the stick forward, the body rises and steps off onto the top it leads to.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "tests/e2e/GameFixture.h"

namespace {

using engine::Vector3;

class Ladders : public ::testing::TestWithParam<const char*> {};

TEST_P(Ladders, EveryLadderTakesThePlayerToItsTop) {
    e2e::GameOptions o;
    o.scene = GetParam();
    e2e::Game g(o);
    ASSERT_TRUE(g.ok);
    game::Player& player = *g.player;

    struct Ladder {
        std::string name;
        Vector3 foot, fwd;
        float top;
    };
    std::vector<Ladder> ladders;
    for (engine::GameObject* go : g.world.AllGameObjects()) {
        if (!go->CompareTag("Ladder") && !go->CompareTag("NextbotLadder")) continue;
        auto* box = go->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << go->Path();
        EXPECT_TRUE(box->isTrigger) << go->Path();
        Vector3 fwd = go->transform().forward();
        fwd.y = 0;
        fwd = fwd.normalized();
        const Vector3 pos = go->transform().position();
        ladders.push_back({go->Path() + " (" + go->tag() + ")", pos, fwd, box->bounds().max().y - 1.0f});
    }
    ASSERT_FALSE(ladders.empty());

    for (const Ladder& l : ladders) {
        SCOPED_TRACE(l.name);
        const float yaw = std::atan2(l.fwd.x, l.fwd.z) * engine::Mathf::Rad2Deg;
        player.Teleport(l.foot - l.fwd * 0.6f + Vector3{0, 0.05f, 0}, yaw);
        g.world.RunFrames(5);
        ASSERT_TRUE(player.isGrounded);
        player.Move(0, 1, 1);
        // 2 units a second up, then a step onto the top.
        const int steps = static_cast<int>((l.top - l.foot.y + 1.0f) / 2.0f * 50.0f) + 60;
        float highest = -1e9f;
        for (int s = 0; s < steps; ++s) {
            g.world.RunFrames(1);
            highest = std::max(highest, player.transform().position().y);
            // Over the edge: let go before walking off the far side.
            if (engine::Vector3::Dot(player.transform().position() - l.foot, l.fwd) > 0.6f) break;
        }
        player.Move(0, 0, 0);
        g.world.RunFrames(10);
        const Vector3 at = player.transform().position();
        if (highest < l.top - 0.1f) {
            ADD_FAILURE() << "climbed to " << highest << " only; the top is at " << l.top;
            continue;
        }
        EXPECT_NEAR(at.y, l.top, 0.3f) << "not standing on the top";
        EXPECT_GT(engine::Vector3::Dot(at - l.foot, l.fwd), 0.2f) << "not over the edge";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, Ladders, ::testing::Values("Yard", "Building", "Maze"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
