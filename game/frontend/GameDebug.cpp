/*
 * Adds up frame time until the timer passes 1, then writes the current frame's rate, taken from
 * its unscaled time and cut to an integer: 0.016 gives 62.
 */
#include "game/frontend/GameDebug.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

void GameDebug::Update() {
    const engine::Time& time = world().time();
    if (timer > 1.0f) {
        const float frame = time.unscaledDeltaTime;
        if (!(frame > 0.0f)) return;
        framerate = static_cast<int>(1.0f / frame);
        timer = 0.0f;
        if (engine::Text* text = fpsText.get()) text->text = std::to_string(framerate);
    } else {
        timer += time.frameDeltaTime;
    }
}

}  // namespace game
