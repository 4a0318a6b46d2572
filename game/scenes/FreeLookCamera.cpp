/*
 * Gathers turning and movement from all touches and the keyboard each frame, then writes rotation
 * and position once. Yaw and pitch are kept as plain angles, read from the transform on the first
 * frame that has input available, so the camera starts with the view the scene gave it.
 */
#include "game/scenes/FreeLookCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"

namespace game {

void FreeLookCamera::Update() {
    engine::World& w = world();
    engine::Input* input = w.TryService<engine::Input>();
    if (!input) return;
    if (!initialised) {
        engine::Vector3 e = transform().eulerAngles();
        yaw = e.y;
        // Euler angles may come back as 0 to 360; 350 becomes -10, so the pitch clamp below
        // doesn't throw the view to 89.
        pitch = e.x > 180 ? e.x - 360 : e.x;
        initialised = true;
    }
    float half = static_cast<float>(w.Service<engine::Display>().width()) * 0.5f;
    engine::Vector3 move{};
    for (const engine::Touch& t : input->allTouches()) {
        if (t.position.x >= half) {
            yaw += t.deltaPosition.x * turnDegreesPerPixel;
            pitch = engine::Mathf::Clamp(pitch - t.deltaPosition.y * turnDegreesPerPixel, -89.0f, 89.0f);
        } else {
            // Distance from the left half's centre steers like a joystick.
            engine::Vector2 c{half * 0.5f, static_cast<float>(w.Service<engine::Display>().height()) * 0.3f};
            // On a 1280 by 720 display the centre is (320, 216) and full deflection is 320 pixels
            // away, so a touch at x = 480 gives 0.5.
            engine::Vector2 d = engine::Vector2::ClampMagnitude((t.position - c) / (half * 0.5f), 1.0f);
            move += engine::Vector3{d.x, 0, d.y};
        }
    }
    if (input->GetKey(SDL_SCANCODE_W)) move.z += 1;
    if (input->GetKey(SDL_SCANCODE_S)) move.z -= 1;
    if (input->GetKey(SDL_SCANCODE_D)) move.x += 1;
    if (input->GetKey(SDL_SCANCODE_A)) move.x -= 1;
    engine::Quaternion q = engine::Quaternion::Euler(pitch, yaw, 0);
    transform().SetRotation(q);
    // Clamping the sum stops W and D together, or keys plus touch, from moving faster than
    // moveSpeed. Rotating by `q` makes forward follow the pitch too, so looking up climbs.
    transform().SetPosition(transform().position() +
                            q * engine::Vector3::ClampMagnitude(move, 1.0f) * moveSpeed * w.time().deltaTime());
}

}  // namespace game
