/*
 * Computes the share of a surface's own colour left after fog at a distance, by the chosen mode.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1.0f;
    distance = std::fmax(distance, 0.0f);
    switch (fogMode) {
        case Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Without this, equal start and end distances would divide by zero; the fog becomes a
            // hard step instead.
            if (span <= 1e-6f) return distance >= fogEndDistance ? 0.0f : 1.0f;
            return Mathf::Clamp01((fogEndDistance - distance) / span);
        }
        case Exponential:
            return Mathf::Clamp01(std::exp(-fogDensity * distance));
        case ExponentialSquared: {
            const float d = fogDensity * distance;
            return Mathf::Clamp01(std::exp(-d * d));
        }
    }
    return 1.0f;
}

}  // namespace engine
