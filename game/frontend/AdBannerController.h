#pragma once
// The banner at the bottom of the screen: made and loaded when the component starts, taken
// away for good when it is switched off.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class BannerView;
}

namespace game {

class AdBannerController : public engine::Component {
public:
    NB_TYPENAME(AdBannerController)
    NB_METHODS(AdBannerController, engine::Component, {"LoadAd", &AdBannerController::LoadAd},
               {"DestroyAd", &AdBannerController::DestroyAd})

    // The build's production and test ad-unit identifiers of the banner.
    static const std::string& adUnitId();
    static const std::string& adTestUnitId();

    std::shared_ptr<engine::BannerView> _bannerView;  // none at first

    void Start() override;
    void OnDisable() override;

    // Loads a banner, making the view first when there is none.
    void LoadAd();
    // Makes the banner view, destroying an earlier one first.
    void CreateBannerView();
    // Destroys the banner view, when there is one.
    void DestroyAd();
};

}  // namespace game
