/*
 * Collects shapes from the marker components and turns them into temporary render objects under
 * one root. Draw only computes; ShowGizmos removes the earlier showing through HideGizmos, gathers
 * the shapes and builds one object for each. The root's name is what links the two functions, so
 * no handle has to be kept.
 */
#include "game/world/DrawGizmosShape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {
// HideGizmos destroys every parentless object of this name, so a scene's own root must not use it.
constexpr const char* kGizmoRoot = "Gizmos";
}

std::vector<GizmoShape> DrawGizmosShape::Draw() const {
    std::vector<GizmoShape> shapes;
    std::vector<engine::Vector3> positions;
    if (objects == Child) {
        for (engine::Transform* child : transform().children()) positions.push_back(child->position());
    } else {
        for (const auto& t : transforms)
            if (engine::Transform* at = t.get()) positions.push_back(at->position());
    }
    // The offset is added as it stands, not turned by the component's rotation.
    for (engine::Vector3 p : positions)
        shapes.push_back({mesh, p + offset, size, color, shapeDrawing == Wire});
    return shapes;
}

void HideGizmos(engine::World& world) {
    // Roots first, then destroy: destroying a root takes its children out of the object list.
    std::vector<engine::GameObject*> roots;
    for (engine::GameObject* g : world.AllGameObjects())
        if (g->name() == kGizmoRoot && !g->transform().parent()) roots.push_back(g);
    for (engine::GameObject* root : roots) world.DestroyImmediate(root);
}

int ShowGizmos(engine::World& world, bool asSelected) {
    // Runs first, so a showing that finds no shapes still clears the earlier one.
    HideGizmos(world);
    std::vector<GizmoShape> all;
    for (DrawGizmosShape* d : world.FindObjectsOfType<DrawGizmosShape>())
        if (d->DrawsWhen(asSelected))
            for (GizmoShape& s : d->Draw())
                if (s.mesh) all.push_back(std::move(s));
    if (all.empty()) return 0;
    engine::GameObject* root = world.CreateGameObject(kGizmoRoot);
    for (const GizmoShape& s : all) {
        engine::GameObject* g = world.CreateGameObject("Gizmo", &root->transform());
        g->SetLayer(engine::Layers::IgnoreRaycast);  // never in the game's way
        g->transform().SetPosition(s.position);
        g->transform().SetLocalScale(s.scale);
        g->AddComponent<engine::MeshFilter>()->mesh = s.mesh;
        auto* renderer = g->AddComponent<engine::MeshRenderer>();
        engine::Color c = s.color;
        // A wire shape with alpha 1 ends at 0.35 and so counts as transparent below; a full shape
        // keeps its alpha.
        if (s.wire) c.a *= 0.35f;  // no line drawing: an outline reads as a faint solid
        auto material = std::make_shared<engine::Material>(c, "Gizmo");
        material->unlit = true;
        material->transparent = c.a < 1.0f;
        renderer->material = material;
        renderer->castShadows = false;
        renderer->receiveShadows = false;
    }
    // Shapes without a mesh were dropped while gathering, so this is also the number of objects
    // made.
    return static_cast<int>(all.size());
}

}  // namespace game
