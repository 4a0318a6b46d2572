// The menu scene as built for the game: every label's text fits its rectangle in every language
// on a desktop window and on phones held sideways and upright, and the controls of one screen
// never overlap. Text is measured with the shipped fonts as the UI draws it.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <filesystem>
#include <set>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"
#include "game/common/Content.h"
#include "game/frontend/Localization.h"
#include "game/frontend/MenuLayout.h"
#include "game/scenes/Scenes.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A virtual screen size. Wider than high is a sideways layout, higher than wide an upright one.
struct Screen {
    int w, h;
};
// Both layout tests build a fresh menu for each entry, so a size added here is covered by both.
constexpr Screen kScreens[] = {{1280, 720}, {2340, 1080}, {720, 1280}};

// A quiet world with the menu scene loaded at one screen size. The content root, the display and
// the scene registration come before LoadScene, which looks the menu up by name.
struct MenuWorld {
    nbtest::QuietWorld q;
    World& world = q.world;
    explicit MenuWorld(Screen s) {
        game::SetContentRoot(world, NB_CONTENT_DIR);
        Display& d = world.Service<Display>();
        d.Open({});
        // Set before the scene loads, so the layout is made for this size and not for the one the
        // display opened with.
        d.SetVirtualSize(s.w, s.h);
        world.Service<UiSystem>();
        game::RegisterScenes(world);
        world.scenes().LoadScene("Menu");
        // The tests read rectangles only after these frames, once the loaded scene has had its
        // updates.
        world.RunFrames(2);
    }
};

// Lines of `text` wrapped at `width` as the UI's text drawing wraps them.
struct Measure {
    int lines = 0;
    float widest = 0;
};
// Walks the text line by line, asking the font where each line breaks, and keeps the line count
// and the widest line. Sizes and widths are in screen pixels.
Measure Lay(const ImFont& font, float size, const std::string& text, float width) {
    Measure m;
    const char* s = text.data();
    const char* end = s + text.size();
    // The wrap call takes a factor where the measuring call takes a size: a font built at 14 and
    // drawn at 28 gives 2.
    const float scale = size / font.FontSize;
    // The second condition lets an empty text through once, so it counts as one line of width
    // zero.
    while (s < end || m.lines == 0) {
        const char* e = font.CalcWordWrapPositionA(scale, s, end, width);
        // Without this step a box too narrow for the first character would return the same
        // position each time and the loop would not end.
        if (e <= s && s < end) ++e;
        m.widest = std::max(m.widest, font.CalcTextSizeA(size, FLT_MAX, 0.0f, s, e).x);
        ++m.lines;
        // Spaces at the break are dropped, so "AB CD" broken after "AB" goes on with "C" and the
        // space adds no width to the new line.
        s = e;
        while (s < end && *s == ' ') ++s;
        if (s >= end) break;
    }
    return m;
}

// Decides whether the test below also measures word by word. A text with no space is judged by its
// wrapped lines alone.
bool HasSpaces(const std::string& s) {
    return s.find(' ') != std::string::npos;
}

