/*
 * Requests, holds and shows a full-screen advert, and switches the listed objects, sounds and the
 * player off around it. LoadInterstitialAd drops the held advert and starts a request; a good
 * answer reaches Hold, which keeps the advert and subscribes to its close and failure events.
 * ShowAd needs a held advert that reports it can be shown. Both end events meet in OnAdClosed,
 * which restores the scene and starts the next load.
 */
#include "game/frontend/AdInterstitialController.h"

#include <utility>

#include "engine/ads/AdService.h"
#include "engine/ads/AdUnits.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frontend/AdsInitializer.h"
#include "game/player/Player.h"

namespace game {

const std::string& AdInterstitialController::adUnitId() {
    return engine::AdUnits::Build().interstitialUnitId;
}

const std::string& AdInterstitialController::adTestUnitId() {
    return engine::AdUnits::Build().interstitialTestUnitId;
}

void AdInterstitialController::LoadInterstitialAd() {
    // The old advert goes before the request is sent, so ShowAd does nothing until Hold has taken
    // a new one.
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    const bool test = AdsInitializer::testAds(world());
    const std::string& unit = test ? adTestUnitId() : adUnitId();
    engine::AdRequest request;
    request.keywords.push_back(engine::AdUnits::Build().interstitialKeyword);
    if (engine::AdService* service = engine::AdService::Of(world())) {
        // The answer may come after this component is gone, so the callback keeps a Ref and asks
        // it again instead of using `this`. The World pointer serves the error log, which needs no
        // controller.
        engine::Ref<AdInterstitialController> self(this);
        engine::World* w = &world();
        service->LoadInterstitial(
            unit, request,
            [self, w](std::shared_ptr<engine::InterstitialAd> ad, std::optional<engine::AdError> error) {
                if (!ad || error) {
                    w->log().Error("interstitial ad failed to load an ad with error : " +
                                   (error ? error->ToString() : std::string()));
                    // An advert that arrives together with an error is destroyed as well, not
                    // held.
                    if (ad) ad->Destroy();
                    return;
                }
                if (AdInterstitialController* controller = self.get()) {
                    controller->Hold(std::move(ad));
                } else {
                    ad->Destroy();  // the scene that asked for it is gone
                }
            });
    }
    world().log().Info(std::string("InterstitialAd loading... test ad ") + BoolText(test));
}

void AdInterstitialController::Hold(std::shared_ptr<engine::InterstitialAd> ad) {
    std::optional<std::string> response = ad->GetResponseInfo();
    world().log().Info("Interstitial ad loaded with response : " + response.value_or(std::string()));
    // When two loads are both answered, the later advert replaces the earlier one. The comparison
    // keeps an advert that is delivered twice from being destroyed while it is still wanted.
    if (interstitial && interstitial != ad) interstitial->Destroy();
    interstitial = std::move(ad);
    interstitial->onAdFullScreenContentClosed.Subscribe(*this, [this] { OnAdFullScreenContentClosed(); });
    interstitial->onAdFullScreenContentFailed.Subscribe(
        *this, [this](const engine::AdError& error) { OnAdFullScreenContentFailed(error); });
}

void AdInterstitialController::ShowAd() {
    const bool canShow = interstitial && interstitial->CanShowAd();
    world().log().Info(std::string("ShowAd ") + BoolText(canShow));
    if (!canShow) return;
    for (const auto& object : adsObjects)
        if (engine::GameObject* go = object.get()) go->SetActive(false);
    for (const auto& source : audioSources)
        if (engine::AudioSource* s = source.get()) s->SetEnabled(false);
    if (Player* p = player.get()) p->isFreezing = true;
    // Marked before showing: an advert that fails to open answers through OnAdClosed, which
    // only undoes the freeze once the advert counts as shown.
    adsShow = true;
    // OnAdClosed resets `interstitial` through the next load; this second pointer keeps the advert
    // alive until Show returns.
    std::shared_ptr<engine::InterstitialAd> ad = interstitial;  // a handler may replace it
    ad->Show();
}

void AdInterstitialController::OnAdFullScreenContentClosed() {
    OnAdClosed();
}

void AdInterstitialController::OnAdFullScreenContentFailed(const engine::AdError& error) {
    OnAdClosed();
    world().log().Info(error.ToString());
}

void AdInterstitialController::OnAdClosed() {
    if (!adsShow) return;
    for (const auto& object : adsObjects)
        if (engine::GameObject* go = object.get()) go->SetActive(true);
    for (const auto& source : audioSources)
        if (engine::AudioSource* s = source.get()) s->SetEnabled(true);
    if (Player* p = player.get()) p->isFreezing = false;
    LoadInterstitialAd();
}

void AdInterstitialController::OnDisable() {
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    world().log().Info("InterstitialAd destroyed");
}

}  // namespace game
