#pragma once
// Adverts made on this machine, shared by the scripted and the placeholder services: an
// interstitial and a banner whose screens are whatever the service gives them (drawn UI, or
// nothing but a record). Every event goes through the service's AdCallbackQueue, so it reaches
// the game on the main thread on a later frame, and a destroyed advert raises nothing more.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdCallbackQueue.h"
#include "engine/ads/AdService.h"

namespace engine {

class LocalInterstitialAd : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitialAd> {
public:
    struct Screen {
        std::function<void(LocalInterstitialAd&)> open;  // the advert covers the screen
        std::function<void()> close;                     // and leaves it
    };
    // `openError`: the advert fails to open with this text when shown.
    LocalInterstitialAd(std::weak_ptr<AdCallbackQueue> queue, std::string adUnitId,
                        std::optional<std::string> responseInfo, std::optional<std::string> openError,
                        Screen screen);
    ~LocalInterstitialAd() override;

    bool CanShowAd() const override { return !isDestroyed && !wasShown; }
    void Show() override;
    void Destroy() override;
    std::optional<std::string> GetResponseInfo() const override { return response; }

    // The user closes the advert on screen; the closed event follows on a later frame. False
    // when it is not on screen.
    bool Close();
    bool onScreen() const { return isOnScreen; }
    bool destroyed() const { return isDestroyed; }
    const std::string& adUnitId() const { return unitId; }

private:
    void Raise(std::function<void(LocalInterstitialAd&)> event);
    std::weak_ptr<AdCallbackQueue> queue;
    std::string unitId;
    std::optional<std::string> response;
    std::optional<std::string> openError;
    Screen screen;
    bool wasShown = false;
    bool isOnScreen = false;
    bool isDestroyed = false;
};

class LocalBannerView : public BannerView {
public:
    struct Screen {
        std::function<void()> show;  // the banner strip appears
        std::function<void()> hide;  // and goes
    };
    // `fills`: whether a load finds an advert to show.
    LocalBannerView(std::weak_ptr<AdCallbackQueue> queue, std::string adUnitId, AdSize size,
                    AdPosition position, bool fills, Screen screen);
    ~LocalBannerView() override;

    void LoadAd(const AdRequest& request) override;
    void Destroy() override;
    const std::string& adUnitId() const override { return unitId; }

    AdSize size() const { return bannerSize; }
    AdPosition position() const { return bannerPosition; }
    int loadCount() const { return loads; }
    int destroyCalls() const { return destroys; }  // every call, the repeated ones included
    bool destroyed() const { return isDestroyed; }
    bool onScreen() const { return isOnScreen; }

private:
    std::weak_ptr<AdCallbackQueue> queue;
    std::string unitId;
    AdSize bannerSize;
    AdPosition bannerPosition;
    bool fills;
    Screen screen;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int loads = 0;
    int destroys = 0;
    bool isDestroyed = false;
    bool isOnScreen = false;
};

}  // namespace engine
