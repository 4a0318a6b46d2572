/*
 * Creates the map's Timer and hands it to the player controller, with or without a canvas to show
 * it on.
 */
#include "game/world/TimerSetup.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/player/PlayerController.h"
#include "game/world/Timer.h"

namespace game {

namespace {

// The player controller must already be in the scene. If the object or its component is missing,
// nothing is linked and the clock simply runs without it.
void LinkPlayerController(MapSceneContext& ctx, Timer* timer) {
    if (engine::GameObject* object = ctx.world.Find("Player Controller"))
        if (auto* controller = object->GetComponent<PlayerController>()) controller->timer = timer;
}

}  // namespace

void SetUpTimer(MapSceneContext& ctx) {
    if (!ctx.canvas) {
        ctx.world.log().Warning("Timer: no in-game canvas, the time is not shown");
        // This timer has no text, and Timer::Count skips the display when there is none, so
        // counting works as usual.
        LinkPlayerController(ctx, ctx.world.CreateGameObject("Timer")->AddComponent<Timer>());
        return;
    }
    engine::Text* label = engine::ui::CreateText(*ctx.canvas, "Timer", "00.00", 36);
    engine::ui::Place(*label->rectTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f}, {320.0f, 48.0f},
                      {0.5f, 1.0f});
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    label->raycastTarget = false;  // the time must not swallow camera drags
    // The component sits on the text's own object, so switching that object off affects both
    // display and clock.
    auto* timer = label->gameObject().AddComponent<Timer>();
    timer->text = label;
    timer->isWork = true;
    LinkPlayerController(ctx, timer);
}

}  // namespace game
