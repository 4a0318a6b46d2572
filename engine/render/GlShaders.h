#pragma once

#include <string>

// GLSL sources of the desktop renderer's programs, without the "#version" line (the renderer
// prepends it). `LightingGlsl` declares the local-light uniforms and `LocalLights()`; it is
// prepended to both stages of the scene program so per-vertex and per-pixel lighting share it.
namespace engine::glsl {

// Size of the shader's local-light arrays; the renderer uploads at most this many lights.
inline constexpr int MaxLocalLights = 8;

// One build of the scene program. Software GL runs every branch of a shader for every pixel,
// so each draw uses a build that holds only the work it needs: no `discard` unless the
// material cuts out (which also lets the depth test run before shading), no lighting for
// unlit pictures, and a light loop as long as the lights that reach the object.
struct SceneVariant {
    bool cutout = false;     // drops pixels under the alpha cutoff
    bool unlit = false;      // the surface's own colour, no light, no shadow
    bool perVertex = false;  // local lights summed per vertex
    bool sun = false;        // lit by a directional light
    int shadow = 0;          // 0 none, 1 hard, 2 soft (filtered) edges
    int fog = 0;             // 0 none, 1 linear, 2 exponential, 3 exponential squared
    int lights = 0;          // local lights, 0..MaxLocalLights
    // Writes depth only, with the very same vertex positions as every other build: the pass
    // before the lit one, so that each pixel is lit once, for its nearest surface only.
    bool depthOnly = false;

    // Settings that do not matter for this build folded away (an unlit build has no lights).
    SceneVariant Normalized() const;
    // A number that tells builds apart; equal for builds that compile the same.
    int Key() const;
    // "#define" lines selecting this build, put before the sources.
    std::string Defines() const;
};

extern const char* const LightingGlsl;
extern const char* const MainVertex;
extern const char* const MainFragment;
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;

}  // namespace engine::glsl
