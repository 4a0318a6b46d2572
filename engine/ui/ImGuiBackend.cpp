/*
 * Draws a UI draw list as one Dear ImGui frame. Draw first collects the characters of the
 * commands' texts and rebuilds the font atlas if needed, since the atlas is locked once the frame
 * has begun. It then puts rectangles, pictures and texts into one window over the whole display,
 * and gives text areas windows of their own afterwards. List coordinates are screen pixels counted
 * up from the bottom, ImGui's are window units counted down from the top, so positions are scaled
 * and flipped on the way.
 */
#include "engine/ui/ImGuiBackend.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <cfloat>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextArea.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// Dear ImGui keeps its current context in a global; every entry point makes ours current and
// puts the previous one back, so two Worlds never draw into each other's context.
class ContextScope {
public:
    // The old context, which may be null, is saved before the switch, because members are
    // initialised before the body runs.
    explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(c);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* previous;
};

// Channels are clamped to 0..1 and rounded to 8 bits: alpha 0.001 becomes 0, which makes Draw skip
// the command, while 0.002 becomes 1 and is drawn.
ImU32 ToU32(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// begin and end point into the text given to LayOut, so that string must outlive the lines.
struct Line {
    const char* begin;
    const char* end;
    float width;
};

// Breaks text into lines at newlines and, when wrapping, at the width.
std::vector<Line> LayOut(const ImFont& font, float size, const std::string& text, bool wrap,
                         float wrapWidth) {
    std::vector<Line> lines;
    const char* s = text.data();
    const char* textEnd = s + text.size();
    float scale = size / font.FontSize;
    // One pass per paragraph. "a\n" gives two lines, "a" and an empty one; an empty text gives one
    // empty line.
    while (true) {
        const char* paragraphEnd = s;
        while (paragraphEnd < textEnd && *paragraphEnd != '\n') ++paragraphEnd;
        const char* p = s;
        // Runs at least once, so a blank line still takes up its height.
        do {
            const char* e = paragraphEnd;
            if (wrap && wrapWidth > 0) {
                e = font.CalcWordWrapPositionA(scale, p, paragraphEnd, wrapWidth);
                if (e <= p && p < paragraphEnd) {
                    // Not even one character fits: take one whole character anyway.
                    std::size_t i = 0;
                    // Next moves i past a whole code point, so a multi-byte character is not
                    // split. Without this step p could stay where it is and the loop would not
                    // end.
                    utf8::Next(std::string_view(p, paragraphEnd - p), i);
                    e = p + i;
                }
            }
            // FLT_MAX and 0 turn off ImGui's own limits: the line is already broken, only its
            // width is wanted.
            float w = font.CalcTextSizeA(size, FLT_MAX, 0.0f, p, e).x;
            lines.push_back({p, e, w});
            p = e;
            // A wrapped line does not start with the blanks it broke at.
            while (p < paragraphEnd && (*p == ' ' || *p == '\t')) ++p;
        } while (p < paragraphEnd);
        if (paragraphEnd >= textEnd) break;
        s = paragraphEnd + 1;
    }
    return lines;
}
}  // namespace

ImGuiUiBackend::ImGuiUiBackend(World& w, Display& d) : world(w), display(d), fontSet(&w.log()) {
    // Read before CreateContext, which leaves the new context current when there was none. A
    // ContextScope made after it would then take our own context for the previous one.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game owns the cursor
    ImGui::StyleColorsDark();
    platformReady = ImGui_ImplSDL2_InitForOpenGL(display.sdlWindow(), display.glContext());
    // The renderer is started only after the platform part succeeded. The two flags are kept apart
    // so that the destructor shuts down just what was started.
    rendererReady = platformReady && ImGui_ImplOpenGL3_Init("#version 330");
    if (!rendererReady)
        world.log().Error("UI: Dear ImGui could not start on this window; the UI is not drawn");
    // The atlas is built at the first pass, once the first texts have asked for their
    // characters: one build instead of one for ASCII and another at once for the rest.
    ImGui::SetCurrentContext(previous);
}

