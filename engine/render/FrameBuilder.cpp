// Turns the scene into the frame record: cameras by depth, each with what it draws.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderCache.h"
#include "engine/render/RenderStats.h"

namespace engine {
namespace {

// Lives in the World's Statics, so UnitQuad builds the mesh only while this is empty and later
// billboards share the same one.
struct BillboardQuad {
    std::shared_ptr<const MeshData> mesh;
};

// A unit quad in the xy plane, front towards -z, texture v up.
std::shared_ptr<const MeshData> UnitQuad(World& world) {
    auto& q = world.Statics<BillboardQuad>();
    if (!q.mesh) {
        auto m = std::make_shared<MeshData>();
        m->positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        m->normals.assign(4, {0, 0, -1});
        m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        m->indices = {0, 1, 2, 0, 2, 3};  // clockwise seen from -z
        q.mesh = m;
    }
    return q.mesh;
}

// Climbs the parents recursively, giving root * ... * parent * local, so a point passes through
// the object's own transform first. Nothing is cached here: the cost grows with the depth of the
// hierarchy and is paid for each mesh and camera.
Matrix4x4 WorldMatrix(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

bool LayerVisible(int mask, int layer) {
    // Such a layer has no bit in the mask and counts as visible; returning here also keeps the
    // shift below within its defined range. With mask 5 (binary 101), layer 2 is visible and layer
    // 1 is not.
    if (layer < 0 || layer > 31) return true;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

float MaxAxisScale(const Matrix4x4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c) {
        // Each of the first three columns is where a unit axis ends up, so its length is the scale
        // along that axis. A scale of (1, 3, 2) gives 3 under any rotation, and a bounding sphere
        // of radius 2 grows to 6, enough to enclose the stretched mesh.
        const Vector3 axis{m.at(0, c), m.at(1, c), m.at(2, c)};
        best = std::fmax(best, axis.magnitude());
    }
    return best;
}

// A camera's view frustum for conservative sphere tests, in view space (z forward): the
// side planes' sines and cosines worked out once per camera rather than per object.
struct ViewVolume {
    Matrix4x4 view;
    float nearPlane, farPlane;
    float cosH, sinH, cosV, sinV;

    ViewVolume(const CameraRecord& cam, float aspect)
        : view(cam.view), nearPlane(cam.nearClipPlane), farPlane(cam.farClipPlane) {
        const float halfV = cam.fieldOfView * Mathf::Deg2Rad * 0.5f;
        // The aspect ratio scales the width of the image, not the angle, so the conversion goes
        // through the tangent: 60 degrees vertical at 16:9 gives 0.577 x 1.778 = 1.026, about 45.7
        // degrees to each side.
        const float halfH = std::atan(std::tan(halfV) * aspect);
        cosH = std::cos(halfH);
        sinH = std::sin(halfH);
        cosV = std::cos(halfV);
        sinV = std::sin(halfV);
    }

    bool Holds(Vector3 worldCenter, float radius) const {
        const Vector3 v = view.MultiplyPoint3x4(worldCenter);
        if (v.z + radius < nearPlane || v.z - radius > farPlane) return false;
        // v.x * cosH - h is the signed distance from the right-hand plane, positive outside; the
        // other three terms mirror it. A sphere is dropped only when it lies wholly outside one
        // plane, so a few beyond a corner still pass, which costs a draw but loses nothing
        // visible. With a 45 degree half angle, x = 10 and z = 5 give about 3.5: radius 3 is
        // dropped, radius 4 kept.
        const float h = v.z * sinH, w = v.z * sinV;
        return !(v.x * cosH - h > radius || -v.x * cosH - h > radius || v.y * cosV - w > radius ||
                 -v.y * cosV - w > radius);
    }
};

// The distance beyond which the fog leaves less than half a step of 8-bit colour of a
// surface: past it an opaque surface shows the fog colour alone, so it need not be drawn.
float FogCullDistance(const RenderSettings& fog) {
    // Infinity means that no distance exceeds the limit, so fog culling is off.
    if (!fog.fog) return Mathf::Infinity;
    constexpr float kInvisible = 1.0f / 512.0f;
    switch (fog.fogMode) {
        case RenderSettings::Linear:
            // If the end is not beyond the start there is no ramp to measure against, so nothing
            // is culled.
            return fog.fogEndDistance > fog.fogStartDistance ? fog.fogEndDistance : Mathf::Infinity;
        case RenderSettings::Exponential:
            // Solves exp(-density * d) = 1/512, so d = ln 512 / density. ln 512 is about 6.24,
            // which puts the limit near 312 units for a density of 0.02.
            return fog.fogDensity > 0 ? -std::log(kInvisible) / fog.fogDensity : Mathf::Infinity;
        case RenderSettings::ExponentialSquared:
            // Here the exponent is (density * d) squared, hence the root: the same density of 0.02
            // gives about 125 units.
            return fog.fogDensity > 0 ? std::sqrt(-std::log(kInvisible)) / fog.fogDensity : Mathf::Infinity;
    }
    return Mathf::Infinity;
}

// Draws with their sort keys: the distance from the camera to the nearest point of the
// bounds (0 when the camera is inside them).
struct KeyedDraws {
    // The records stay where they were added while sorting moves only the small distance and index
    // pairs, so each large record is moved out once.
    std::vector<DrawRecord> draws;
    std::vector<std::pair<float, std::uint32_t>> keys;

    void Reserve(std::size_t n) {
        draws.reserve(n);
        keys.reserve(n);
    }
    void Add(float distance, DrawRecord d) {
        keys.emplace_back(distance, static_cast<std::uint32_t>(draws.size()));
        draws.push_back(std::move(d));
    }
    // Nearest first: closer surfaces fill the depth buffer before the ones they hide, so the
    // hidden pixels are rejected before they are shaded. Equal keys keep the scene's order.
    void AppendNearToFar(std::vector<DrawRecord>& out) {
        // Pairs compare by distance and then by index. The index is the order of adding, so a
        // plain sort gives a repeatable result for ties.
        std::sort(keys.begin(), keys.end());
        // This empties the records in draws, so it can be used only once for each set.
        for (const auto& k : keys) out.push_back(std::move(draws[k.second]));
    }
};

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Names need not be unique: the first match in drawing order wins. The pointer leads into draws
// and lasts only until that vector is changed or destroyed.
const DrawRecord* CameraRecord::Find(std::string_view objectName) const {
    for (const auto& d : draws)
        if (d.name == objectName) return &d;
    return nullptr;
}

// Searches only the first camera, the one with the lowest depth; an object drawn by another camera
// alone is not found.
const DrawRecord* FrameRecord::Find(std::string_view objectName) const {
    return cameras.empty() ? nullptr : cameras.front().Find(objectName);
}

std::size_t RenderStats::drawCount() const {
    std::size_t n = 0;
    // An object drawn by two cameras counts twice.
    for (const auto& c : last.cameras) n += c.draws.size();
    return n;
}

// Works in three stages: copy the frame-wide settings, gather lights, LOD groups, renderers and
// billboards once, then let each camera cull and sort its own draws. Meshes and textures are held
// by shared pointer, but DrawRecord::object is a plain pointer to the GameObject, so a record kept
// after the frame must not be followed through it once the object is gone.
FrameRecord BuildFrameRecord(World& world, int width, int height) {
    RenderSettings& settings = world.Service<RenderSettings>();
    QualitySettings& quality = world.Service<QualitySettings>();
    RenderCache& cache = world.Service<RenderCache>();
    const QualityPreset& preset = quality.current();
    const TierPreset& tier = quality.tierPreset();

    FrameRecord frame;
    frame.width = width;
    frame.height = height;
    frame.fog = settings.fog;
    frame.fogColor = settings.fogColor;
    frame.fogMode = settings.fogMode;
    frame.fogDensity = settings.fogDensity;
    frame.fogStartDistance = settings.fogStartDistance;
    frame.fogEndDistance = settings.fogEndDistance;
    frame.ambientLight = settings.ambientLight;
    frame.skyboxName =
        settings.skybox ? (settings.skybox->name.empty() ? "Skybox" : settings.skybox->name) : "";
    frame.shadows = preset.shadows;
    frame.shadowResolution = preset.shadowResolution;
    frame.shadowDistance = preset.shadowDistance;
    frame.lodBias = preset.lodBias;
    frame.maxLights = preset.maxLights;
    frame.perPixelLighting = tier.perPixelLighting;
    frame.softShadows = tier.softShadows;
    // The preset can only switch per-pixel lighting off; it cannot turn on what the tier has
    // disabled.
    if (preset.perVertexLighting) frame.perPixelLighting = false;
    frame.renderScale = Mathf::Clamp(preset.renderScale, 0.1f, 1.0f);
    const float fogCull = FogCullDistance(settings);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;

    std::vector<Camera*> cameras;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->enabled()) cameras.push_back(c);
    // The stable sort keeps cameras of equal depth in the order they were found, so their drawing
    // order does not flicker between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The caller still gets the size and settings, with an empty camera list.
    if (cameras.empty()) return frame;

    std::vector<LightRecord> lights;
    for (Light* l : world.FindObjectsOfType<Light>()) {
        if (!l->enabled()) continue;
        LightRecord r;
        r.type = l->type;
        r.position = l->transform().position();
        r.direction = l->transform().forward();
        r.color = l->color;
        r.intensity = l->intensity;
        r.range = l->range;
        r.spotAngle = l->spotAngle;
        r.shadows = l->shadows;
        r.cullingMask = l->cullingMask;
        lights.push_back(r);
    }
    // Moves directional lights to the front and keeps the found order within both groups.
    std::stable_partition(lights.begin(), lights.end(),
                          [](const LightRecord& l) { return l.type == Light::Directional; });

    // Which LOD level each grouped renderer belongs to.
    struct Membership {
        const LODGroup* group;
        int level;
    };
    std::unordered_map<const MeshRenderer*, Membership> grouped;
    std::vector<LODGroup*> groups;
    for (LODGroup* g : world.FindObjectsOfType<LODGroup>()) {
        // Renderers of a disabled group never enter the map, so they are treated as ungrouped and
        // drawn whatever their level.
        if (!g->enabled()) continue;
        groups.push_back(g);
        // A later entry overwrites an earlier one: a renderer listed in several levels or groups
        // belongs to the last one visited.
        for (int i = 0; i < g->lodCount(); ++i)
            for (const auto& r : g->lods[static_cast<std::size_t>(i)].renderers)
                if (r) grouped[r.get()] = {g, i};
    }

    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        const MeshFilter* f = r->GetComponent<MeshFilter>();
        // This check is what lets the camera loop use GetComponent<MeshFilter>()->mesh without
        // testing for null.
        if (f && f->mesh && !f->mesh->indices.empty()) renderers.push_back(r);
    }
    std::vector<Billboard*> billboards;
    for (Billboard* b : world.FindObjectsOfType<Billboard>())
        if (b->enabled()) billboards.push_back(b);

