/*
 * Registers the box with the world's UiSystem while it is enabled.
 */
#include "engine/ui/TextArea.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void TextArea::OnEnable() {
    world().Service<UiSystem>().Register(this);
}

void TextArea::OnDisable() {
    // Without a UiSystem there is nothing to unregister from.
    if (auto* ui = world().TryService<UiSystem>()) ui->Unregister(this);
}

}  // namespace engine
