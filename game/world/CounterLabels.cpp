/*
 * Matches each label to its controller's active state, touching it only on a difference.
 */
#include "game/world/CounterLabels.h"

#include "engine/core/GameObject.h"

namespace game {

void CounterLabels::Refresh() {
    for (const Entry& e : labels) {
        engine::GameObject* label = e.label.get();
        if (!label) continue;
        engine::GameObject* controller = e.controller.get();
        // A missing controller hides its label.
        const bool on = controller && controller->activeInHierarchy();
        if (label->activeSelf() != on) label->SetActive(on);
    }
}

}  // namespace game
