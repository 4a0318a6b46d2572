/*
 * Finds a map's picture by index and puts it on an image; MapsManager does this at scene start
 * with the index kept in the preferences.
 */
#include "game/frontend/MapsAttributes.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/frontend/FrontendKeys.h"

namespace game {

const Background* MapsAttributes::Entry(int mapIndex) const {
    if (backgrounds.empty()) return nullptr;
    // With three backgrounds, index 5 or -1 becomes 0.
    if (mapIndex < 0 || static_cast<size_t>(mapIndex) >= backgrounds.size()) mapIndex = 0;
    return &backgrounds[static_cast<size_t>(mapIndex)];
}

void MapsAttributes::SetImage(engine::Image* image, int mapIndex) const {
    // Without an entry or an image, nothing changes.
    if (const Background* b = Entry(mapIndex); b && image) image->sprite = b->back;
}

void MapsAttributes::SetImageBlured(engine::Image* image, int mapIndex) const {
    if (const Background* b = Entry(mapIndex); b && image) image->sprite = b->backBlured;
}

void MapsManager::Start() {
    if (!mapsAttributes) return;
    const int index = world().prefs().GetInt(FrontendKeys::SceneIndex);
    if (blurBackground)
        mapsAttributes->SetImageBlured(backgroundImage.get(), index);
    else
        mapsAttributes->SetImage(backgroundImage.get(), index);
}

}  // namespace game
