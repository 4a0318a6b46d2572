/*
 * Keeps the collected count and its label in step with pick-ups, and resets both on reload. The
 * base OnStart has to run first, because the total in the label is the size of the item list it
 * fills. A derived class raises the count through SetCount and then calls ApplyProgressRules,
 * which acts on the new value.
 */
#include "game/world/CountedItemsController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/common/PrefKeys.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/Player.h"
#include "game/world/WorldSettingsManager.h"

namespace game {

bool CountedItemsController::Reached(int count, int n, float share) {
    // With 10 items a share of 0.55 gives 5.5, so five items fall short and six reach it.
    const float threshold = static_cast<float>(n) * share;
    return threshold <= static_cast<float>(count);
}

void CountedItemsController::OnStart() {
    ItemsController::OnStart();
    if (Player* p = playerClass.get()) p->onDeath.Subscribe(*this, [this] { OnPlayerDeath(); });
    // Shows the label for the first time; before started() SetCount only stores the number.
    SetCount(0);
    if (difficultyLevel == -1)
        difficultyLevel =
            WorldSettingsManager::ClampDifficulty(world(), world().prefs().GetInt(prefs::kDifficultyLevel),
                                                  (std::string(TypeName()) + "'s preference").c_str());
}

void CountedItemsController::OnPlayerDeath() {
    Reload(true);
}

void CountedItemsController::Reload(bool broadcastRemote) {
    ItemsController::Reload(broadcastRemote);
    // The base reload replaces only missing items, so those still lying there would otherwise keep
    // the highlight.
    if (started()) SetLook(defaultCoin);
    SetCount(0);
}

void CountedItemsController::SetCount(int value) {
    count = value;
    if (!started()) return;
    if (engine::Text* label = CountText())
        label->text = countLabel + ": " + std::to_string(value) + "/" + std::to_string(itemCount());
}

void CountedItemsController::SetLook(const std::shared_ptr<engine::Material>& material) {
    for (const Item& record : items) {
        engine::GameObject* item = record.item.get();
        // The renderer is looked for on the first child, so an item without children keeps its
        // look.
        if (!item || item->transform().childCount() == 0) continue;
        if (auto* look = item->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>())
            look->material = material;
    }
}

void CountedItemsController::ApplyProgressRules() {
    if (difficultyLevel > 0 && Reached(count, itemCount(), kSpeedUpShare))
        if (NextbotsController* nbs = NextbotsController::instance(world()))
            for (auto& ref : nbs->nextbots)
                if (Nextbot* nb = ref.get()) {
                    // Assigned, not multiplied in, so repeating this on later pick-ups doesn't
                    // compound the speed-up.
                    nb->criticalSpeedMultiplier = kCriticalSpeedMultiplier;
                    nb->SetSpeed();
                }
    if (Reached(count, itemCount(), kHighlightShare)) SetLook(highlightCoin);
}

}  // namespace game
