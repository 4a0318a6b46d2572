/*
 * Fills the identifiers once, on the first call, from the NB_AD_* macros in field order.
 */
#include "engine/ads/AdUnits.h"

namespace engine {

const AdUnits& AdUnits::Build() {
    static const AdUnits units{NB_AD_BANNER_UNIT, NB_AD_BANNER_TEST_UNIT, NB_AD_INTERSTITIAL_UNIT,
                               NB_AD_INTERSTITIAL_TEST_UNIT, NB_AD_INTERSTITIAL_KEYWORD};
    return units;
}

}  // namespace engine
