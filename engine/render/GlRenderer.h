#pragma once
// The OpenGL 3.3 core renderer of a real Display: draws a frame record. Internal to
// engine/render; made only once a GL context is current.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlShaders.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Display;
class Log;

class GlRenderer {
public:
    GlRenderer(Display& display, Log& log);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return ready; }
    // Draws the frame's cameras into the window's back buffer (through a smaller target and
    // one upscale when the frame's render scale is below 1). Leaves the window's framebuffer
    // bound at full size for the overlay.
    void Draw(const FrameRecord& frame);
    // Called with the finished frame (scene and overlay) just before the swap. Copies it aside
    // only while frames are kept (see KeepFrames): the copy is a full-screen pass.
    void FinishFrame(int width, int height);
    // From now on every finished frame is copied aside, whatever the swap leaves in the
    // window's buffers, so that it can be read back.
    void KeepFrames() { keepFrames = true; }
    bool HasKeptFrame() const { return frameKept; }
    // The kept frame, RGBA8 rows bottom first; false when the last frame was not kept.
    bool ReadKeptFrame(std::vector<unsigned char>& rgba, int& width, int& height);
    // Meshes uploaded and still held by the scene.
    std::size_t meshCacheSize() const { return meshes.size(); }
    // Times the sun's shadow map was drawn; it is kept while nothing that casts or the
    // light's box moved.
    std::uint64_t shadowMapDraws() const { return shadowDraws; }
    // Builds of the scene program made so far. The first time a kind of surface is drawn,
    // its builds for every local-light count the quality allows are made at once, so that a
    // light coming on later in play (the flashlight) builds nothing mid-game.
    std::uint64_t sceneProgramBuilds() const { return programBuilds; }

private:
    struct GpuMesh {
        std::weak_ptr<const MeshData> source;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        Vector3 centre;            // of the bounding box, local
        float radius = 0;          // bounding sphere around `centre`, local
        std::uint64_t serial = 0;  // unique per upload, even when an address is reused
        bool valid = false;
    };
    struct MainProgram;
    struct ShadowProgram;
    struct SkyProgram;
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct LightPick {
        const LightRecord* light;
        float distance;
    };

    Display& display;
    Log& log;
    bool ready = false;
    std::unordered_map<int, std::unique_ptr<MainProgram>> scenePrograms;  // by SceneVariant::Key
    std::unique_ptr<ShadowProgram> shadowProgram;
    std::unique_ptr<SkyProgram> skyProgram;
    unsigned emptyVao = 0;
    unsigned whiteTexture = 0;
    unsigned shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    bool shadowUsable = false;
    std::uint64_t shadowHash = 0;  // what the shadow map holds; 0: nothing valid
    std::uint64_t shadowDraws = 0;
    std::uint64_t meshUploads = 0;
    std::uint64_t programBuilds = 0;
    // Per kind of surface (its build's key without lights): the light count warmed up to.
    std::unordered_map<int, int> warmedLights;
    Target scaled;  // the scene below full resolution
    Target kept;    // the last finished frame, once somebody reads frames
    bool keepFrames = false;
    bool frameKept = false;
    std::uint64_t frameCounter = 0;
    std::uint64_t passCounter = 0;  // one per camera drawn: programs reload its uniforms once
    unsigned drawFbo = 0;           // where the scene goes this frame, and its size
    int drawWidth = 0, drawHeight = 0;
    std::unordered_map<const MeshData*, GpuMesh> meshes;
    std::vector<LightPick> lightPicks;

    const GpuMesh* MeshFor(const std::shared_ptr<const MeshData>& mesh);
    void ReleaseMesh(GpuMesh& m);
    void PruneMeshes();
    MainProgram* ProgramFor(const glsl::SceneVariant& variant);
    // Makes `variant`'s builds for 0..maxLights lights ready to draw in the current pass's
    // state; returns true when it bound anything.
    bool WarmLightCounts(const glsl::SceneVariant& variant, int maxLights);
    bool EnsureShadowMap(int size);
    bool EnsureTarget(Target& t, int width, int height, bool withDepth);
    void ReleaseTarget(Target& t);
    void DrawSky(const CameraRecord& cam, float aspect);
    // Returns the light-space matrix, or false when the frame has no shadow map.
    bool DrawShadowMap(const FrameRecord& frame, const CameraRecord& cam, const LightRecord& sun,
                       Matrix4x4& lightMatrix);
    void DrawDepthPrepass(const CameraRecord& cam);
    // `skyAspect` > 0: the sky gradient fills what the solid surfaces leave.
    void DrawScene(const FrameRecord& frame, const CameraRecord& cam, bool shadowed,
                   const Matrix4x4& lightMatrix, float skyAspect);
};

}  // namespace engine
