// Nextbot descriptor records and the tier table on arbitrary JSON, read against the shipped
// content folder (so the pictures and sounds a record names load as in the game). Whatever
// loads keeps every number in its documented range, so the game's products stay finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "game/nextbots/NextbotContent.h"

namespace {

bool Within(float v, float lo, float hi) {
    return v >= lo && v <= hi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log log;
    log.SetEchoToStderr(false);
    auto json = engine::content::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                           "fuzz.json", log);
    if (!json) return 0;
    if (auto a = game::NextbotAttributeFromJson(*json, "fuzz.json", NB_CONTENT_DIR, log)) {
        if (!a->texture || !Within(a->gifTime, 0.001f, 10) || !Within(a->audioVolume, 0.01f, 1) ||
            !Within(a->audioRange, 0, 1000) || a->hurtRange.x < 0 || a->hurtRange.x > 1000 ||
            a->hurtRange.y < 0 || a->hurtRange.y > 1000 || !Within(a->killForce, 0, 10000) ||
            !Within(a->kickForce, 0, 10000) || !Within(a->moovingTime, 0, 3600) ||
            !Within(a->stopingMoovingTime, 0, 3600) || !Within(a->noiseNextbotDistance, 0, 1000))
            std::abort();
    }
    for (const game::NextbotTierClass& t : game::TierTableFromJson(&*json, "fuzz.json", log)) {
        if (t.difficultyLevelSpeedMultiplier.size() != 4) std::abort();
        for (float m : t.difficultyLevelSpeedMultiplier)
            if (!std::isfinite(t.defaultSpeed * m * t.playerSpeedMultiplier * 10.0f) ||
                !std::isfinite(t.acceleration * m * t.angularSpeed))
                std::abort();
    }
    return 0;
}
