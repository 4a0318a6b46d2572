#pragma once
// A flat picture that turns about the vertical axis to face the camera drawing it (pixels
// with little alpha are dropped). Game code may change the picture every step (frame
// animations).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Billboard : public Component {
public:
    NB_TYPENAME(Billboard)

    void SetTexture(std::shared_ptr<Texture> t) { picture = std::move(t); }
    const std::shared_ptr<Texture>& texture() const { return picture; }

    Vector2 size{1.0f, 1.0f};  // world units, times the object's scale; centred on the object
    Color color = Color::white();
    float alphaCutoff = 0.5f;
    bool castShadows = false;

    // The world rotation shown to a camera at `cameraPosition`: only a yaw, so that the
    // picture's front (its -z side) points at the camera seen from above.
    Quaternion FacingRotation(Vector3 cameraPosition) const;

private:
    std::shared_ptr<Texture> picture;
};

}  // namespace engine