TEST(MenuLayout, EveryLabelFitsInEveryLanguageOnEveryScreen) {
    // Without both fonts there is nothing real to measure, so the test is skipped instead of
    // failing.
    if (!std::filesystem::exists(UiFonts::LatinFontPath) || !std::filesystem::exists(UiFonts::CjkFontPath))
        GTEST_SKIP() << "the UI fonts are not installed";
    for (Screen screen : kScreens) {
        MenuWorld m(screen);
        auto* loc = m.world.FindObjectOfType<game::Localization>();
        ASSERT_NE(loc, nullptr);
        // Guards against a hollow pass: with an empty list the loops below would check nothing.
        ASSERT_GT(loc->locTexts.size(), 30u);
        UiFonts fonts;
        // Every translated string is registered before Build, because the atlas is built from what
        // was required up to then.
        for (const game::LocText& t : loc->locTexts)
            for (int language : game::Languages::Translated) fonts.Require(*t.For(language));
        ImFontAtlas atlas;
        ASSERT_TRUE(fonts.Build(atlas));
        for (const game::LocText& t : loc->locTexts) {
            ASSERT_TRUE(t.text);
            RectTransform* rt = t.text->rectTransform();
            const UiPlacement p = rt->Placement();
            const UiRect box = p.screen();
            // Factor from the label's own units to screen pixels; the box is already in screen
            // pixels.
            const float k = p.scale.y;
            for (int language : game::Languages::Translated) {
                const std::string& s = *t.For(language);
                // Best fit may shrink a label down to its minimum size, so fitting at that size is
                // enough. A minimum of 10 at scale 1.5 is measured at 15 pixels.
                const float size = static_cast<float>(t.text->resizeTextMinSize) * k;
                // Dividing by the scale gives back the unscaled minimum, so the font is chosen by
                // the label's own size and only the measuring uses pixels.
                const ImFont* font = fonts.FontFor(size / k);
                ASSERT_NE(font, nullptr);
                const Measure lay = Lay(*font, size, s, box.width);
                const std::string where = t.text->gameObject().Path() + " [" + std::to_string(language) +
                                          "] " + std::to_string(screen.w) + "x" + std::to_string(screen.h) +
                                          ": " + s;
                // The minimum size used here is reached only if the label is allowed to shrink.
                EXPECT_TRUE(t.text->resizeTextForBestFit) << where;
                // Two lines at 15 pixels with line spacing 1 need 30, which passes in a box 29.5
                // high or higher. The half pixel absorbs rounding.
                EXPECT_LE(static_cast<float>(lay.lines) * size * t.text->lineSpacing, box.height + 0.5f)
                    << where;
                EXPECT_LE(lay.widest, box.width + 0.5f) << where;
                // Words of spaced scripts are never split across lines.
                if (HasSpaces(s))
                    for (size_t a = 0, b; a < s.size(); a = b + 1) {
                        b = s.find(' ', a);
                        // The last word runs to the end of the text; a then becomes size + 1 and
                        // the loop stops. Two spaces in a row give an empty word of width zero,
                        // which passes.
                        if (b == std::string::npos) b = s.size();
                        const std::string w = s.substr(a, b - a);
                        EXPECT_LE(font->CalcTextSizeA(size, FLT_MAX, 0.0f, w.c_str()).x, box.width + 0.5f)
                            << where << " word " << w;
                    }
            }
        }
    }
}

// True when the rectangles share more than half a pixel on both axes. If a ends at 100, a
// neighbour starting at 99.5 only touches it, while one starting at 99.4 overlaps if the y ranges
// do too.
bool Overlap(const UiRect& a, const UiRect& b) {
    const float e = 0.5f;
    return a.xMin() < b.xMax() - e && b.xMin() < a.xMax() - e && a.yMin() < b.yMax() - e &&
           b.yMin() < a.yMax() - e;
}

// Siblings drawn one instead of the other (pages, per-mode tips, the two tips at the bottom)
// may share a place; everything else on a screen stands apart.
bool Exclusive(const std::string& a, const std::string& b) {
    // Matches names that start with "Page", the two exact tip names, and names with "Tips"
    // anywhere in them.
    auto alt = [](const std::string& n) {
        return n.rfind("Page", 0) == 0 || n == "BhopTip" || n == "NerdTip" ||
               n.find("Tips") != std::string::npos;
    };
    // Both must be alternatives: a page against an ordinary button is still compared.
    return alt(a) && alt(b);
}

