#pragma once
// The frame counter: a little more than once a second of game time it shows the frame rate
// of the frame at which it refreshes. A frame of zero length gives no rate; the counter
// waits for the next frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class GameDebug : public engine::Component {
public:
    NB_TYPENAME(GameDebug)

    engine::Ref<engine::Text> fpsText;
    int framerate = 0;
    float timer = 0.0f;  // game time gathered since the last refresh

    void Update() override;
};

}  // namespace game
