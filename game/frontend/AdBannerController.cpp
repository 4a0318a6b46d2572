/*
 * Keeps one banner view, which the first load creates and later loads reuse until it is destroyed.
 * Start leads to LoadAd, which makes the view when there is none and then sends it a request;
 * OnDisable takes the view down again.
 */
#include "game/frontend/AdBannerController.h"

#include "engine/ads/AdService.h"
#include "engine/ads/AdUnits.h"
#include "engine/core/World.h"
#include "game/frontend/AdsInitializer.h"

namespace game {

const std::string& AdBannerController::adUnitId() {
    return engine::AdUnits::Build().bannerUnitId;
}

const std::string& AdBannerController::adTestUnitId() {
    return engine::AdUnits::Build().bannerTestUnitId;
}

void AdBannerController::Start() {
    LoadAd();
}

void AdBannerController::OnDisable() {
    DestroyAd();
}

void AdBannerController::LoadAd() {
    if (!_bannerView) CreateBannerView();
    engine::AdRequest request;
    world().log().Info("Loading banner ad.");
    // Still null here when the World has no ad service, so the pointer is checked again after the
    // attempt to create the view.
    if (_bannerView) _bannerView->LoadAd(request);
}

void AdBannerController::CreateBannerView() {
    world().log().Info("Creating banner view");
    if (_bannerView) DestroyAd();
    engine::AdService* service = engine::AdService::Of(world());
    if (!service) return;  // a World without adverts shows no banner
    const std::string& unit = AdsInitializer::testAds(world()) ? adTestUnitId() : adUnitId();
    _bannerView = service->CreateBannerView(unit, engine::AdSize::Banner(), engine::AdPosition::Bottom);
}

void AdBannerController::DestroyAd() {
    if (!_bannerView) return;
    world().log().Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

}  // namespace game
