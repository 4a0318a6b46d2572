#pragma once
// Marks positions that have no visible shape of their own (item marks, spawn points) with a
// mesh drawn at each of them, so a map maker can see where they sit. Draw() works out the
// shapes, and the desktop client shows them on request as see-through objects under a
// "Gizmos" root (ShowGizmos / HideGizmos).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

struct GizmoShape {
    std::shared_ptr<const engine::MeshData> mesh;
    engine::Vector3 position;
    engine::Vector3 scale;
    engine::Color color;
    bool wire = true;
};

class DrawGizmosShape : public engine::Component {
public:
    NB_TYPENAME(DrawGizmosShape)

    enum Objects { Child = 0, Array = 1 };
    enum ShapeDrawing { Wire = 0, Full = 1 };

    std::vector<engine::Ref<engine::Transform>> transforms;
    std::shared_ptr<const engine::MeshData> mesh;
    Objects objects = Child;
    ShapeDrawing shapeDrawing = Wire;
    engine::Color color{1, 1, 1, 1};
    engine::Vector3 size{1, 1, 1};
    engine::Vector3 offset{};
    bool draw = true;
    bool drawOnSelected = true;

    // Whether the shapes are drawn: for every object when `draw` and not `drawOnSelected`,
    // for the selected object whenever `draw`.
    bool DrawsWhen(bool selected) const { return draw && (selected || !drawOnSelected); }
    // The shapes: `mesh` at every position (children or `transforms`) plus `offset`, no
    // rotation, scaled by `size`, in `color`.
    std::vector<GizmoShape> Draw() const;
};

// Shows every DrawGizmosShape's shapes as objects under a "Gizmos" root (replacing an earlier
// showing); `asSelected` includes those drawn only when selected. Returns the shape count.
int ShowGizmos(engine::World& world, bool asSelected);
void HideGizmos(engine::World& world);

}  // namespace game
