#pragma once
// The OpenGL 3.3 core renderer of a real Display: draws a frame record. Internal to
// engine/render; made only once a GL context is current.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    void Draw(const FrameRecord& frame);
    // Copies the finished frame (scene and overlay) aside before the swap, so that it can be
    // read back later whatever the swap leaves in the window's buffers.
    void KeepFrame(int width, int height);
    // The kept frame, RGBA8 rows bottom first; false before the first frame.
    bool ReadKeptFrame(std::vector<unsigned char>& rgba, int& width, int& height);
    // Meshes uploaded and still held by the scene.
    std::size_t meshCacheSize() const { return meshes.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<const MeshData> source;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        bool valid = false;
    };
    struct MainProgram;
    struct ShadowProgram;
    struct SkyProgram;

    Display& display;
    Log& log;
    bool ready = false;
    std::unique_ptr<MainProgram> mainProgram;
    std::unique_ptr<ShadowProgram> shadowProgram;
    std::unique_ptr<SkyProgram> skyProgram;
    unsigned emptyVao = 0;
    unsigned whiteTexture = 0;
    unsigned shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    unsigned keptFbo = 0, keptColor = 0;
    int keptWidth = 0, keptHeight = 0;
    std::unordered_map<const MeshData*, GpuMesh> meshes;

    const GpuMesh* MeshFor(const std::shared_ptr<const MeshData>& mesh);
    void ReleaseMesh(GpuMesh& m);
    void PruneMeshes();
    bool EnsureShadowMap(int size);
    void DrawSky(const CameraRecord& cam, float aspect);
    // Returns the light-space matrix, or false when no shadow map was drawn.
    bool DrawShadowMap(const FrameRecord& frame, const CameraRecord& cam, const LightRecord& sun,
                       Matrix4x4& lightMatrix);
    void DrawScene(const FrameRecord& frame, const CameraRecord& cam, bool shadowed,
                   const Matrix4x4& lightMatrix);
};

}  // namespace engine
