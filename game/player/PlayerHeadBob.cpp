/*
 * Turns the walking speed that Player computed into a steady up-and-down wave of the camera mount,
 * with one footstep per wave. Player has to step first, since cleanSpeed is read here in the same
 * physics step. The mount's own position holds the wave's phase; with the bob disabled, a private
 * counter takes over.
 */
#include "game/player/PlayerHeadBob.h"

#include "engine/core/GameObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerCameraTransform.h"
#include "game/player/PlayerSounds.h"

namespace game {

void PlayerHeadBob::Start() {
    scr_PlayerSteps = GetComponent<PlayerSounds>();
    scr_Player = GetComponent<Player>();
    if (Player* p = scr_Player.get()) startBobVertical = 10.0f * p->playerRadius * Player::cameraHeight;
}

void PlayerHeadBob::Footstep() {
    if (Player* p = scr_Player.get(); p && p->isCrouch) return;
    if (PlayerSounds* s = scr_PlayerSteps.get()) s->PlayWalkClip();
}

void PlayerHeadBob::FixedUpdate() {
    Player* p = scr_Player.get();
    if (!p) return;
    const float c = p->cleanSpeed;
    if (PlayerSounds* s = scr_PlayerSteps.get()) s->playerCleanSpeed = c;
    playerCleanSpeed = c;

    float a = c * bobSpeed * animationSpeedMultiplier;
    if (p->isRuning) a *= runAcceleration;
    if (p->isCrouch) a *= crouchDeceleration;
    _bobUpSpeed = a;

    PlayerCameraTransform* mount = headBob.get();
    if (bobEnabled) {
        if (p->isGrounded) {
            moveX = p->moveX;
            if (c > 0.01f && mount) {
                float& y = mount->localPosition.y;
                if (bobUp) {
                    // The limit is pulled in by one step, so y never passes the corner: with a =
                    // 0.01 the rise stops once y is 0.03 above the start.
                    if (y < startBobVertical + maxVerticalCornerBob - a) {
                        y += a;
                    } else {
                        bobUp = false;
                        // Flipping sides only at the top makes one full sway, left and right, span
                        // two vertical cycles.
                        bobRight = !bobRight;
                    }
                } else {
                    if (y > startBobVertical - maxVerticalCornerBob + a) {
                        y -= a;
                    } else {
                        bobUp = true;
                        Footstep();  // one step at each bottom of the bob
                    }
                }
                float& x = mount->localPosition.x;
                if (bobRight) {
                    if (x < maxHorizontalCornerBob) x += bobHorizontalSpeed * animationSpeedMultiplier;
                } else {
                    if (x > -maxHorizontalCornerBob) x -= bobHorizontalSpeed * animationSpeedMultiplier;
                }
            }
        }
        // In the air moveX keeps its last grounded value, so the roll holds until landing.
        if (mount) mount->RotZ = -(moveX * bobRotation);
    } else if (p->isGrounded) {
        // The same cycle around 0 keeps the footsteps in time without moving the camera.
        if (bobUp) {
            // Standing still makes a zero, so the counter rests and no step sounds.
            if (_bobSpeed < maxVerticalCornerBob - a) {
                _bobSpeed += a;
            } else {
                bobUp = false;
                bobRight = !bobRight;
            }
        } else {
            if (_bobSpeed > a - maxVerticalCornerBob) {
                _bobSpeed -= a;
            } else {
                bobUp = true;
                Footstep();
            }
        }
    }
}

}  // namespace game
