/*
 * Keeps the state of each advert and calls the screen functions it was given, leaving the drawing
 * to them. An interstitial opens and closes its screen at once, but its events are posted to the
 * queue. A banner's load is posted whole, so the strip appears only on delivery. Both hold the
 * queue weakly: once it is gone, events and loads are dropped silently.
 */
#include "engine/ads/LocalAds.h"

#include <utility>

namespace engine {

LocalInterstitialAd::LocalInterstitialAd(std::weak_ptr<AdCallbackQueue> q, std::string adUnitId,
                                         std::optional<std::string> responseInfo,
                                         std::optional<std::string> failToOpen, Screen s)
    : queue(std::move(q)),
      unitId(std::move(adUnitId)),
      response(std::move(responseInfo)),
      openError(std::move(failToOpen)),
      screen(std::move(s)) {}

LocalInterstitialAd::~LocalInterstitialAd() {
    if (isOnScreen && screen.close) screen.close();
}

// The posted callback holds the advert weakly, so a waiting event neither keeps it alive nor
// reaches one released or destroyed in the meantime. The advert must be owned by a shared_ptr;
// otherwise the weak pointer is empty and the event is lost.
void LocalInterstitialAd::Raise(std::function<void(LocalInterstitialAd&)> event) {
    auto q = queue.lock();
    if (!q) return;
    std::weak_ptr<LocalInterstitialAd> self = weak_from_this();
    q->Post([self, event = std::move(event)] {
        if (auto ad = self.lock(); ad && !ad->isDestroyed) event(*ad);
    });
}

void LocalInterstitialAd::Show() {
    if (!CanShowAd()) {
        const AdError error{isDestroyed ? "The advert was destroyed." : "The advert was already shown."};
        Raise([error](LocalInterstitialAd& ad) { ad.onAdFullScreenContentFailed.Invoke(error); });
        return;
    }
    // Set before the open error is looked at, so a failed opening uses the advert up too: a second
    // Show reports that it was already shown.
    wasShown = true;
    if (openError) {
        const AdError error{*openError};
        Raise([error](LocalInterstitialAd& ad) { ad.onAdFullScreenContentFailed.Invoke(error); });
        return;
    }
    isOnScreen = true;
    if (screen.open) screen.open(*this);
}

bool LocalInterstitialAd::Close() {
    if (!isOnScreen) return false;
    // Cleared before the screen closes, so a repeated Close returns false and the destructor does
    // not close the screen again.
    isOnScreen = false;
    if (screen.close) screen.close();
    Raise([](LocalInterstitialAd& ad) { ad.onAdFullScreenContentClosed.Invoke(); });
    return true;
}

void LocalInterstitialAd::Destroy() {
    if (isDestroyed) return;
    isDestroyed = true;
    if (isOnScreen) {
        isOnScreen = false;
        if (screen.close) screen.close();
    }
    onAdFullScreenContentClosed.Clear();
    onAdFullScreenContentFailed.Clear();
}

LocalBannerView::LocalBannerView(std::weak_ptr<AdCallbackQueue> q, std::string adUnitId, AdSize size,
                                 AdPosition position, bool bannerFills, Screen s)
    : queue(std::move(q)),
      unitId(std::move(adUnitId)),
      bannerSize(size),
      bannerPosition(position),
      fills(bannerFills),
      screen(std::move(s)) {}

LocalBannerView::~LocalBannerView() {
    *alive = false;
    if (isOnScreen && screen.hide) screen.hide();
}

void LocalBannerView::LoadAd(const AdRequest&) {
    if (isDestroyed) return;
    ++loads;
    auto q = queue.lock();
    if (!q) return;
    // The callback captures a plain `this`, so it must test this token first: the banner is its
    // only owner, and expiry means the banner is gone. With two loads waiting, the second finds
    // the strip on screen and does nothing.
    std::weak_ptr<bool> living = alive;
    q->Post([this, living] {
        if (living.expired() || isDestroyed || !fills || isOnScreen) return;
        isOnScreen = true;
        if (screen.show) screen.show();
    });
}

void LocalBannerView::Destroy() {
    ++destroys;
    if (isDestroyed) return;
    isDestroyed = true;
    if (isOnScreen) {
        isOnScreen = false;
        if (screen.hide) screen.hide();
    }
}

}  // namespace engine
