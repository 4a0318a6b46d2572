#pragma once
// The advertising service of a World: initialisation, a banner view and interstitial adverts.
// The game asks for adverts by ad-unit identifier and hears back through callbacks, which a
// service always delivers on the main thread, on a later frame than the call that caused
// them, so a handler never runs inside the call it answers.
//
// A World holds at most one, as its service AdService (World::SetService<AdService>); without
// one the game asks for no adverts. Backends: ScriptedAdService (tests: outcomes set in
// advance, no screens) and PlaceholderAdService (the desktop: a banner strip and a full-screen
// advert with a close button, drawn locally). Neither contacts a network.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {

struct AdError {
    std::string message;
    const std::string& ToString() const { return message; }
};

// What an advert is asked for with.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdapterStatus {
    enum class State { NotReady = 0, Ready = 1 };
    State initializationState = State::NotReady;
    std::string description;
};

struct InitializationStatus {
    // Adapter name to its status.
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// A banner on screen. Destroy takes it off the screen for good; the last owner letting go
// of it destroys it too.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;
    virtual const std::string& adUnitId() const = 0;
};

// One loaded interstitial. Its events are raised by the service, on the main thread.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // The user closed the advert.
    Event<> onAdFullScreenContentClosed;
    // The advert could not open.
    Event<const AdError&> onAdFullScreenContentFailed;

    // Ready to be shown: loaded, not shown yet, not destroyed. Showing an advert that is not
    // ready raises the failed-to-open event.
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    // Releases the advert; it can no longer be shown, and its events stay quiet.
    virtual void Destroy() = 0;
    // Loggable text of the service's answer, or none.
    virtual std::optional<std::string> GetResponseInfo() const = 0;
};

class AdService {
public:
    // The World's advertising service, or nullptr.
    static AdService* Of(World& world) { return world.TryService<AdService>(); }

    using InitializationCallback = std::function<void(const InitializationStatus&)>;
    // Either an advert or an error; either may be missing.
    using InterstitialLoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

    virtual ~AdService() = default;
    virtual void Initialize(InitializationCallback done) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  InterstitialLoadCallback done) = 0;
};

}  // namespace engine
