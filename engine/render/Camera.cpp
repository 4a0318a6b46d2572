/*
 * Converts between world space and screen pixels for a symmetric perspective view, working
 * everything out anew on each call from the transform, the field of view and the screen size. For
 * points in front of the camera WorldToScreenPoint and ScreenToWorldPoint undo each other, and ray
 * directions are built on the latter.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/Matrix.h"

namespace engine {

Camera* Camera::main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    const Display* d = world().TryService<Display>();
    return d ? d->width() : 1280;
}

int Camera::pixelHeight() const {
    const Display* d = world().TryService<Display>();
    return d ? d->height() : 720;
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    const Matrix4x4 view = Matrix4x4::View(transform().position(), transform().rotation());
    const Vector3 v = view.MultiplyPoint3x4(p);
    const float halfTan = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Keeps the divisions below finite for a point in the camera's plane. Points behind come out
    // mirrored, so callers must test the returned z, which is the unclamped v.z.
    const float z = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
    const float ndcX = v.x / (z * halfTan * aspect());
    const float ndcY = v.y / (z * halfTan);
    return {(ndcX + 1.0f) * 0.5f * pixelWidth(), (ndcY + 1.0f) * 0.5f * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const float halfTan = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float ndcX = 2.0f * s.x / std::fmax(1.0f, static_cast<float>(pixelWidth())) - 1.0f;
    const float ndcY = 2.0f * s.y / std::fmax(1.0f, static_cast<float>(pixelHeight())) - 1.0f;
    // With a 60 degree field of view at 1280x720, pixel (1280, 360) at z = 10 gives ndc (1, 0) and
    // a local point near (10.26, 0, 10).
    const Vector3 local{ndcX * s.z * halfTan * aspect(), ndcY * s.z * halfTan, s.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenPointToRayDirection(Vector2 s) const {
    return (ScreenToWorldPoint({s.x, s.y, 1.0f}) - transform().position()).normalized();
}

}  // namespace engine
