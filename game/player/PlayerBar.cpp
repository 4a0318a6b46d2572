#include "game/player/PlayerBar.h"

#include <string>

#include "engine/ui/Text.h"

namespace game {

void PlayerBar::SetValue(int v) {
    value = v > 0 ? v : 0;
    Show();
}

void PlayerBar::AddValue(int d) {
    // Widen so a huge hit (Kill's -999 on a large value) cannot overflow.
    long long sum = static_cast<long long>(value) + d;
    value = sum >= 1 ? (sum > 0x7fffffff ? 0x7fffffff : static_cast<int>(sum)) : 0;
    Show();
}

void PlayerBar::Show() {
    if (engine::Text* t = valueText.get()) t->text = std::to_string(value);
}

}  // namespace game
