#pragma once
// Level-of-detail switching: of the levels listed (most detailed first), the first whose
// screen relative transition height is below the object's current screen height is drawn;
// below the last one nothing is. The quality preset's LOD bias scales the screen height.
// A disabled group draws all of its renderers as plain renderers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class MeshRenderer;

struct LOD {
    float screenRelativeTransitionHeight = 0.0f;  // 0..1 of the screen height
    std::vector<Ref<MeshRenderer>> renderers;
};

class LODGroup : public Component {
public:
    NB_TYPENAME(LODGroup)

    std::vector<LOD> lods;
    float size = 1.0f;  // world size of the object (times the largest scale axis)

    void SetLODs(std::vector<LOD> levels) { lods = std::move(levels); }
    int lodCount() const { return static_cast<int>(lods.size()); }

    // Level for a camera: -1 when culled.
    int SelectLevel(Vector3 cameraPosition, float fieldOfView, float lodBias) const;
    // Screen relative height of the object seen from a camera.
    float ScreenRelativeHeight(Vector3 cameraPosition, float fieldOfView, float lodBias) const;
};

}  // namespace engine