ImGuiUiBackend::~ImGuiUiBackend() {
    if (!context) return;
    {
        // The ImGui backends keep their state in the current context, so ours must be current
        // while they shut down, and must still exist.
        ContextScope scope(context);
        if (rendererReady) ImGui_ImplOpenGL3_Shutdown();
        if (platformReady) ImGui_ImplSDL2_Shutdown();
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(context);
    // If ours was the current context, it is freed by now and must not be made current again.
    if (previous != context) ImGui::SetCurrentContext(previous);
}

// Only marks the atlas; the next Draw rebuilds it, so several calls between two frames cost one
// build.
void ImGuiUiBackend::RequireGlyphs(const std::string& text) {
    if (fontSet.Require(text)) fontsDirty = true;
}

void ImGuiUiBackend::RebuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    if (!fontSet.Build(*io.Fonts)) world.log().Error("UI: the font atlas could not be built");
    // Cleared even when the build failed, so the error is logged once and not again in each frame
    // until new characters are asked for.
    fontsDirty = false;
    // Before the first frame the renderer makes the texture itself. A rebuilt atlas has lost
    // its texture id (Clear drops it), so the texture is remade whenever one was made before.
    if (rendererReady && framesDrawn) {
        // Destroy comes first because Create overwrites the stored texture name; the other way
        // round the old texture would leak and the new one be deleted.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

void ImGuiUiBackend::ProcessEvent(const SDL_Event& event) {
    if (!ok()) return;
    // The SDL backend writes the event into the current context's input queue, so ours has to be
    // current here.
    ContextScope scope(context);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiUiBackend::SetTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

Vector2 ImGuiUiBackend::WindowToScreen(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(const_cast<Display&>(display).sdlWindow(), &ww, &wh);
    // With an 800x600 window on a 1600x1200 display both scales are 2, and window point (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100). A window size of 0 gives scale 1 instead of a
    // division by zero.
    float sx = ww > 0 ? static_cast<float>(display.width()) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(display.height()) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(display.height()) - static_cast<float>(y) * sy};
}

void ImGuiUiBackend::Draw(const UiDrawList& list) {
    if (!ok() || list.commands.empty()) return;
    ContextScope scope(context);
    for (const auto& c : list.commands)
        if (!c.text.empty() && fontSet.Require(c.text)) fontsDirty = true;
    if (fontsDirty) RebuildFonts();

    ImGui_ImplOpenGL3_NewFrame();
    // The platform part sets DisplaySize and the frame time that ImGui::NewFrame reads, so it has
    // to run before it.
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    framesDrawn = true;
    ImGuiIO& io = ImGui::GetIO();
    // Screen pixels to ImGui's window units (they differ on high-density screens).
    float h = static_cast<float>(display.height());
    // The inverse of the scale in WindowToScreen: an 800x600 DisplaySize on a 1600x1200 display
    // gives k = 0.5, and at(200, 1100) is (100, 50).
    Vector2 k{display.width() > 0 ? io.DisplaySize.x / static_cast<float>(display.width()) : 1.0f,
              display.height() > 0 ? io.DisplaySize.y / h : 1.0f};
    auto at = [&](float x, float yUp) { return ImVec2(x * k.x, (h - yUp) * k.y); };

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // NoInputs lets the mouse through to the text areas, and NoBringToFrontOnFocus keeps this
    // window behind theirs. End is due whatever Begin returns.
    ImGui::Begin("##nb_ui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    int areaIndex = 0;
    std::vector<const UiDrawCommand*> areas;
    for (const auto& c : list.commands) {
        if (c.kind == UiDrawCommand::Kind::TextArea) {
            // Put off until this window has ended, so a text area lies over commands that follow
            // it in the list. The pointers hold because the list is not changed during the call.
            areas.push_back(&c);
            continue;
        }
        // Nothing visible, nothing drawn: no texture bound or uploaded, no text laid out
        // (the noise overlay sits fully transparent over the whole screen most of the game).
        if ((ToU32(c.color) & IM_COL32_A_MASK) == 0) continue;
        // The flip makes yMax the top edge. The last argument intersects with the clip already in
        // force. Both continues stand above this push, so it is matched by the pop below.
        if (c.clipped)
            draw.PushClipRect(at(c.clip.xMin(), c.clip.yMax()), at(c.clip.xMax(), c.clip.yMin()), true);
        ImVec2 topLeft = at(c.rect.xMin(), c.rect.yMax()), bottomRight = at(c.rect.xMax(), c.rect.yMin());
        switch (c.kind) {
            case UiDrawCommand::Kind::Rect:
                draw.AddRectFilled(topLeft, bottomRight, ToU32(c.color));
                break;
            case UiDrawCommand::Kind::Image:
                // No texture and a GL name of 0 both end in a plain rectangle in the command's
                // colour.
                if (unsigned name = c.texture ? c.texture->GlName(display) : 0)
                    DrawPicture(draw, c, topLeft, bottomRight, name);
                else
                    draw.AddRectFilled(topLeft, bottomRight, ToU32(c.color));
                break;
            case UiDrawCommand::Kind::Text:
                DrawText(draw, c, k, h);
                break;
            // Taken out at the top of the loop; the case only keeps the switch complete.
            case UiDrawCommand::Kind::TextArea:
                break;
        }
        if (c.clipped) draw.PopClipRect();
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    for (const UiDrawCommand* c : areas) DrawTextArea(*c, k, h, areaIndex++);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

const PictureHole& ImGuiUiBackend::HoleOf(const std::shared_ptr<Texture>& picture) {
    // The map is keyed by bare address, which does not keep the picture alive; the weak_ptr in the
    // entry tells whether it is still the same one. The picture must not be null.
    HoleEntry& e = holes[picture.get()];
    // A new picture at a freed one's address, or new pixels, is looked at again.
    if (e.picture.lock() != picture || e.pixels != picture->pixels().data()) {
        e.picture = picture;
        e.pixels = picture->pixels().data();
        e.hole = PictureHole::Of(*picture);
    }
    // Past 64 entries those of freed pictures are dropped. The current entry stays, because the
    // caller's shared_ptr keeps its picture alive.
    if (holes.size() > 64) std::erase_if(holes, [](const auto& kv) { return kv.second.picture.expired(); });
    return holes[picture.get()].hole;
}

void ImGuiUiBackend::DrawPicture(ImDrawList& draw, const UiDrawCommand& c, const ImVec2& topLeft,
                                 const ImVec2& bottomRight, unsigned glName) {
    // The name is widened to pointer size first, as ImTextureID is a pointer here.
    const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(glName));
    const ImU32 color = ToU32(c.color);
    const Texture& t = *c.texture;
    // Only a whole picture drawn at least at its own size: smaller, the GPU samples blurred
    // mip levels and the clear middle would not stay clear.
    constexpr float kLeastArea = 256.0f * 256.0f;
    const bool whole = c.uvMin.x == 0 && c.uvMin.y == 0 && c.uvMax.x == 1 && c.uvMax.y == 1;
    // HoleOf comes last because it may have to search the picture's pixels; the cheap tests spare
    // small or partial pictures that. A 256x256 picture at 1920x1080 passes the size tests, at
    // 200x1080 it does not.
    if (!whole || c.rect.width < static_cast<float>(t.width()) ||
        c.rect.height < static_cast<float>(t.height()) || c.rect.width * c.rect.height < kLeastArea ||
        HoleOf(c.texture).bands.empty()) {
        draw.AddImage(id, topLeft, bottomRight, ImVec2(c.uvMin.x, c.uvMin.y), ImVec2(c.uvMax.x, c.uvMax.y),
                      color);
        return;
    }
    const PictureHole& hole = HoleOf(c.texture);
    const int w = t.width(), h = t.height();
    // Texel edges to window positions; the outer edges are the picture's own, exactly.
    auto x = [&](int col) {
        // Neighbouring parts get the same value for a shared edge, so no seam opens between them.
        // With 256 columns over x 0 to 1920, column 64 lies at 480.
        return col == 0   ? topLeft.x
               : col == w ? bottomRight.x
                          : topLeft.x +
                                (bottomRight.x - topLeft.x) * static_cast<float>(col) / static_cast<float>(w);
    };
    auto y = [&](int row) {
        return row == 0   ? topLeft.y
               : row == h ? bottomRight.y
                          : topLeft.y +
                                (bottomRight.y - topLeft.y) * static_cast<float>(row) / static_cast<float>(h);
    };
    auto part = [&](int col0, int row0, int col1, int row1) {
        // A band that touches an edge of the picture, or starts at the top row, leaves empty
        // parts, which add no quad.
        if (col1 <= col0 || row1 <= row0) return;
        draw.AddImage(id, ImVec2(x(col0), y(row0)), ImVec2(x(col1), y(row1)),
                      ImVec2(static_cast<float>(col0) / static_cast<float>(w),
                             static_cast<float>(row0) / static_cast<float>(h)),
                      ImVec2(static_cast<float>(col1) / static_cast<float>(w),
                             static_cast<float>(row1) / static_cast<float>(h)),
                      color);
    };
    int row = 0;
    // Bands must come from top to bottom without overlap, as row carries the end of the last one.
    // In a 256x256 picture a single band of rows 64 to 192 and columns 32 to 224 gives four parts:
    // rows 0 to 64 in full, columns 0 to 32 and 224 to 256 beside the gap, and rows 192 to 256 in
    // full.
    for (const PictureHole::Band& b : hole.bands) {
        part(0, row, w, b.row0);
        part(0, b.row0, b.col0, b.row1);
        part(b.col1, b.row0, w, b.row1);
        row = b.row1;
    }
    part(0, row, w, h);
}

void ImGuiUiBackend::DrawText(ImDrawList& draw, const UiDrawCommand& c, Vector2 k, float screenHeight) {
    if (c.text.empty()) return;
    float boxW = c.rect.width * k.x, boxH = c.rect.height * k.y;
    float size = (c.bestFit ? c.maxFontSize : c.fontSize) * k.y;
    // size is in window units, while FontFor is asked in screen pixels, hence the division.
    // AddText later scales the font to size.
    ImFont* font = fontSet.FontFor(size / k.y);
    if (!font) return;
    std::vector<Line> lines = LayOut(*font, size, c.text, c.wrap, boxW);
    if (c.bestFit) {
        float smallest = std::max(1.0f, c.minFontSize * k.y);
        auto fits = [&](const std::vector<Line>& ls, float s) {
            float widest = 0;
            for (const Line& l : ls) widest = std::max(widest, l.width);
            // Half a unit of slack keeps rounding from shrinking a text that just fits.
            return static_cast<float>(ls.size()) * s * c.lineSpacing <= boxH + 0.5f && widest <= boxW + 0.5f;
        };
        while (size > smallest && !fits(lines, size)) {
            // Steps are 5 percent but at least 1, so the loop ends: 40 goes to 38, 10 goes to 9.
            // At the smallest size it stops even if the text still does not fit.
            size = std::max(smallest, size - std::max(1.0f, size * 0.05f));
            font = fontSet.FontFor(size / k.y);
            lines = LayOut(*font, size, c.text, c.wrap, boxW);
        }
    }
    float lineHeight = size * c.lineSpacing;
    float textHeight = static_cast<float>(lines.size()) * lineHeight;
    // The free height is shared out by the fraction: box 100, text 40 and 0.5 start the text 30
    // below the top. A text taller than its box makes this negative and sticks out above.
    float y = (screenHeight - c.rect.yMax()) * k.y + (boxH - textHeight) * VerticalFraction(c.alignment);
    float left = c.rect.xMin() * k.x;
    ImU32 color = ToU32(c.color);
    for (const Line& l : lines) {
        float x = left + (boxW - l.width) * HorizontalFraction(c.alignment);
        // An empty line draws nothing but still moves y on.
        if (l.end > l.begin) draw.AddText(font, size, ImVec2(x, y), color, l.begin, l.end);
        y += lineHeight;
    }
}

void ImGuiUiBackend::DrawTextArea(const UiDrawCommand& c, Vector2 k, float screenHeight, int index) {
    TextArea* area = c.area.get();
    if (!area) return;
    ImGui::SetNextWindowPos(ImVec2(c.rect.xMin() * k.x, (screenHeight - c.rect.yMax()) * k.y));
    ImGui::SetNextWindowSize(ImVec2(c.rect.width * k.x, c.rect.height * k.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // The window itself is transparent, so the area's backgroundColor shows only through the
    // input's frame and is not blended twice.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    Color bg = area->backgroundColor, fg = area->textColor;
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(bg.r, bg.g, bg.b, bg.a));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(fg.r, fg.g, fg.b, fg.a));
    // ImGui knows a window by its name, so scroll position and cursor belong to the area's place
    // in the list, not to the TextArea object.
    std::string id = "##nb_textarea" + std::to_string(index);
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    float size = c.fontSize * k.y;
    if (ImFont* font = fontSet.FontFor(c.fontSize)) {
        ImGui::PushFont(font);
        // Scales the font from the size it was loaded at to the wanted one.
        ImGui::SetWindowFontScale(size / font->FontSize);
    }
    // ImGui edits a copy, which goes back only after a change and never for a read-only area. The
    // negative sizes below stretch the input to the window's far edges.
    std::string text = area->text;
    ImGuiInputTextFlags flags = area->readOnly ? ImGuiInputTextFlags_ReadOnly : 0;
    if (ImGui::InputTextMultiline("##text", &text, ImVec2(-FLT_MIN, -FLT_MIN), flags) && !area->readOnly)
        area->text = std::move(text);
    // Asks with the same size as above, so that the pop happens exactly when a font was pushed.
    if (fontSet.FontFor(c.fontSize)) ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(2);
}

}  // namespace engine
