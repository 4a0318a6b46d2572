#pragma once
// The on-screen console line of the player's interface: the "output" trigger shows the line
// at full opacity and fades it out over `fadeTime` seconds of frame time.
#include <string>

#include "engine/core/Component.h"

namespace game {

class PlayerConsoleLine : public engine::Component {
public:
    NB_TYPENAME(PlayerConsoleLine)
    float showTime = 2.0f;
    float fadeTime = 1.0f;

    void SetTrigger(const std::string& trigger);
    void Update() override;

    float alpha() const { return currentAlpha; }

private:
    void Apply();
    float elapsed = 0.0f;
    float currentAlpha = 0.0f;
    bool running = false;
};

}  // namespace game
