/*
 * Holds the player's input, health, stamina, posture and interface state, and offers the calls
 * through which the joystick, nextbots and other code change it. Input calls mostly just store
 * values, while health and posture calls also update the bars or the controller and then notify
 * listeners through the on... callbacks. Start looks up the sibling components and the parts of
 * the stamina bar; whichever is absent is skipped where it would be used. Posture, camera height
 * and body size all derive from playerRadius.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/IControllableNextbot.h"
#include "game/common/IGameRules.h"
#include "game/common/IScreenNoise.h"
#include "game/common/RoomSession.h"
#include "game/player/JoystickController.h"
#include "game/player/PlayerCameraTransform.h"
#include "game/player/PlayerConsoleLine.h"
#include "game/player/PlayerHeadBob.h"
#include "game/player/PlayerSounds.h"

namespace game {

using engine::Vector3;

void Player::Start() {
    RegisterSingleton(world(), this);
    playerSounds = GetComponent<PlayerSounds>();
    scr_PlayerHeadBob = GetComponent<PlayerHeadBob>();
    if (engine::GameObject* bar = staminaBar.get()) {
        staminaRect = bar->GetComponent<engine::RectTransform>();
        staminaImage = bar->GetComponent<engine::Image>();
    }
    lastPosition = transform().position();
    if (engine::Component* l = localization.get()) l->CallMethod("Setlocalization");
}

// ---- IJoystickContrillable ----

void Player::UpButton(bool status) {
    isJumping = status;
}

// Standing height is ten radii: a radius of 0.17 gives 1.7. The centre sits at half the height,
// which keeps the bottom of the capsule at the object's origin in either posture.
void Player::MiddleButton() {
    isCrouch = false;
    float height = 10.0f * playerRadius;
    if (auto* cc = playerCharacterController.get()) {
        cc->height = height;
        cc->center = Vector3{0, height / 2.0f, 0};
    }
    SetCameraBase(height * cameraHeight);
    onCrouch(false);
}

void Player::DownButton(float force) {
    // The amount of force does not matter beyond being non-zero. While controlling, crouching is
    // accepted only in game mode 1.
    if (force == 0.0f) return;
    if (IsControlling() && RunningGameMode(world()) != 1) return;
    isCrouch = true;
    SetCameraBase(2.0f * playerRadius);
    // Three radii, so 0.51 for a radius of 0.17, with the camera at two radii, 0.34.
    float height = 3.0f * playerRadius;
    if (auto* cc = playerCharacterController.get()) {
        cc->height = height;
        cc->center = Vector3{0, height / 2.0f, 0};
    }
    onCrouch(true);
}

void Player::SpeedUpButton(bool isSpeedUp) {
    isRuning = isSpeedUp;
}

void Player::LinkJoyStick(JoystickController* joystick) {
    scr_JoystickController = joystick;
    // Takes over the run state already chosen on the joystick; unlinking with null leaves the
    // current one alone.
    if (joystick) isRuning = joystick->isSpeedUpButton;
}

void Player::Move(float x, float z, float speed) {
    moveX = x;
    moveZ = z;
    willSpeed = speed;
}

// ---- IPlayer ----

void Player::Kick(Vector3 force) {
    const Vector3 v = force * world().time().deltaTime();
    // Tested after the scaling, so a product that overflows is refused too, and the earlier
    // flyingVelocity survives.
    if (!(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))) {
        // A kick that is not a number would make the player's position one: refused.
        world().log().Error("Player: refused a kick that is not a finite number");
        return;
    }
    // Replaces the previous velocity, so kicks do not add up: the last one wins.
    flyingVelocity = v;
}

void Player::Hurt(int hurt, int cooldown) {
    // A hurt is dropped entirely, sound and callback included, while the cooldown runs or the
    // health is 0. God mode is checked later and spares only the health: the sound, the cooldown
    // and the callback still happen.
    if (hurtTime != 0 || healthBar.value == 0) return;
    _hitTime = hitTime;
    if (auto* s = playerSounds.get()) s->PlayPlayerClip("Hurt", 1.0f);
    this->hurtTime = cooldown;
    // Damage heals nobody: a negative hurt counts as none (and -INT_MIN is never taken).
    if (!godMode) healthBar.AddValue(-std::max(hurt, 0));
    // Raised after the damage, with the health the player is left with, like Heal and Kill.
    onHealthChanged(healthBar.value);
}

void Player::AddNoise(float noise) {
    // Every nextbot queues its noise every step: the overlay is looked up again only once it
    // is gone or the World's singletons changed, so the answer stays the one of the look-up.
    engine::World& w = world();
    IScreenNoise* overlay = noiseOverlay.get();
    // A missing overlay is not remembered as missing, so one that appears later is found by the
    // next call.
    if (!overlay || noiseOverlayVersion != w.singletonsVersion()) {
        overlay = IScreenNoise::instance(w);
        noiseOverlay = overlay;
        noiseOverlayVersion = w.singletonsVersion();
    }
    if (overlay) overlay->QueueNoise(noise);
}

void Player::Shake(Vector3 force) {
    if (auto* mount = camPos.get()) mount->Shake(force);
}

// ---- Health, bars and life ----

void Player::Heal(int heal) {
    healthBar.AddValue(heal);
    onHealthChanged(healthBar.value);
}

void Player::Eat(int eat) {
    if (famineEnabled) famineBar.AddValue(eat);
}

void Player::Drink(int drink) {
    if (thirstEnabled) thirstBar.AddValue(drink);
}

// Unlike Hurt, this ignores both god mode and the cooldown, and reports 0 to listeners directly.
void Player::Kill() {
    healthBar.AddValue(-999);
    if (auto* s = playerSounds.get()) s->PlayPlayerClip("Hurt", 1.0f);
    onHealthChanged(0);
}

void Player::Respawn() {
    healthBar.SetValue(kFullHealth);
    isDeath = false;
    // Hurt refuses damage while this is not 0. It is set before onRespawn, so listeners already
    // see a living, protected player.
    hurtTime = kRespawnProtectionSteps;
    onRespawn();
}

void Player::UpdateStaminaBar() {
    if (auto* r = staminaRect.get()) {
        // The bar shrinks from both ends towards the middle: stamina 0.5 spans 0.25 to 0.75, and 1
        // spans the full width.
        r->anchorMin = {0.5f - stamina / 2.0f, 0.0f};
        r->anchorMax = {0.5f + stamina / 2.0f, 1.0f};
    }
}

void Player::DecreaseStamina() {
    // In the air stamina drains only while the jump latch is on. On the ground, a cleanSpeed of 10
    // costs 0.5 per second.
    if (infinityStamina || IsControlling() || stamina <= 0.0f || (!isGrounded && !isJumping)) return;
    stamina += cleanSpeed * world().time().fixedDeltaTime * -0.05f;
    UpdateStaminaBar();
    if (auto* img = staminaImage.get()) img->SetEnabled(true);
}

void Player::IncreaseStamina() {
    if (infinityStamina || IsControlling()) return;
    // A full bar is hidden; DecreaseStamina shows it again.
    if (stamina >= 1.0f) {
        if (auto* img = staminaImage.get()) img->SetEnabled(false);
        return;
    }
    // Without stick input an empty bar refills in about 2.5 seconds, with input in about 5.
    stamina += world().time().fixedDeltaTime * (willSpeed == 0.0f ? 0.4f : 0.2f);
    UpdateStaminaBar();
}

void Player::OnFall() {
    if (fallVectorSpeed > 6.0f) {
        if (auto* s = playerSounds.get()) s->PlayFallClip();
        onFall();
    }
    // Cleared after soft landings as well, so the next fall is measured from zero; a speed of
    // exactly 6 still counts as soft.
    fallVectorSpeed = 0.0f;
}

// ---- Position, speed and flags ----

void Player::Teleport(Vector3 pos, float rotY) {
    auto* cc = playerCharacterController.get();
    // The controller is off while the transform is written, so the jump is not made under an
    // active controller. It is switched on afterwards whatever its state was before.
    if (cc) cc->SetEnabled(false);
    transform().SetPositionAndRotation(pos, engine::Quaternion::Euler(0, rotY, 0));
    if (cc) cc->SetEnabled(true);
}

void Player::SetPlayerSpeed(float value) {
    speedMultiplier = value;
    if (auto* bob = scr_PlayerHeadBob.get())
        bob->animationSpeedMultiplier = (1.0f - viscosityMultiplier) * value;
}

void Player::ChangeMass(float weight) {
    // A weight of 75 gives the radius 0.17, and 150 gives 0.34. The controller's height is not
    // touched here; MiddleButton and DownButton compute it from the radius.
    playerRadius = weight / 75.0f * 0.17f;
    SetCameraBase(cameraHeight * 10.0f * playerRadius);
}

void Player::SetCameraBase(float y) {
    // The bob's rest height and the mount must get the same value, or the two would disagree about
    // where the camera rests.
    if (auto* bob = scr_PlayerHeadBob.get()) bob->startBobVertical = y;
    if (auto* mount = camPos.get()) mount->localPosition = Vector3{0, y, 0};
}

// ---- Interface controls ----

void Player::ToggleFL(bool value) {
    onFLToggle(value);
}

void Player::ToggleCNBSound() {
    engine::GameObject* go = controlableNextbot.get();
    IControllableNextbot* nb = go ? go->GetComponent<IControllableNextbot>() : nullptr;
    if (!nb) return;  // playing as a person: there is no nextbot sound to switch
    nb->RemoteToggleSound();
    // Reads the state back from the nextbot, so the button shows what it reports and not an
    // assumed flip.
    CNBSoundButton(nb->SoundEnabled());
}

void Player::CNBSoundButton(bool adEnabled) {
    engine::Image* img = toggleSoundNextbot.get();
    if (!img) return;
    // Index 0 is the off picture and 1 the on picture, so the list needs both entries. The tint is
    // borrowed from the joystick and stays unchanged without one.
    img->sprite = toggleSoundNextbotSprite[adEnabled ? 1 : 0];
    if (JoystickController* j = JoystickController::instance(world()))
        img->color = adEnabled ? j->enabledButtonColor : j->disabledButtonColor;
}

void Player::SetVoice(bool on) {
    if (IRoomAvatar* local = session::Of(world()).LocalAvatar()) local->SetVoice(on);
}

void Player::EnableMicro(bool m) {
    JoystickController* j = JoystickController::instance(world());
    if (m) {
        SetVoice(true);
        microTime = 0.0f;
        if (auto* img = microImage.get(); img && j) img->color = j->enabledButtonColor;
    } else {
        // Switching off does not end the voice here: it only sets the hold time, and the image
        // keeps its colour for now.
        microTime = kMicroHold;
    }
}

void Player::printConsole(const std::string& text) {
    // Fires on each call, even when the text is the same; the new text replaces the old.
    if (auto* a = consoleA.get()) a->SetTrigger("output");
    if (auto* t = consoleT.get()) t->text = text;
}

}  // namespace game
