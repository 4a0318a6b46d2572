#pragma once
// The real UI backend: replays a UI draw list with Dear ImGui (SDL2 platform and OpenGL3
// renderer backends, FreeType fonts) over the Display's frame. One per UiSystem; it owns an
// ImGui context and makes it current around every call. A command whose colour comes out
// fully transparent is left out: its texture is not bound or uploaded, its text not laid out.
// A picture stretched large over a clear middle (the vignette) is drawn as a frame around
// that middle, which would blend to nothing.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/ui/PictureHole.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFonts.h"

union SDL_Event;
struct ImGuiContext;
struct ImDrawList;
struct ImVec2;

namespace engine {

class World;
class Display;

class ImGuiUiBackend {
public:
    ImGuiUiBackend(World& world, Display& display);
    ~ImGuiUiBackend();
    ImGuiUiBackend(const ImGuiUiBackend&) = delete;
    ImGuiUiBackend& operator=(const ImGuiUiBackend&) = delete;

    bool ok() const { return context != nullptr && rendererReady; }
    void Draw(const UiDrawList& list);
    void ProcessEvent(const SDL_Event& event);
    void SetTextInput(bool on);
    void RequireGlyphs(const std::string& utf8);
    // Window coordinates (top-left origin) to screen pixels (bottom-left origin).
    Vector2 WindowToScreen(int x, int y) const;
    const UiFonts& fonts() const { return fontSet; }

private:
    World& world;
    Display& display;
    ImGuiContext* context = nullptr;
    bool platformReady = false;
    bool rendererReady = false;
    bool fontsDirty = true;
    bool framesDrawn = false;  // the renderer has made its device objects (and font texture)
    UiFonts fontSet;
    // Clear middles of the pictures drawn large, found once per picture.
    struct HoleEntry {
        std::weak_ptr<Texture> picture;
        const void* pixels = nullptr;  // the picture's pixels when the hole was found
        PictureHole hole;
    };
    std::unordered_map<const Texture*, HoleEntry> holes;

    void RebuildFonts();
    const PictureHole& HoleOf(const std::shared_ptr<Texture>& picture);
    void DrawPicture(ImDrawList& draw, const UiDrawCommand& c, const ImVec2& topLeft,
                     const ImVec2& bottomRight, unsigned glName);
    void DrawText(ImDrawList& draw, const UiDrawCommand& c, Vector2 toImGui, float screenHeight);
    void DrawTextArea(const UiDrawCommand& c, Vector2 toImGui, float screenHeight, int index);
};

}  // namespace engine
