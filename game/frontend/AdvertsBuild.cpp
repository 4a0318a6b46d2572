/*
 * Creates the "Ads" object, adds the initialiser and then, if asked, the banner controller, and
 * hands the object back.
 */
#include "game/frontend/AdvertsBuild.h"

#include "game/frontend/AdBannerController.h"
#include "game/frontend/AdsInitializer.h"

namespace game {

engine::GameObject* BuildAdverts(engine::World& world, bool banner) {
    engine::GameObject* ads = world.CreateGameObject("Ads");
    ads->AddComponent<AdsInitializer>();
    if (banner) ads->AddComponent<AdBannerController>();
    return ads;
}

}  // namespace game
