#include "engine/render/Billboard.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Quaternion Billboard::FacingRotation(Vector3 cameraPosition) const {
    const Vector3 toCamera = cameraPosition - transform().position();
    // The front is the -z side, so +z points away from the camera.
    const float fx = -toCamera.x, fz = -toCamera.z;
    if (fx * fx + fz * fz < 1e-10f) {
        // Camera straight above or below: keep the object's own heading.
        const Vector3 f = transform().forward();
        return Quaternion::AngleAxis(std::atan2(f.x, f.z) * Mathf::Rad2Deg, Vector3::up());
    }
    return Quaternion::AngleAxis(std::atan2(fx, fz) * Mathf::Rad2Deg, Vector3::up());
}

}  // namespace engine
