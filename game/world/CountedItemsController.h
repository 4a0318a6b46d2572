#pragma once
// What the coin and key controllers share: a count of items collected since the last reload
// shown as "<label>: count/N", a small heal per pick-up, the nextbots' speed-up once 55 % of
// the items are taken (above the lowest difficulty), the highlight of the remaining items
// from 65 % on, and a reload whenever the local player dies.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/world/ItemsController.h"

namespace engine {
class Text;
}

namespace game {

class Player;

class CountedItemsController : public ItemsController {
public:
    NB_TYPENAME(CountedItemsController)

    // Shares of N from which the speed-up and the highlight apply.
    static constexpr float kSpeedUpShare = 0.55f;
    static constexpr float kHighlightShare = 0.65f;
    static constexpr float kCriticalSpeedMultiplier = 1.1f;

    // Whether `count` has reached `share` of `n`, compared in single precision as the
    // thresholds were tuned (N × 0.55 as a 32-bit float against the count).
    static bool Reached(int count, int n, float share);

    // ---- Scene fields ----
    engine::Ref<Player> playerClass;
    std::shared_ptr<engine::Material> defaultCoin;
    std::shared_ptr<engine::Material> highlightCoin;
    int difficultyLevel = 0;  // -1: the stored "difficultyLevel" at start

    void OnStart() override;
    void Reload(bool broadcastRemote) override;
    void OnPlayerDeath();

protected:
    explicit CountedItemsController(std::string label) : countLabel(std::move(label)) {}
    int Count() const { return count; }
    void SetCount(int value);
    virtual engine::Text* CountText() const = 0;
    // Steps 5 and 6 of a pick-up: speed-up and highlight.
    void ApplyProgressRules();
    void SetLook(const std::shared_ptr<engine::Material>& material);

private:
    std::string countLabel;
    int count = 0;
};

}  // namespace game
