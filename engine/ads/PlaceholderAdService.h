#pragma once
// The advertising service of the desktop: adverts drawn by the game itself, with no network.
// A banner is a strip at the bottom of the screen (canvas "Advert Banner"); an interstitial
// covers the screen (canvas "Advert") until its "Close" button is pressed. Every load finds
// an advert; every callback comes on the main thread on a later frame, as a real service's.
#include <memory>
#include <string>

#include "engine/ads/AdCallbackQueue.h"
#include "engine/ads/AdService.h"

namespace engine {

class PlaceholderAdService : public AdService {
public:
    explicit PlaceholderAdService(World& world);

    void Initialize(InitializationCallback done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          InterstitialLoadCallback done) override;

private:
    World& world;
    std::shared_ptr<AdCallbackQueue> queue;
};

}  // namespace engine
