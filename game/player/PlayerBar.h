#pragma once
// One of the player's numeric bars (health, famine, thirst): a value and the text showing it.
// The value never reads below 0 and the text never shows a negative number; nothing caps it
// above (callers keep health at or below 100).
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

struct PlayerBar {
    int value = 0;
    engine::Ref<engine::Text> valueText;

    // v when v > 0, else 0 ("0").
    void SetValue(int v);
    // value + d; a result below 1 is stored and shown as 0.
    void AddValue(int d);

private:
    void Show();
};

}  // namespace game
