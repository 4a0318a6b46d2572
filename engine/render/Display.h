#pragma once
// The game window and its frame loop hooks. With a real backend (the World is not headless)
// Open makes an SDL2 window with an OpenGL 3.3 core context, pumps SDL events before every
// Update and draws every camera after LateUpdate; headless it keeps a virtual screen and
// records what would be drawn (RenderStats), never touching SDL or GL.
//
// Frame order in World::onLateFrame: the 3D scene (every enabled camera by depth), then
// onOverlay (the UI draws there; raised headless too, check IsReal() before any GL call),
// then the buffer swap.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class World;
class GlRenderer;
struct FrameRecord;

struct DisplayOptions {
    std::string title;  // the window's caption
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
};

class Display {
public:
    explicit Display(World& world);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Real window when !world.options().headless, virtual screen otherwise. False (with an
    // Error log line) when the window or its context cannot be made; the Display then stays
    // headless. Opening twice closes the first window.
    bool Open(const DisplayOptions& options = {});
    void Close();
    bool IsOpen() const { return opened; }

    // Drawable size in pixels.
    int width() const { return screenWidth; }
    int height() const { return screenHeight; }
    float dpi() const { return screenDpi; }
    // Headless only: the size of the virtual screen (ignored while a real window is open).
    void SetVirtualSize(int width, int height);
    void SetVirtualDpi(float dpi);

    bool IsReal() const { return window != nullptr; }
    SDL_Window* sdlWindow() { return window; }
    void* glContext() { return context; }

    // Every SDL event pumped, before the Display itself reacts to it.
    Event<const SDL_Event&> onSdlEvent;
    // After the 3D scene, before the swap.
    Event<> onOverlay;

    // Reads back the last frame shown to a PNG (rows top first). Headless: writes nothing,
    // logs an Info line and returns false.
    bool SaveScreenshot(const std::string& pngPath);
    // Reads the last frame's pixels (RGBA8, rows top first); false headless. Frames are kept
    // for reading only from the first read on: that one draws the last frame again, unseen.
    bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);

    // Draws one frame now (the World does it in onLateFrame); used by tools and benches.
    void RenderFrame();
    // Pumps pending SDL events now (the World does it in onBeforeUpdate).
    void PumpEvents();

    // Shared with GPU resources: expires when the GL context goes, so a texture or mesh
    // released later does not call into a dead context.
    std::weak_ptr<void> contextLifetime() const { return contextToken; }

    // When false, headless frames are not recorded (the room server keeps this off).
    bool recordHeadlessFrames = true;

private:
    World& world;
    Connection beforeUpdateLink, lateFrameLink;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::shared_ptr<void> contextToken;
    std::unique_ptr<GlRenderer> renderer;
    bool opened = false;
    bool sdlVideoInitialised = false;
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96.0f;
    void UpdateDrawableSize();
};

}  // namespace engine
