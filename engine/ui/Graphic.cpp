/*
 * Hit-tests the node's whole screen rectangle, whatever the graphic's colour.
 */
#include "engine/ui/Graphic.h"

namespace engine {

bool Graphic::Raycast(Vector2 screenPoint, const UiNode& node) const {
    return node.screen().Contains(screenPoint);
}

}  // namespace engine
