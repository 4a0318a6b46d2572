/*
 * Starts the ad service, if the World has one, and logs which adapters are ready and which are not
 * once it answers. The test-ads flag lives in the World's statics, so the advert controllers read
 * it through their World and need no AdsInitializer instance.
 */
#include "game/frontend/AdsInitializer.h"

#include "engine/ads/AdService.h"
#include "engine/core/World.h"

namespace game {

namespace {
struct AdsSwitch {
    bool testAds = false;
};
}  // namespace

bool AdsInitializer::testAds(engine::World& world) {
    return world.Statics<AdsSwitch>().testAds;
}

void AdsInitializer::SetTestAds(engine::World& world, bool on) {
    world.Statics<AdsSwitch>().testAds = on;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

void AdsInitializer::Start() {
    engine::AdService* service = engine::AdService::Of(world());
    if (!service) return;
    // The callback captures the World, not this component, so it does not depend on the component
    // still existing.
    engine::World* w = &world();
    // Nothing waits for the answer: each advert format loads when its own component asks.
    service->Initialize([w](const engine::InitializationStatus& status) {
        for (const auto& [name, adapter] : status.adapterStatusMap) {
            if (adapter.initializationState == engine::AdapterStatus::State::NotReady)
                w->log().Info("Adapter: " + name + " not ready.");
            else if (adapter.initializationState == engine::AdapterStatus::State::Ready)
                w->log().Info("Adapter: " + name + " is initialized.");
        }
    });
}

}  // namespace game
