#pragma once
// The ad-unit identifiers this build asks adverts for: a production and a test identifier
// for each format, and the keyword every interstitial request carries. They are build
// settings (CMake cache variables NB_AD_*), fixed for the life of the program.
#include <string>

namespace engine {

struct AdUnits {
    std::string bannerUnitId;
    std::string bannerTestUnitId;
    std::string interstitialUnitId;
    std::string interstitialTestUnitId;
    std::string interstitialKeyword;

    // The identifiers this build was made with.
    static const AdUnits& Build();
};

}  // namespace engine
