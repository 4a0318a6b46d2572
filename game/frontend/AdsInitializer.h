#pragma once
// Starts the World's advertising service when it starts and writes each adapter's state to
// the log once the service answers. It also holds the switch that makes both advert formats
// use their test ad-unit identifiers; nothing in the game turns it on.
#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

class AdsInitializer : public engine::Component {
public:
    NB_TYPENAME(AdsInitializer)

    // The World's test-ads switch (false unless a build or a test sets it).
    static bool testAds(engine::World& world);
    static void SetTestAds(engine::World& world, bool on);

    void Start() override;
};

// "True" or "False", as the advert log lines write a flag.
const char* BoolText(bool value);

}  // namespace game
