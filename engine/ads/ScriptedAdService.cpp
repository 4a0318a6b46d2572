/*
 * Answers advert requests from outcomes set in advance and records what was asked for. Each reply
 * is posted to a callback queue that the banners and adverts made here also share, so a caller
 * gets its answer after its request has returned.
 */
#include "engine/ads/ScriptedAdService.h"

#include <utility>

namespace engine {

ScriptedAdService::ScriptedAdService(World& world) : queue(std::make_shared<AdCallbackQueue>(world)) {}

LocalInterstitialAd* ScriptedAdService::OnScreen() const {
    // Adverts are held weakly, so one that nobody else keeps fails to lock and is passed over. The
    // raw pointer returned owns nothing.
    for (const auto& weak : adverts)
        if (auto ad = weak.lock(); ad && ad->onScreen()) return ad.get();
    return nullptr;
}

bool ScriptedAdService::CloseOnScreen() {
    LocalInterstitialAd* ad = OnScreen();
    return ad && ad->Close();
}

void ScriptedAdService::Initialize(InitializationCallback done) {
    ++initializeCalls;
    if (!done) return;
    // Copied now, so a later change to the field does not alter an answer already posted.
    InitializationStatus status = initializationStatus;
    queue->Post([status, done = std::move(done)] { done(status); });
}

std::shared_ptr<BannerView> ScriptedAdService::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                AdPosition position) {
    auto view = std::make_shared<LocalBannerView>(queue, adUnitId, size, position, bannerFills,
                                                  LocalBannerView::Screen{});
    banners.push_back(view);
    return view;
}

void ScriptedAdService::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                         InterstitialLoadCallback done) {
    interstitialRequests.push_back({adUnitId, request});
    ScriptedInterstitial outcome = otherLoads;
    // Each load uses up one queued outcome; with two queued, the third load gets otherLoads.
    if (!nextLoads.empty()) {
        outcome = std::move(nextLoads.front());
        nextLoads.pop_front();
    }
    std::shared_ptr<LocalInterstitialAd> ad;
    if (outcome.advertComes) {
        ad = std::make_shared<LocalInterstitialAd>(queue, adUnitId, outcome.responseInfo, outcome.openError,
                                                   LocalInterstitialAd::Screen{});
        adverts.push_back(ad);
    }
    std::optional<AdError> error;
    if (outcome.loadError) error = AdError{*outcome.loadError};
    if (!done) return;
    // The posted callback holds the advert, which keeps it alive until it is handed over.
    queue->Post([ad, error, done = std::move(done)] { done(ad, error); });
}

}  // namespace engine
