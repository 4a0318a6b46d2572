#pragma once
// Object layers. A GameObject's layer (0..31) is one bit of a layer mask: cameras and lights
// take a culling mask, physics queries a query mask. Two layers have a fixed meaning across
// the engine; the others are free for a game to use.
namespace engine::Layers {

inline constexpr int Default = 0;
// Scenery that must not block sight or rays: default ray casts skip it.
inline constexpr int IgnoreRaycast = 2;
// Canvases and their widgets, so a camera can leave the UI out of its picture.
inline constexpr int UI = 5;

inline constexpr int AllLayers = ~0;
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycast);
inline constexpr int Mask(int layer) {
    return layer >= 0 && layer < 32 ? int(1u << layer) : 0;
}

}  // namespace engine::Layers
