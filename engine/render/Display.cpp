/*
 * Runs the window's life cycle and the work done around each frame. Two World subscriptions drive
 * it: one pumps events before the updates, the other builds a frame record, draws it, raises the
 * overlay event and swaps the buffers. Open begins with Close, and failures after video has
 * started go through Close too, so a half-made window is taken down by the same code as a finished
 * one. The window pointer separates real from virtual: while it is null, event pumping and pixel
 * reads return early and the screen size and DPI can be set by hand.
 */
#include "engine/render/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderStats.h"

namespace engine {

Display::Display(World& w) : world(w) {
    // The links end with the Display; they are safe if the World drops its events first.
    beforeUpdateLink = world.onBeforeUpdate.Subscribe([this] { PumpEvents(); });
    lateFrameLink = world.onLateFrame.Subscribe([this] { RenderFrame(); });
}

Display::~Display() {
    // Both callbacks capture this, so they are cut off before anything they use is torn down.
    beforeUpdateLink.Disconnect();
    lateFrameLink.Disconnect();
    Close();
}

bool Display::Open(const DisplayOptions& options) {
    Close();
    if (world.options().headless) {
        SetVirtualSize(options.width, options.height);
        opened = true;
        return true;
    }
    // Counted by SDL: other users of the video subsystem keep theirs.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        world.log().Error(std::string("Display: cannot start video: ") + SDL_GetError());
        return false;
    }
    // Set as soon as SDL has started, because Close relies on this flag to balance the
    // SDL_InitSubSystem call exactly once, whichever later step fails.
    sdlVideoInitialised = true;
    // Touches stay touches and the mouse stays the mouse: Input merges them itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL chooses the window's pixel format from these attributes, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = options.width > 0 ? options.width : 1280, h = options.height > 0 ? options.height : 720;
    window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        world.log().Error(std::string("Display: cannot open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        world.log().Error(std::string("Display: cannot make an OpenGL 3.3 context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // The integer's value is not used; only its lifetime counts. contextLifetime() hands out weak
    // pointers to it, which expire when Close resets it.
    contextToken = std::make_shared<int>(0);
    UpdateDrawableSize();
    float ddpi = 0;
    // When the query fails or reports zero, screenDpi keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        screenDpi = ddpi;
    renderer = std::make_unique<GlRenderer>(*this, world.log());
    // This does not fail Open: the window stays up, events are still pumped and the result is
    // true.
    if (!renderer->ok()) world.log().Error("Display: the renderer could not start; frames stay black");
    world.log().Info(std::string("Display: ") + std::to_string(screenWidth) + "x" +
                     std::to_string(screenHeight) + " on " +
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    opened = true;
    return true;
}

void Display::Close() {
    if (window) {
        // GL calls act on the current context, so this one is made current before the renderer is
        // destroyed, and it is deleted only after that.
        if (context) SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
        renderer.reset();
        contextToken.reset();  // textures made in this context now skip their GL release
        if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        SDL_DestroyWindow(window);
    }
    // Covers the case without a window. After the block above both pointers are already empty and
    // these resets do nothing, which also makes a second Close harmless.
    renderer.reset();
    contextToken.reset();
    context = nullptr;
    window = nullptr;
    if (sdlVideoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlVideoInitialised = false;
    }
    opened = false;
}

void Display::SetVirtualSize(int w, int h) {
    // A real window's size comes from UpdateDrawableSize alone, so a virtual size is ignored while
    // one is open.
    if (window) return;
    screenWidth = w > 0 ? w : 1280;
    screenHeight = h > 0 ? h : 720;
}

void Display::SetVirtualDpi(float d) {
    if (!window && d > 0) screenDpi = d;
}

void Display::UpdateDrawableSize() {
    if (!window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // A zero size is ignored and the last good one kept, so that code dividing by the height still
    // has a usable value.
    if (w > 0 && h > 0) {
        screenWidth = w;
        screenHeight = h;
    }
}

void Display::PumpEvents() {
    if (!window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        onSdlEvent(e);
        // Quitting does not leave the loop: the events still queued are delivered to the listeners
        // as well.
        if (e.type == SDL_QUIT) world.Quit();
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateDrawableSize();
    }
}

void Display::RenderFrame() {
    const bool real = window && renderer;
    if (real || recordHeadlessFrames) {
        RenderStats& stats = world.Service<RenderStats>();
        FrameRecord frame = BuildFrameRecord(world, screenWidth, screenHeight);
        // Numbered one past the frames counted so far, before this frame is handed to Record.
        // Record receives the frame by move, so drawing has to come first.
        frame.frame = stats.framesRendered() + 1;
        if (real) {
            SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
            renderer->Draw(frame);
        }
        stats.Record(std::move(frame));
    }
    onOverlay();
    if (real) {
        // An overlay listener may have made another context current, so ours is selected again
        // before finishing and swapping.
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
        renderer->FinishFrame(screenWidth, screenHeight);
        SDL_GL_SwapWindow(window);
    }
}

bool Display::ReadPixels(std::vector<unsigned char>& rgba, int& w, int& h) {
    if (!window || !context || !renderer) return false;
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    if (!renderer->HasKeptFrame()) {
        // Frames are copied aside only once somebody reads them back (the copy costs every
        // frame a full-screen pass). The first time, the last frame is drawn again, not shown,
        // and kept.
        const RenderStats& stats = world.Service<RenderStats>();
        // Without an earlier frame there is no record to draw again.
        if (stats.framesRendered() == 0) return false;
        renderer->KeepFrames();
        const FrameRecord& last = stats.lastFrame();
        renderer->Draw(last);
        onOverlay();
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
        // Takes the size from the record, not from the screen, which may have been resized since
        // that frame was built.
        renderer->FinishFrame(last.width, last.height);
    }
    std::vector<unsigned char> raw;
    if (!renderer->ReadKeptFrame(raw, w, h)) return false;
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // The raw rows run bottom to top, so they are copied in reverse: with h = 720, output row 0
    // comes from raw row 719.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(h - 1 - y) * row],
                    row);
    return true;
}

bool Display::SaveScreenshot(const std::string& pngPath) {
    if (!window) {
        world.log().Info("Display: no screenshot without a window (\"" + pngPath + "\" not written)");
        return false;
    }
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        world.log().Error("Display: cannot read the frame back for \"" + pngPath + "\"");
        return false;
    }
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window has no transparency
    if (!stbi_write_png(pngPath.c_str(), w, h, 4, px.data(), w * 4)) {
        world.log().Error("Display: cannot write \"" + pngPath + "\"");
        return false;
    }
    return true;
}

}  // namespace engine