    Color skyTop{}, skyBottom{};
    if (settings.skybox) {
        const Material& sky = *settings.skybox;
        // The first colour present wins: _SkyTint, then _Tint, then the material's own colour.
        // Without _GroundColor the bottom is the top at 60 percent, so a red of 0.5 becomes 0.3.
        skyTop = sky.HasColor("_SkyTint") ? sky.GetColor("_SkyTint")
                 : sky.HasColor("_Tint")  ? sky.GetColor("_Tint")
                                          : sky.color;
        skyBottom = sky.HasColor("_GroundColor")
                        ? sky.GetColor("_GroundColor")
                        : Color{skyTop.r * 0.6f, skyTop.g * 0.6f, skyTop.b * 0.6f, 1.0f};
    }

    for (Camera* cam : cameras) {
        CameraRecord cr;
        cr.name = cam->gameObject().name();
        cr.position = cam->transform().position();
        cr.rotation = cam->transform().rotation();
        // Keeps the half angle below 90 degrees and above zero, so the tangents used for the
        // projection and the culling stay finite and positive.
        cr.fieldOfView = Mathf::Clamp(cam->fieldOfView, 1.0f, 179.0f);
        cr.nearClipPlane = std::fmax(cam->nearClipPlane, 1e-4f);
        // Far always ends up beyond near, so the depth range is never empty: near 5 with far 1
        // becomes 5 and 5.001.
        cr.farClipPlane = std::fmax(cam->farClipPlane, cr.nearClipPlane + 1e-3f);
        cr.cullingMask = cam->cullingMask;
        cr.depth = cam->depth;
        cr.clearsToSkybox = cam->clearFlags == Camera::Skybox && settings.skybox != nullptr;
        // A camera set to Skybox in a scene without one has clearsToSkybox false but this true, so
        // it falls back to its background colour.
        cr.clearsColor = cam->clearFlags != Camera::DepthOnly;
        cr.clearColor = cam->backgroundColor;
        cr.skyTop = skyTop;
        cr.skyBottom = skyBottom;
        cr.view = Matrix4x4::View(cr.position, cr.rotation);
        cr.projection = Matrix4x4::Perspective(cr.fieldOfView, aspect, cr.nearClipPlane, cr.farClipPlane);
        cr.lights = lights;

        std::unordered_map<const LODGroup*, int> chosen;
        // Chosen anew for each camera, since the level depends on its position and field of view:
        // two cameras can show different levels of one object in the same frame.
        for (const LODGroup* g : groups)
            chosen[g] = g->SelectLevel(cr.position, cr.fieldOfView, frame.lodBias);

        // Beyond the fog (or the far plane) an opaque draw is gone; a transparent one still
        // lays its fog colour over what is behind it, so only the far plane drops it.
        cr.fogCullDistance = fogCull;
        const ViewVolume volume(cr, aspect);
        KeyedDraws opaque, pictures;
        opaque.Reserve(renderers.size());
        pictures.Reserve(billboards.size());
        std::vector<DrawRecord> transparent;
        for (MeshRenderer* r : renderers) {
            GameObject& go = r->gameObject();
            if (!LayerVisible(cr.cullingMask, go.layer())) continue;
            int lodLevel = -1;
            if (auto it = grouped.find(r); it != grouped.end()) {
                lodLevel = it->second.level;
                // Exactly the chosen level passes. If SelectLevel returns a number that matches
                // none of the group's levels, the whole group is left out for this camera.
                if (chosen[it->second.group] != lodLevel) continue;
            }
            const auto& mesh = r->GetComponent<MeshFilter>()->mesh;
            DrawRecord d;
            d.kind = DrawRecord::Mesh;
            d.localToWorld = WorldMatrix(go.transform());
            // The sphere is in the mesh's own space, so its centre goes through the full matrix
            // while its radius takes only the largest axis scale.
            const RenderCache::Sphere s = cache.LocalBounds(mesh);
            const Vector3 center = d.localToWorld.MultiplyPoint3x4(s.center);
            const float radius = s.radius * MaxAxisScale(d.localToWorld);
            // The tests come before the name, material and texture are copied, so a culled object
            // costs little more than its matrix and bounds.
            if (!volume.Holds(center, radius)) continue;
            const bool transparentDraw = r->material && r->material->transparent;
            // Distance to the surface of the bounding sphere, not its centre: a centre 50 away
            // with radius 8 gives 42. Testing the centre would drop large objects whose near side
            // still shows through the fog.
            const float nearest = std::fmax(Vector3::Distance(center, cr.position) - radius, 0.0f);
            if (!transparentDraw && nearest > fogCull) continue;
            d.name = go.name();
            d.object = &go;
            d.layer = go.layer();
            d.position = go.transform().position();
            d.rotation = go.transform().rotation();
            d.scale = go.transform().lossyScale();
            d.facing = d.rotation * Vector3::forward();
            d.mesh = mesh;
            d.material = r->material;
            const Color base = r->material ? r->material->color : Color::white();
            d.color = Multiply(base, r->instanceColor);
            if (r->material) {
                // A texture set directly on the material wins; the path is looked up in the cache
                // only when there is none.
                d.texture = r->material->texture;
                if (!d.texture && !r->material->texturePath.empty())
                    d.texture = cache.TextureAt(r->material->texturePath);
                d.transparent = r->material->transparent;
                d.alphaCutoff = r->material->alphaCutoff;
                d.unlit = r->material->unlit;
            }
            d.textured = d.texture != nullptr;
            d.castShadows = r->castShadows;
            d.receiveShadows = r->receiveShadows;
            d.lodLevel = lodLevel;
            if (d.transparent)
                transparent.push_back(std::move(d));
            else
                opaque.Add(nearest, std::move(d));
        }
        const auto quad = UnitQuad(world);
        for (Billboard* b : billboards) {
            GameObject& go = b->gameObject();
            if (!LayerVisible(cr.cullingMask, go.layer())) continue;
            DrawRecord d;
            d.kind = DrawRecord::Billboard;
            d.position = go.transform().position();
            // The heading depends on the camera, so each camera gets its own rotation and matrix
            // for the same billboard.
            d.rotation = b->FacingRotation(cr.position);
            const Vector3 s = go.transform().lossyScale();
            d.scale = {b->size.x * s.x, b->size.y * s.y, 1.0f};
            // Half the diagonal encloses the quad whichever way it turns: a 3 by 4 picture gives
            // 2.5.
            const float radius = 0.5f * std::hypot(d.scale.x, d.scale.y);
            if (!volume.Holds(d.position, radius)) continue;
            const float nearest = std::fmax(Vector3::Distance(d.position, cr.position) - radius, 0.0f);
            // Pictures are cut out by alpha rather than blended, so unlike transparent meshes they
            // can be dropped once the fog hides them.
            if (nearest > fogCull) continue;
            d.name = go.name();
            d.object = &go;
            d.layer = go.layer();
            // The quad's front is its -z side, so back() is the direction it faces, where meshes
            // use forward().
            d.facing = d.rotation * Vector3::back();
            d.localToWorld = Matrix4x4::TRS(d.position, d.rotation, d.scale);
            d.mesh = quad;
            d.color = b->color;
            d.texture = b->texture();
            d.textured = d.texture != nullptr;
            d.alphaCutoff = b->alphaCutoff;
            d.unlit = true;  // pictures show their own colours, whatever the light
            d.castShadows = b->castShadows;
            d.receiveShadows = false;
            pictures.Add(nearest, std::move(d));
        }
        // Solid meshes first, then the cut-out pictures (whose shading is dearer and mostly
        // hidden behind walls), then the transparent ones far to near.
        cr.draws.reserve(opaque.draws.size() + pictures.draws.size() + transparent.size());
        opaque.AppendNearToFar(cr.draws);
        pictures.AppendNearToFar(cr.draws);
        // Blending needs what lies behind to be drawn first. The key is the object's position, not
        // the nearest point of its bounds, and draws at equal distance come in no fixed order. The
        // comparison reads cr.position, so this must happen before cr is moved into the frame.
        std::sort(transparent.begin(), transparent.end(), [&](const DrawRecord& a, const DrawRecord& b) {
            return (a.position - cr.position).sqrMagnitude() > (b.position - cr.position).sqrMagnitude();
        });
        for (auto& d : transparent) cr.draws.push_back(std::move(d));
        frame.cameras.push_back(std::move(cr));
    }
    // Called once a frame, after the last camera has finished its lookups of bounds and textures.
    cache.Prune();
    return frame;
}

}  // namespace engine
