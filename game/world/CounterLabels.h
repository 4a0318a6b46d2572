#pragma once
// Shows each pick-up counter only while its controller's object is active, so the counter
// panel (shown in the coins and escape modes) reads "Coins" in one and "Keys" in the other.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class CounterLabels : public engine::Component {
public:
    NB_TYPENAME(CounterLabels)

    struct Entry {
        engine::Ref<engine::GameObject> label;
        engine::Ref<engine::GameObject> controller;
    };
    std::vector<Entry> labels;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
};

}  // namespace game
