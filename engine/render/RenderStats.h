#pragma once
// What a frame draws, camera by camera, after culling and level-of-detail selection. The
// headless Display keeps it in place of pixels; the GL renderer draws exactly this list, so
// tests of the record test what the window shows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix.h"
#include "engine/render/RenderSettings.h"

namespace engine {

struct DrawRecord {
    enum Kind { Mesh, Billboard };
    Kind kind = Mesh;
    std::string name;  // the object's name
    Ref<GameObject> object;
    int layer = 0;
    Vector3 position;     // world
    Quaternion rotation;  // world, as drawn (a billboard's facing rotation)
    Vector3 scale{1, 1, 1};
    Vector3 facing;                // direction the front points (a billboard: towards the camera)
    Color color = Color::white();  // material colour x instance colour
    bool textured = false;
    bool transparent = false;
    float alphaCutoff = 0.0f;
    bool unlit = false;
    bool castShadows = true;
    bool receiveShadows = true;
    int lodLevel = -1;  // the level chosen by its LOD group, -1 when in none
    Matrix4x4 localToWorld;
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<Material> material;  // billboards: none
    std::shared_ptr<Texture> texture;    // the picture drawn, if any
};

struct LightRecord {
    int type = 0;  // Light::Type
    Vector3 position;
    Vector3 direction;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    bool shadows = false;
    int cullingMask = ~0;
};

struct CameraRecord {
    std::string name;
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.0f;
    int cullingMask = ~0;
    int depth = 0;
    bool clearsToSkybox = false;  // false: solid colour (or depth only)
    bool clearsColor = true;
    Color clearColor;         // background colour (when not the skybox)
    Color skyTop, skyBottom;  // the skybox gradient when clearsToSkybox
    Matrix4x4 view, projection;
    // Solid meshes near to far, then cut-out pictures near to far, then transparent far to near.
    std::vector<DrawRecord> draws;
    std::vector<LightRecord> lights;  // enabled lights, directional first
    // Beyond this distance from the camera the fog covers an opaque surface completely, so
    // nothing opaque further away is in `draws`; infinite without fog.
    float fogCullDistance = Mathf::Infinity;

    const DrawRecord* Find(std::string_view objectName) const;
};

struct FrameRecord {
    std::uint64_t frame = 0;
    int width = 0, height = 0;
    bool fog = false;
    Color fogColor;
    RenderSettings::FogMode fogMode = RenderSettings::ExponentialSquared;
    float fogDensity = 0, fogStartDistance = 0, fogEndDistance = 0;
    Color ambientLight;
    std::string skyboxName;  // the skybox material's name, empty without one
    bool shadows = false;    // the quality preset allows shadows
    int shadowResolution = 0;
    float shadowDistance = 0;
    float lodBias = 1;
    int maxLights = 0;
    bool perPixelLighting = true, softShadows = false;
    std::vector<CameraRecord> cameras;
    float renderScale = 1;  // the 3D scene's resolution against the window's (the UI stays full)

    // The first camera's draw of an object, or nullptr.
    const DrawRecord* Find(std::string_view objectName) const;
};

class World;

class RenderStats {
public:
    explicit RenderStats(World&) {}
    const FrameRecord& lastFrame() const { return last; }
    std::uint64_t framesRendered() const { return frames; }
    std::size_t drawCount() const;  // draws of the last frame, all cameras

    // Filled by the Display each frame.
    void Record(FrameRecord frame) {
        last = std::move(frame);
        ++frames;
    }

private:
    FrameRecord last;
    std::uint64_t frames = 0;
};

// Builds the frame record of the World's scene as it stands (what Display does every frame).
FrameRecord BuildFrameRecord(World& world, int width, int height);

}  // namespace engine
