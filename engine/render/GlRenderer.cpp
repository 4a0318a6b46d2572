/*
 * Draws recorded frames with OpenGL: Draw walks the cameras of a FrameRecord, renders a shadow map
 * when a directional light asks for one, then draws each camera's surfaces through DrawScene.
 * Meshes and shader builds are made on first use and kept in maps, so MeshFor and ProgramFor are
 * cheap after that. When the render scale is below one, the scene goes to a smaller target that is
 * stretched over the window at the end. FinishFrame can then copy the back buffer for
 * ReadKeptFrame. All of it needs a current GL context, including construction and destruction.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Light.h"

namespace engine {
namespace {

// Returns the shader name, or 0 after logging the compiler's message. GL never hands out 0 for a
// created shader, so callers can test the result directly.
unsigned Compile(GLenum type, const std::string& source, Log& log, const char* what) {
    const unsigned s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log.Error(std::string("Renderer: the ") + what + " shader does not compile: " + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const std::string& vertex, const std::string& fragment, Log& log, const char* what,
              const std::string& defines = {}) {
    // GLSL wants the version line before any other code, so the defines go right after it and
    // ahead of the source that tests them.
    const std::string header = "#version 330 core\n" + defines;
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + vertex, log, what);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + fragment, log, what);
    // Both stages are compiled before this test, so one run logs the errors of both. Whichever
    // stage did compile is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL frees it together with the program, so nobody
    // has to keep these names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        log.Error(std::string("Renderer: the ") + what + " program does not link: " + info);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void SetColor3(GLint loc, Color c, float scale = 1.0f) {
    glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}

// Bit n of the mask stands for layer n: mask 8 lights layer 3 but not layer 2. A layer outside 0
// to 31 has no bit and counts as lit. The cast makes the shift well defined for negative masks
// such as -1, which lights every layer.
bool LayerLit(int mask, int layer) {
    if (layer < 0 || layer > 31) return true;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

// The inverse transpose of the model matrix's 3x3 part, column-major, for normals.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2), d = m.at(1, 0), e = m.at(1, 1),
                f = m.at(1, 2), g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    // Capital letters are the signed cofactors of the small ones, so A, B and C also give the
    // determinant along the first row.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    const float det = a * A + b * B + c * C;
    // A flattened matrix has no inverse and yields all zeros instead of a division by zero. For a
    // scale of (2, 1, 1) the determinant is 2 and k is 0.5, so A = 1 becomes 0.5 and E = 2 becomes
    // 1: normals shrink along the stretched axis.
    const float k = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // (M^-1)^T is the cofactor matrix over the determinant; column j holds row j's cofactors.
    const float cof[9] = {A, B, C, D, E, F, G, H, I};  // row-major: cof[row * 3 + col]
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row * 3 + col] * k;
}

// Each column is the image of one unit axis, so its length is the scale along that axis.
// DrawShadowMap multiplies a mesh's radius by the largest, which keeps the sphere big enough under
// uneven scale.
float MaxAxisScale(const Matrix4x4& m) {
    float best = 0;
    for (int col = 0; col < 3; ++col) {
        const float x = m.at(0, col), y = m.at(1, col), z = m.at(2, col);
        best = std::fmax(best, std::sqrt(x * x + y * y + z * z));
    }
    return best;
}

// FNV-1a over raw bytes: tells one shadow-casting setup from another.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        // Hashes the object's own bytes. An array arrives by reference, so sizeof covers all its
        // elements. A type with padding or pointers would hash bytes that do not describe its
        // value.
        Add(&v, sizeof v);
    }
};

}  // namespace

// One linked build of the scene shader with its uniform locations looked up once. A uniform that a
// build does not use gets location -1, which glUniform calls ignore, so DrawScene need not know
// which ones each build has. There is no destructor: the GL program is deleted by GlRenderer.
struct GlRenderer::MainProgram {
    unsigned id = 0;
    // DrawScene compares this with passCounter and uploads the camera's uniforms again when they
    // differ.
    std::uint64_t pass = 0;  // the camera pass whose uniforms it holds
    GLint model, normalMatrix, view, proj, shadowMatrix, color, tex, alphaCutoff, ambient, sunColor, sunDir,
        shadowTexel, shadowMap, fogColor, fogParams, lightPosRange, lightDirCos, lightColor;
    explicit MainProgram(unsigned p) : id(p) {
        auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
        model = u("uModel");
        normalMatrix = u("uNormalMatrix");
        view = u("uView");
        proj = u("uProj");
        shadowMatrix = u("uShadowMatrix");
        color = u("uColor");
        tex = u("uTex");
        alphaCutoff = u("uAlphaCutoff");
        ambient = u("uAmbient");
        sunColor = u("uSunColor");
        sunDir = u("uSunDir");
        shadowTexel = u("uShadowTexel");
        shadowMap = u("uShadowMap");
        fogColor = u("uFogColor");
        fogParams = u("uFogParams");
        lightPosRange = u("uLightPosRange");
        lightDirCos = u("uLightDirCos");
        lightColor = u("uLightColor");
    }
};

struct GlRenderer::ShadowProgram {
    unsigned id = 0;
    GLint lightModel;
    explicit ShadowProgram(unsigned p) : id(p), lightModel(glGetUniformLocation(p, "uLightModel")) {}
};

struct GlRenderer::SkyProgram {
    unsigned id = 0;
    GLint right, up, forward, tan, top, bottom;
    explicit SkyProgram(unsigned p) : id(p) {
        auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
        right = u("uRight");
        up = u("uUp");
        forward = u("uForward");
        tan = u("uTan");
        top = u("uTop");
        bottom = u("uBottom");
    }
};

GlRenderer::GlRenderer(Display& d, Log& l) : display(d), log(l) {
    // A failed link leaves its pointer null, and ready below then stays false, so DrawSky and
    // DrawShadowMap can use both programs without testing them.
    const unsigned shadow = Link(glsl::ShadowVertex, glsl::ShadowFragment, log, "shadow");
    const unsigned sky = Link(glsl::SkyVertex, glsl::SkyFragment, log, "sky");
    if (shadow) shadowProgram = std::make_unique<ShadowProgram>(shadow);
    if (sky) skyProgram = std::make_unique<SkyProgram>(sky);
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes. This empty one serves the sky and the warm-up draws.
    glGenVertexArrays(1, &emptyVao);
    // A single white texel stands in for surfaces without a picture, so the same shader can sample
    // a texture either way.
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Makes a one-texel map right away, so that a depth texture exists for the shadow sampler even
    // if no shadow is ever drawn.
    EnsureShadowMap(1);
    // The plainest build of the scene program stands for all: when it does not compile,
    // nothing would draw.
    ready = ProgramFor(glsl::SceneVariant{}) && shadowProgram && skyProgram;
}

GlRenderer::~GlRenderer() {
    for (auto& [key, m] : meshes) ReleaseMesh(m);
    // Failed builds are kept as null entries, hence the test.
    for (auto& [key, p] : scenePrograms)
        if (p) glDeleteProgram(p->id);
    if (shadowProgram) glDeleteProgram(shadowProgram->id);
    if (skyProgram) glDeleteProgram(skyProgram->id);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &whiteTexture);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    ReleaseTarget(scaled);
    ReleaseTarget(kept);
}

// Finds or builds the program for a variant; null means the build failed. A new build is left as
// the current GL program, so a caller that tracks the bound program must bind again when it gets a
// different pointer.
GlRenderer::MainProgram* GlRenderer::ProgramFor(const glsl::SceneVariant& variant) {
    const int key = variant.Key();
    auto it = scenePrograms.find(key);
    if (it != scenePrograms.end()) return it->second.get();
    const std::string defines = variant.Defines();
    const unsigned id = Link(std::string(glsl::LightingGlsl) + glsl::MainVertex,
                             std::string(glsl::LightingGlsl) + glsl::MainFragment, log, "scene", defines);
    // A build that fails stays in the map as null, so its error is logged once.
    auto& slot = scenePrograms[key];
    ++programBuilds;
    if (!id) return nullptr;
    slot = std::make_unique<MainProgram>(id);
    // Each sampler on its own unit from the start, so that any draw with the build is valid.
    glUseProgram(id);
    glUniform1i(slot->tex, 0);
    glUniform1i(slot->shadowMap, 1);
    return slot.get();
}

// Builds a variant for every light count from 0 to maxLights ahead of need, so that a surface
// gaining a light later does not stall on a compile. Returns true when it changed the bound
// program and vertex array, which the caller must then treat as unknown.
bool GlRenderer::WarmLightCounts(const glsl::SceneVariant& variant, int maxLights) {
    glsl::SceneVariant base = variant.Normalized();
    if (base.unlit || base.depthOnly) maxLights = 0;
    // The count is cleared before the key is taken, so all light counts of one variant share a
    // single entry.
    base.lights = 0;
    // The entry holds the highest count already built, with -1 for none. After a call with 2, a
    // call with 4 builds only 3 and 4, and a later call with 3 returns at once.
    auto [it, fresh] = warmedLights.try_emplace(base.Key(), -1);
    if (!fresh && it->second >= maxLights) return false;
    // Software GL finishes a program for the pipeline state only at its first draw: one
    // draw of a point-sized (empty) triangle per build, in this pass's state, does it now.
    bool bound = false;
    for (int n = it->second + 1; n <= maxLights; ++n) {
        glsl::SceneVariant v = base;
        v.lights = n;
        const MainProgram* p = ProgramFor(v);
        if (!p) continue;
        glUseProgram(p->id);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        bound = true;
    }
    // Set even if some builds failed, so they are not tried again for every surface.
    it->second = maxLights;
    return bound;
}

void GlRenderer::ReleaseTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Back to zero names and sizes, so a second release does nothing and EnsureTarget sees an
    // empty target.
    t = Target{};
}

// Gives the target the asked size, rebuilding it only on a change. On failure it is left empty and
// the next call tries again. It leaves the window's framebuffer bound after a rebuild, so callers
// bind what they need afterwards.
bool GlRenderer::EnsureTarget(Target& t, int w, int h, bool withDepth) {
    // The match does not look at withDepth, so each Target has to be used with the same value
    // throughout: scaled with depth, kept without.
    if (t.fbo && t.width == w && t.height == h) return true;
    ReleaseTarget(t);
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete) {
        ReleaseTarget(t);
        return false;
    }
    // The size is recorded only for a complete framebuffer; the early return above relies on that.
    t.width = w;
    t.height = h;
    return true;
}

// Copies the finished window image into kept. It must run before the buffers are swapped, since
// the back buffer's content is undefined after a swap.
void GlRenderer::FinishFrame(int w, int h) {
    // Cleared first, so that any early return leaves ReadKeptFrame with nothing to give rather
    // than an older picture.
    frameKept = false;
    if (!keepFrames || w <= 0 || h <= 0 || !EnsureTarget(kept, w, h, false)) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept.fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameKept = true;
}

// Returns false if no frame was kept or the read failed. Rows come bottom first, as GL stores
// them, with four bytes per pixel: 640 by 360 gives 921600 bytes.
bool GlRenderer::ReadKeptFrame(std::vector<unsigned char>& rgba, int& w, int& h) {
    if (!frameKept) return false;
    // Drops errors left by earlier calls, so that the final check answers for this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    w = kept.width;
    h = kept.height;
    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void GlRenderer::ReleaseMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m.vao = m.vbo = m.ebo = 0;
}

// Frees the buffers of meshes whose MeshData is gone. It erases entries that MeshFor's results
// point to, so it may run only when no such pointer is in use, as at the end of Draw.
void GlRenderer::PruneMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            ReleaseMesh(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the uploaded form of a mesh, uploading it the first time, or null if it cannot be drawn.
// Content is not compared on later calls, so changed geometry has to come as a new MeshData
// object.
const GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<const MeshData>& mesh) {
    if (!mesh) return nullptr;
    auto it = meshes.find(mesh.get());
    if (it != meshes.end()) {
        const auto& src = it->second.source;
        // The map is keyed by address, and an address can be reused once a mesh is freed. Neither
        // pointer ordering before the other means they share one owner, a test that works even
        // after the stored weak reference has expired.
        if (!src.owner_before(mesh) && !mesh.owner_before(src))
            return it->second.valid ? &it->second : nullptr;
        ReleaseMesh(it->second);  // same address, another mesh
        meshes.erase(it);
    }
    GpuMesh g;
    g.source = mesh;
    const MeshData& m = *mesh;
    const std::size_t n = m.positions.size();
    // Indices must form whole triangles and stay below the vertex count, or the GPU would read
    // past the buffer: with 4 vertices only 0 to 3 are allowed.
    bool valid = n > 0 && m.indices.size() % 3 == 0 && !m.indices.empty();
    for (std::uint32_t i : m.indices)
        if (i >= n) valid = false;
    if (!valid) {
        log.Error("Renderer: a mesh with " + std::to_string(n) +
                  " vertices has bad triangle indices; not drawn");
        // The rejected mesh is stored with no buffers, so its error is logged once rather than
        // every frame.
        meshes[mesh.get()] = g;
        return nullptr;
    }
    std::vector<Vector3> normals = m.normals;
    // Normals that do not match the vertices one to one are dropped and rebuilt from the
    // triangles.
    if (normals.size() != n) {
        normals.assign(n, Vector3::zero());
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                          c = m.positions[m.indices[t + 2]];
            const Vector3 f = Vector3::Cross(b - a, c - a);  // clockwise front: the face normal
            // The cross product's length is twice the triangle's area, so large faces weigh more
            // in the average. Vertices shared by several triangles come out smooth.
            for (int k = 0; k < 3; ++k) normals[m.indices[t + k]] += f;
        }
        for (auto& v : normals) v = v.normalized();
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box for meshes that
    // lie away from it.
    Vector3 lo = m.positions[0], hi = m.positions[0];
    std::vector<float> data;
    data.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = m.positions[i], q = normals[i];
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
        const Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2{};
        data.insert(data.end(), {p.x, p.y, p.z, q.x, q.y, q.z, uv.x, uv.y});
    }
    // A number of its own for each upload goes into the shadow hash, so that a new mesh at an old
    // address still causes the map to be redrawn.
    g.serial = ++meshUploads;
    g.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, which reaches every vertex: a cube from -1 to 1 gets about 1.73.
    g.radius = (hi - lo).magnitude() * 0.5f;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    // The vertex array records the index buffer binding and the attribute layout, so it must be
    // bound before both. Draws then need only the array and a null index offset.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, uv at 24. The order
    // must match the insert above.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(m.indices.size());
    g.valid = true;
    return &(meshes[mesh.get()] = g);
}

// Sizes the shadow texture and returns whether it can be used. For an unchanged size it repeats
// the earlier answer, so a failure is logged once and not every frame.
bool GlRenderer::EnsureShadowMap(int size) {
    if (shadowTexture && shadowSize == size) return shadowUsable;
    if (!shadowTexture) glGenTextures(1, &shadowTexture);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a lookup returns the result of a depth test instead of the depth, and
    // linear filtering blends neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // The framebuffer has no colour attachment, so colour drawing and reading are switched off for
    // it.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
    // New storage holds no picture. Zero never equals a hash from DrawShadowMap, so the next call
    // has to draw.
    shadowHash = 0;
    shadowUsable = complete;
    if (!complete) log.Warning("Renderer: the shadow map cannot be used; shadows are off");
    return complete;
}

void GlRenderer::DrawSky(const CameraRecord& cam, float aspect) {
    // At the far plane, after the solid surfaces' depth: only the pixels where the sky shows
    // are shaded.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth, so a strict less-than test would reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram->id);
    const Vector3 r = cam.rotation * Vector3::right(), u = cam.rotation * Vector3::up(),
                  f = cam.rotation * Vector3::forward();
    // Half the view's height and width at distance one. With a 60 degree field of view t is about
    // 0.577, and at 16:9 the horizontal value is about 1.026.
    const float t = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    glUniform3f(skyProgram->right, r.x, r.y, r.z);
    glUniform3f(skyProgram->up, u.x, u.y, u.z);
    glUniform3f(skyProgram->forward, f.x, f.y, f.z);
    glUniform2f(skyProgram->tan, t * aspect, t);
    glUniform4f(skyProgram->top, cam.skyTop.r, cam.skyTop.g, cam.skyTop.b, 1);
    glUniform4f(skyProgram->bottom, cam.skyBottom.r, cam.skyBottom.g, cam.skyBottom.b, 1);
    glBindVertexArray(emptyVao);
    // No attributes are supplied, so the vertex shader has to make the three corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// Fills the shadow map for one directional light and sets lightMatrix, which takes world positions
// into the light's clip space. Returns false only when the map cannot be used. The drawing is
// skipped when the hash shows nothing has changed.
bool GlRenderer::DrawShadowMap(const FrameRecord& frame, const CameraRecord& cam, const LightRecord& sun,
                               Matrix4x4& lightMatrix) {
    if (!EnsureShadowMap(std::clamp(frame.shadowResolution, 64, 4096))) return false;
    // An orthographic box around the part of the view nearest the camera. Its centre moves
    // in steps of an eighth of its size, and the box is that much larger, so that a walking
    // or looking-around player rarely moves it and the map is drawn again only then.
    const float radius = std::fmax(frame.shadowDistance * 0.5f, 1.0f);
    const float half = radius * 1.125f;
    const float texel = 2.0f * half / static_cast<float>(shadowSize);
    // The step is a whole number of texels, so shadow edges do not crawl when the box moves. With
    // a distance of 40 and 1024 texels, radius is 20, half is 22.5 and a texel is about 0.044; 2.5
    // units round to 57 texels, a step of about 2.505.
    const float step = std::fmax(std::round(radius * 0.125f / texel), 1.0f) * texel;
    const Vector3 forward = cam.rotation * Vector3::forward();
    Vector3 dir = sun.direction.normalized();
    if (dir == Vector3::zero()) dir = Vector3::down();
    // A light pointing nearly straight up or down is almost parallel to the up vector, which could
    // not fix its roll, so forward is used instead.
    const Quaternion lightRot =
        Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    const Matrix4x4 axes = Matrix4x4::View({}, lightRot);
    // The centre is snapped along the light's own axes, because that is where the texel grid lies;
    // rotating by lightRot afterwards takes it back to world space.
    Vector3 c = axes.MultiplyPoint3x4(cam.position + forward * radius);
    c.x = std::round(c.x / step) * step;
    c.y = std::round(c.y / step) * step;
    c.z = std::round(c.z / step) * step;
    const Vector3 center = lightRot * c;
    // The eye stands 100 units beyond the box towards the light, so that casters outside the box
    // on that side still throw shadows into it.
    const float depth = half + 100.0f;
    const Matrix4x4 view = Matrix4x4::View(center - dir * depth, lightRot);
    const Matrix4x4 proj = Matrix4x4::Orthographic(-half, half, -half, half, 0.1f, depth + half + step);
    lightMatrix = proj * view;

    // What would be drawn: the casters inside the box, not the ones smaller than a texel.
    struct Caster {
        const GpuMesh* mesh;
        const Matrix4x4* model;
    };
    std::vector<Caster> casters;
    casters.reserve(cam.draws.size());
    Hash hash;
    hash.Add(shadowSize);
    hash.Add(lightMatrix.m);
    for (const DrawRecord& d : cam.draws) {
        if (!d.castShadows || d.transparent || !LayerLit(sun.cullingMask, d.layer)) continue;
        const GpuMesh* m = MeshFor(d.mesh);
        if (!m) continue;
        const float r = m->radius * MaxAxisScale(d.localToWorld);
        const Vector3 at = axes.MultiplyPoint3x4(d.localToWorld.MultiplyPoint3x4(m->centre));
        // Only the light's sideways axes are tested. A caster far along the light's direction may
        // still shade the box, so its depth does not rule it out.
        if (2.0f * r < texel || std::fabs(at.x - c.x) > half + r || std::fabs(at.y - c.y) > half + r)
            continue;
        casters.push_back({m, &d.localToWorld});
        hash.Add(m->serial);
        hash.Add(d.localToWorld.m);
    }
    // Zero is kept to mean that the map holds nothing.
    if (hash.h == 0) hash.h = 1;
    if (hash.h == shadowHash) return true;  // the map already holds exactly this

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);
    // Clearing obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadowProgram->id);
    for (const Caster& k : casters) {
        const Matrix4x4 mvp = lightMatrix * *k.model;
        glUniformMatrix4fv(shadowProgram->lightModel, 1, GL_FALSE, mvp.m);
        glBindVertexArray(k.mesh->vao);
        glDrawElements(GL_TRIANGLES, k.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Returns to the target and viewport that Draw chose, as the scene is drawn next.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, drawWidth, drawHeight);
    shadowHash = hash.h;
    ++shadowDraws;
    return true;
}

void GlRenderer::DrawDepthPrepass(const CameraRecord& cam) {
    // Software GL shades every pixel a triangle covers unless the depth test already failed,
    // and a map's big floors, walls and ceilings hide one another many times over: their
    // depth first, and the lit pass shades the nearest surface only. Cut-out surfaces stay out
    // (their depth depends on their pictures).
    glsl::SceneVariant depthOnly;
    depthOnly.depthOnly = true;
    MainProgram* p = nullptr;
    for (const DrawRecord& d : cam.draws) {
        if (d.transparent || d.alphaCutoff > 0.0f) continue;
        const GpuMesh* m = MeshFor(d.mesh);
        if (!m) continue;
        // State changes wait for the first surface that qualifies. If the build fails, colour
        // writing has not been touched yet, and the lit pass still draws correctly, only with more
        // shading.
        if (!p) {
            p = ProgramFor(depthOnly);
            if (!p) return;
            glUseProgram(p->id);
            glUniformMatrix4fv(p->view, 1, GL_FALSE, cam.view.m);
            glUniformMatrix4fv(p->proj, 1, GL_FALSE, cam.projection.m);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        }
        glUniformMatrix4fv(p->model, 1, GL_FALSE, d.localToWorld.m);
        glBindVertexArray(m->vao);
        glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    if (!p) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws one camera's surfaces in a fixed order: depth of the solid ones, sky, lit solid surfaces,
// then transparent ones. A skyAspect of zero means no sky. When shadowed is false, no variant with
// shadows is chosen.
void GlRenderer::DrawScene(const FrameRecord& frame, const CameraRecord& cam, bool shadowed,
                           const Matrix4x4& lightMatrix, float skyAspect) {
    // A new number makes every program's stored pass stale, so each gets this camera's matrices on
    // its first use.
    ++passCounter;
    const int fogMode = !frame.fog                                     ? 0
                        : frame.fogMode == RenderSettings::Linear      ? 1
                        : frame.fogMode == RenderSettings::Exponential ? 2
                                                                       : 3;
    // The clamp also keeps the uniform arrays filled below within their fixed size.
    const int maxLights = std::clamp(frame.maxLights, 0, glsl::MaxLocalLights);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Unit 0 stays active, since the surface textures bound in the loop go to whichever unit is
    // active.
    glActiveTexture(GL_TEXTURE0);

    const MainProgram* current = nullptr;
    // Names that GL will not have given out force the first bind. These caches carry over from the
    // solid to the transparent pass, so nothing in between may bind a program, texture or vertex
    // array; the prepass and sky run before both.
    unsigned boundTexture = ~0u;
    unsigned boundVao = ~0u;
    const LightRecord* sunPerLayer = nullptr;
    int lastLayer = -1000;
    auto pass = [&](bool transparentPass) {
        for (const DrawRecord& d : cam.draws) {
            if (d.transparent != transparentPass) continue;
            const GpuMesh* m = MeshFor(d.mesh);
            if (!m) continue;
            // The sun is the first directional light whose mask covers the layer. It is looked up
            // again only when the layer changes from one draw to the next.
            if (d.layer != lastLayer) {
                lastLayer = d.layer;
                sunPerLayer = nullptr;
                for (const LightRecord& l : cam.lights)
                    if (l.type == Light::Directional && LayerLit(l.cullingMask, d.layer)) {
                        sunPerLayer = &l;
                        break;
                    }
            }

            // The nearest local lights that reach the object.
            lightPicks.clear();
            if (!d.unlit)
                for (const LightRecord& l : cam.lights) {
                    if (l.type == Light::Directional || !LayerLit(l.cullingMask, d.layer)) continue;
                    const float dist = Vector3::Distance(l.position, d.position);
                    // The object's size is guessed from its largest scale: a range of 10 and a
                    // scale of (1, 3, 1) reach 16, so a light 15 away still counts.
                    const float reach =
                        l.range + std::fmax(d.scale.x, std::fmax(d.scale.y, d.scale.z)) * 2.0f;
                    if (dist < reach) lightPicks.push_back({&l, dist});
                }
            // Nearest first, so that the cut to maxLights drops the farthest lights.
            std::sort(lightPicks.begin(), lightPicks.end(),
                      [](const LightPick& a, const LightPick& b) { return a.distance < b.distance; });
            const int count = std::min(static_cast<int>(lightPicks.size()), maxLights);

            glsl::SceneVariant v;
            v.cutout = d.alphaCutoff > 0.0f;
            v.unlit = d.unlit;
            v.perVertex = !frame.perPixelLighting;
            v.sun = sunPerLayer != nullptr;
            // 0 is no shadow, 1 hard and 2 soft. The surface must receive shadows and its own sun
            // must cast them.
            v.shadow = shadowed && d.receiveShadows && sunPerLayer && sunPerLayer->shadows
                           ? (frame.softShadows ? 2 : 1)
                           : 0;
            v.fog = fogMode;
            v.lights = count;
            // Bound first: the warm-up draws with the surface's own picture.
            unsigned tex = d.texture ? d.texture->GlName(display) : 0;
            if (!tex) tex = whiteTexture;
            if (tex != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, tex);
                boundTexture = tex;
            }
            if (WarmLightCounts(v, maxLights)) {
                // The warm-up bound its own program and vertex array, so both cached values are
                // forgotten.
                current = nullptr;
                boundVao = ~0u;
            }
            MainProgram* p = ProgramFor(v);
            if (!p) continue;
            if (p != current) {
                glUseProgram(p->id);
                current = p;
            }
            // Uniform values stay with their program, so what is shared by the whole pass is sent
            // once per program; the values after this block differ per surface and are sent for
            // each draw.
            if (p->pass != passCounter) {
                p->pass = passCounter;
                glUniformMatrix4fv(p->view, 1, GL_FALSE, cam.view.m);
                glUniformMatrix4fv(p->proj, 1, GL_FALSE, cam.projection.m);
                glUniformMatrix4fv(p->shadowMatrix, 1, GL_FALSE, lightMatrix.m);
                glUniform1i(p->tex, 0);
                glUniform1i(p->shadowMap, 1);
                glUniform1f(p->shadowTexel, shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
                SetColor3(p->ambient, frame.ambientLight);
                SetColor3(p->fogColor, frame.fogColor);
                glUniform3f(p->fogParams, frame.fogDensity, frame.fogStartDistance, frame.fogEndDistance);
            }
            glUniformMatrix4fv(p->model, 1, GL_FALSE, d.localToWorld.m);
            if (!d.unlit) {
                float normal[9];
                NormalMatrix(d.localToWorld, normal);
                glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, normal);
            }
            glUniform4f(p->color, d.color.r, d.color.g, d.color.b, d.color.a);
            if (v.cutout) glUniform1f(p->alphaCutoff, d.alphaCutoff);
            if (v.sun && !d.unlit) {
                SetColor3(p->sunColor, sunPerLayer->color, sunPerLayer->intensity);
                const Vector3 dir = sunPerLayer->direction.normalized();
                glUniform3f(p->sunDir, dir.x, dir.y, dir.z);
            }
            if (count > 0) {
                float posRange[glsl::MaxLocalLights * 4], dirCos[glsl::MaxLocalLights * 4],
                    colors[glsl::MaxLocalLights * 3];
                for (int i = 0; i < count; ++i) {
                    const LightRecord& l = *lightPicks[static_cast<std::size_t>(i)].light;
                    const Vector3 dir = l.direction.normalized();
                    posRange[i * 4 + 0] = l.position.x;
                    posRange[i * 4 + 1] = l.position.y;
                    posRange[i * 4 + 2] = l.position.z;
                    posRange[i * 4 + 3] = std::fmax(l.range, 1e-3f);
                    dirCos[i * 4 + 0] = dir.x;
                    dirCos[i * 4 + 1] = dir.y;
                    dirCos[i * 4 + 2] = dir.z;
                    // The cosine of half the cone angle: 90 degrees gives about 0.707. For other
                    // lights -2 lies below every cosine, so a test against it passes in any
                    // direction.
                    dirCos[i * 4 + 3] =
                        l.type == Light::Spot
                            ? std::cos(Mathf::Clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad)
                            : -2.0f;
                    colors[i * 3 + 0] = l.color.r * l.intensity;
                    colors[i * 3 + 1] = l.color.g * l.intensity;
                    colors[i * 3 + 2] = l.color.b * l.intensity;
                }
                glUniform4fv(p->lightPosRange, count, posRange);
                glUniform4fv(p->lightDirCos, count, dirCos);
                glUniform3fv(p->lightColor, count, colors);
            }
            if (m->vao != boundVao) {
                glBindVertexArray(m->vao);
                boundVao = m->vao;
            }
            glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
        }
    };
    glEnable(GL_DEPTH_TEST);
    // The solid pass meets its own depth from the prepass, so equal depth has to pass.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawDepthPrepass(cam);
    if (skyAspect > 0.0f) {
        DrawSky(cam, skyAspect);
        glDepthMask(GL_TRUE);
    }
    pass(false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by solid ones but write no depth, so they do not cut
    // one another out. They blend in the order of cam.draws.
    glDepthMask(GL_FALSE);
    pass(true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Renders a whole frame to the window's back buffer; swapping is left to the caller.
void GlRenderer::Draw(const FrameRecord& frame) {
    ++frameCounter;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_CULL_FACE);  // imported maps are not trusted to keep one winding
    // The scissor would clip both the clears and the final stretch.
    glDisable(GL_SCISSOR_TEST);
    if (!ready) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Below full scale the scene goes to a smaller target, stretched over the window after.
    const float scale = std::isfinite(frame.renderScale) ? std::clamp(frame.renderScale, 0.25f, 1.0f) : 1.0f;
    drawFbo = 0;
    drawWidth = frame.width;
    drawHeight = frame.height;
    if (scale < 0.999f && frame.width > 0 && frame.height > 0) {
        const int w = std::max(1, static_cast<int>(std::lround(frame.width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(frame.height * scale)));
        // If the smaller target cannot be made, the frame is drawn straight to the window at full
        // size.
        if (EnsureTarget(scaled, w, h, true)) {
            drawFbo = scaled.fbo;
            drawWidth = w;
            drawHeight = h;
        }
    }
    // EnsureTarget may have left the window bound, so the chosen target is bound after it.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, drawWidth, drawHeight);
    if (frame.cameras.empty()) {
        // No camera renders: the screen shows black, as with no camera in a scene.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Taken from the window rather than the scaled target, whose rounded size could differ
    // slightly in shape.
    const float aspect =
        frame.height > 0 ? static_cast<float>(frame.width) / static_cast<float>(frame.height) : 1.0f;
    for (const CameraRecord& cam : frame.cameras) {
        glDepthMask(GL_TRUE);
        // A camera that keeps colour draws over the earlier cameras' picture, but with fresh depth
        // so that their surfaces do not hide its own.
        if (!cam.clearsColor) {
            glClear(GL_DEPTH_BUFFER_BIT);
        } else if (cam.clearsToSkybox) {
            // Colour needs no clear here, as the sky fills each pixel that no solid surface
            // covers.
            glClear(GL_DEPTH_BUFFER_BIT);
        } else {
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        Matrix4x4 lightMatrix;
        bool shadowed = false;
        if (frame.shadows)
            for (const LightRecord& l : cam.lights)
                if (l.type == Light::Directional) {
                    if (l.shadows) shadowed = DrawShadowMap(frame, cam, l, lightMatrix);
                    // The first directional light decides: if it casts no shadows, later ones are
                    // not tried.
                    break;
                }
        DrawScene(frame, cam, shadowed, lightMatrix, cam.clearsColor && cam.clearsToSkybox ? aspect : 0.0f);
    }
    if (drawFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Colour only, with linear filtering to smooth the enlarged picture.
        glBlitFramebuffer(0, 0, drawWidth, drawHeight, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frame.width, frame.height);
    }
    // The mesh pointers taken during the cameras' drawing are no longer held here, so entries may
    // be erased.
    PruneMeshes();
    // Leave a plain state for the overlay.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
