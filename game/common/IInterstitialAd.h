#pragma once
// The full-screen advert of a map scene as the player controller drives it (the front end's
// AdInterstitialController implements it): one is asked for when the map starts and shown
// when the respawn screen comes up after a death. Without one the respawn screen appears all
// the same.
namespace game {

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    // Drops the held advert and asks for a new one.
    virtual void LoadInterstitialAd() = 0;
    // Shows the held advert when it can be shown.
    virtual void ShowAd() = 0;
};

}  // namespace game
