#include "game/player/PlayerCamera.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerCameraTransform.h"

namespace game {

namespace {
constexpr const char* kSensitivityKey = "sensitivity";
}

void PlayerCamera::Start() {
    // The stored value is a slider position; anything else (a damaged or hand-edited file)
    // reads as the default.
    float s = world().prefs().GetFloatInRange(kSensitivityKey, 0.0f, 1.0f, kDefaultSensitivity);
    if (s == 0.0f) s = kDefaultSensitivity;  // the slider's left end reads back as the default
    if (auto* bar = sensitivityBar.get()) bar->SetValueWithoutNotify(s);
    SetSensitivity(s);
}

void PlayerCamera::OnDrag(const engine::PointerEventData& eventData) {
    Look(eventData.delta);
}

void PlayerCamera::Look(engine::Vector2 delta) {
    if (engine::Transform* body = cameraBody.get())
        body->Rotate(engine::Vector3::up(), delta.x * sens.y, engine::Space::Self);
    const float a = std::fabs(delta.y) * sens.x;
    // A step that would pass the limit is dropped whole.
    if (delta.y < 0.0f) {
        if (cameraRot < cameraRotHorizonLock - a) cameraRot += a;
    } else if (delta.y > 0.0f) {
        if (cameraRot > a - cameraRotHorizonLock) cameraRot -= a;
    }
    if (auto* mount = cameraPos.get()) mount->rotX = cameraRot;
}

std::string PlayerCamera::SensitivityText(float s) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, s);
    std::string text(buf, r.ptr);
    return text.size() > 4 ? text.substr(0, 4) : text;
}

void PlayerCamera::SetSensitivity(float s) {
    sens = {s, s};
    if (auto* t = sensitivityText.get()) t->text = SensitivityText(s);
    world().prefs().SetFloat(kSensitivityKey, s);
}

}  // namespace game
