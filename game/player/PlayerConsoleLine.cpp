#include "game/player/PlayerConsoleLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace game {

void PlayerConsoleLine::SetTrigger(const std::string& trigger) {
    if (trigger != "output") return;
    elapsed = 0.0f;
    running = true;
    currentAlpha = 1.0f;
    Apply();
}

void PlayerConsoleLine::Update() {
    if (!running) return;
    elapsed += world().time().deltaTime();
    float t = elapsed - showTime;
    currentAlpha = t <= 0.0f ? 1.0f : (fadeTime > 0.0f ? 1.0f - t / fadeTime : 0.0f);
    if (currentAlpha <= 0.0f) {
        currentAlpha = 0.0f;
        running = false;
    }
    Apply();
}

void PlayerConsoleLine::Apply() {
    // The fade rides on a group on the line's object so the text keeps its own colour.
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = currentAlpha;
    group->blocksRaycasts = false;
}

}  // namespace game
