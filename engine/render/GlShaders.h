#pragma once

// GLSL sources of the desktop renderer's programs, without the "#version" line (the renderer
// prepends it). `LightingGlsl` declares the local-light uniforms and `LocalLights()`; it is
// prepended to both stages of the scene program so per-vertex and per-pixel lighting share it.
namespace engine::glsl {

// Size of the shader's local-light arrays; the renderer uploads at most this many lights.
inline constexpr int MaxLocalLights = 8;

extern const char* const LightingGlsl;
extern const char* const MainVertex;
extern const char* const MainFragment;
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;

}  // namespace engine::glsl
