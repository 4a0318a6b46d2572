#pragma once
// The advertising service of tests: every answer is set in advance and nothing is drawn.
// Answers still arrive the way the real ones do, on the main thread on a later frame.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdCallbackQueue.h"
#include "engine/ads/AdService.h"
#include "engine/ads/LocalAds.h"

namespace engine {

// The outcome of one interstitial load.
struct ScriptedInterstitial {
    bool advertComes = true;               // false: the callback gets no advert
    std::optional<std::string> loadError;  // set: the callback gets this error
    std::optional<std::string> openError;  // set: the advert fails to open with it
    std::optional<std::string> responseInfo = std::string("scripted response");

    static ScriptedInterstitial Loads() { return {}; }
    static ScriptedInterstitial FailsToLoad(std::string error) { return {false, std::move(error), {}, {}}; }
    static ScriptedInterstitial FailsToOpen(std::string error) {
        return {true, {}, std::move(error), std::string("scripted response")};
    }
};

class ScriptedAdService : public AdService {
public:
    explicit ScriptedAdService(World& world);

    // ---- The answers ----
    InitializationStatus initializationStatus;   // what Initialize reports
    std::deque<ScriptedInterstitial> nextLoads;  // outcomes of the coming loads, in order
    ScriptedInterstitial otherLoads;             // the outcome once nextLoads is empty
    bool bannerFills = true;

    // ---- What the game asked for ----
    struct InterstitialRequest {
        std::string adUnitId;
        AdRequest request;
    };
    int initializeCalls = 0;
    std::vector<InterstitialRequest> interstitialRequests;
    std::vector<std::shared_ptr<LocalBannerView>> banners;    // every banner view made
    std::vector<std::weak_ptr<LocalInterstitialAd>> adverts;  // every advert handed out

    // The advert on screen, or nullptr; CloseOnScreen closes it as the user would.
    LocalInterstitialAd* OnScreen() const;
    bool CloseOnScreen();

    void Initialize(InitializationCallback done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          InterstitialLoadCallback done) override;

private:
    std::shared_ptr<AdCallbackQueue> queue;
};

}  // namespace engine
