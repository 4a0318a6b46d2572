#pragma once
// The full-screen advert of a map scene. The player controller asks for one when the map
// starts and shows it when the respawn screen comes up. While it is on screen the listed
// objects are hidden, the listed sounds are off and the player is frozen; when it closes or
// fails to open all three come back and the next advert is asked for. One advert is held at
// a time; a failed load is not retried until the next close.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/IInterstitialAd.h"

namespace engine {
class AudioSource;
class GameObject;
class InterstitialAd;
struct AdError;
}  // namespace engine

namespace game {

class Player;

class AdInterstitialController : public engine::Component, public IInterstitialAd {
public:
    NB_TYPENAME(AdInterstitialController)
    NB_METHODS(AdInterstitialController, engine::Component,
               {"LoadInterstitialAd", &AdInterstitialController::LoadInterstitialAd},
               {"ShowAd", &AdInterstitialController::ShowAd})

    // The build's production and test ad-unit identifiers of the interstitial.
    static const std::string& adUnitId();
    static const std::string& adTestUnitId();

    bool adsShow = false;  // an advert has been shown; stays set
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;  // off while an advert is up
    std::vector<engine::Ref<engine::GameObject>> adsObjects;     // hidden while an advert is up
    engine::Ref<Player> player;                                  // frozen while an advert is up

    // Drops the held advert and asks for a new one.
    void LoadInterstitialAd() override;
    // Shows the held advert when it can be shown.
    void ShowAd() override;
    void OnAdFullScreenContentClosed();
    void OnAdFullScreenContentFailed(const engine::AdError& error);
    // Brings back what ShowAd hid, silenced and froze, and asks for the next advert.
    void OnAdClosed();

    void OnDisable() override;

private:
    void Hold(std::shared_ptr<engine::InterstitialAd> ad);
};

}  // namespace game