TEST(MenuLayout, ControlsOfOneScreenDoNotOverlapAndStayOnScreen) {
    for (Screen screen : kScreens) {
        MenuWorld m(screen);
        GameObject* canvas = m.world.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        const UiRect whole{0, 0, static_cast<float>(screen.w), static_cast<float>(screen.h)};
        // Full-screen layers (the backdrop, the panels) cover the menu by design; the map picture
        // behind everything may reach past the edges to keep its shape.
        auto full = [](RectTransform* r) {
            // Judged by the anchors alone, whatever offsets the rectangle has.
            return r->anchorMin == Vector2{0, 0} && r->anchorMax == Vector2{1, 1};
        };
        // Held in a std::function so that the lambda can call itself by name. Only siblings are
        // compared with each other; deeper controls are reached through the recursion.
        std::function<void(GameObject&)> visit = [&](GameObject& parent) {
            // Active state is not asked for, so hidden siblings are compared as well; that is why
            // alternatives need the exemption by name.
            std::vector<GameObject*> kids;
            for (Transform* c : parent.transform().children()) kids.push_back(&c->gameObject());
            for (size_t i = 0; i < kids.size(); ++i) {
                auto* ri = kids[i]->GetComponent<RectTransform>();
                // The nextbot screens keep their own grid layout, checked with the custom nextbots.
                if (!ri || kids[i]->name() == "NextbotsMenu") continue;
                const UiRect a = ri->ScreenRect();
                const bool inside = a.xMin() >= -0.5f && a.yMin() >= -0.5f &&
                                    a.xMax() <= whole.width + 0.5f && a.yMax() <= whole.height + 0.5f;
                // Only direct children of the canvas must stay on screen; deeper objects pass here
                // and are checked for overlap alone.
                EXPECT_TRUE(inside || &parent != canvas || kids[i]->name() == "Background")
                    << kids[i]->Path();
                // Starting after i takes each pair once: three children give the pairs 0-1, 0-2
                // and 1-2.
                for (size_t j = i + 1; j < kids.size(); ++j) {
                    auto* rj = kids[j]->GetComponent<RectTransform>();
                    if (!rj || Exclusive(kids[i]->name(), kids[j]->name())) continue;
                    if (full(ri) || full(rj)) continue;
                    EXPECT_FALSE(Overlap(a, rj->ScreenRect()))
                        << kids[i]->Path() << " and " << kids[j]->Path() << " at " << screen.w << "x"
                        << screen.h;
                }
                // Full-screen layers are exempt from the overlap check but are still entered, so
                // the controls inside them are compared.
                visit(*kids[i]);
            }
        };
        visit(*canvas);
    }
}

TEST(MenuScene, HoldsTheNextbotAndSettingsScreensOpenedByItsButtons) {
    MenuWorld m({1280, 720});
    // Compares whole paths over all objects of the world, which also finds panels that are still
    // hidden.
    auto find = [&](const std::string& path) -> GameObject* {
        for (GameObject* g : m.world.AllGameObjects())
            if (g->Path() == path) return g;
        return nullptr;
    };
    GameObject* choice = find("Canvas/NextbotPanelRoot/NextbotsMenu/NextbotPanel");
    GameObject* settings = find("Canvas/SettingsPanelRoot");
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(find("Canvas/SettingsPanelRoot/Window/Body/Settings Screen"), nullptr);
    // The choice panel sits below other objects, so its visibility depends on its parents too; for
    // the settings root its own flag is enough.
    EXPECT_FALSE(choice->activeInHierarchy());
    EXPECT_FALSE(settings->activeSelf());
    for (const char* button : {"Canvas/Main/NextbotsButton", "Canvas/Main/SettingsButton"}) {
        GameObject* b = find(button);
        ASSERT_NE(b, nullptr) << button;
        // Checked again on the second pass, after the nextbot screen has opened: opening it must
        // leave the settings button usable.
        ASSERT_TRUE(b->activeInHierarchy()) << button;
        ASSERT_TRUE(b->GetComponent<engine::Button>()->Press()) << button;
    }
    EXPECT_TRUE(choice->activeInHierarchy());
    EXPECT_TRUE(settings->activeSelf());
}

}  // namespace
