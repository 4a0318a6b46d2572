// The log console (format, newest first, trimming at character boundaries, the switch) and
// the frame counter.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextArea.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/ConsoleDebug.h"
#include "game/frontend/GameDebug.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ConsoleDebug;

struct Console : nbtest::QuietWorld {
    ConsoleDebug* console = nullptr;
    explicit Console(bool on) {
        world.Service<engine::UiSystem>();
        ConsoleDebug::SetIsEnabled(world, on);
        console = world.CreateGameObject("Debug")->AddComponent<ConsoleDebug>();
    }
};

TEST(ConsoleDebug, SwitchedOffItCollectsAndDrawsNothing) {
    Console c(false);
    c.world.log().Error("boom");
    c.world.Service<engine::UiSystem>().BuildDrawList();
    EXPECT_EQ(c.console->myLog, "");
    EXPECT_EQ(c.console->GetComponent<engine::TextArea>(), nullptr);
}

TEST(ConsoleDebug, EntriesReadTypeSeparatorMessageNewestFirstAndFillTheTextArea) {
    Console c(true);
    c.world.log().Warning("older");
    c.world.log().Error("X");
    EXPECT_EQ(c.console->myLog, "Error : X\n\nWarning : older\n\n");
    EXPECT_EQ(c.console->output, "Error : X");
    c.world.Service<engine::UiSystem>().BuildDrawList();
    auto* area = c.console->GetComponent<engine::TextArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->text, c.console->myLog);
    EXPECT_FLOAT_EQ(area->rect.x, 10.0f);
    EXPECT_FLOAT_EQ(area->rect.y, 10.0f);
    // What the user clears on screen is the log from then on.
    area->text = "";
    c.world.Service<engine::UiSystem>().BuildDrawList();
    c.world.log().Info("new");
    EXPECT_EQ(c.console->myLog, "Info : new\n\n");
    // Switched off, it stops listening.
    c.console->SetEnabled(false);
    c.world.log().Info("unheard");
    EXPECT_EQ(c.console->myLog, "Info : new\n\n");
}

TEST(ConsoleDebug, PastTheLimitTheTextIsCutToItsFirstFourThousandCharacters) {
    struct Case {
        std::size_t before;
        std::size_t after;
    };
    // "Info : " + 11 characters is an 18-character line, 20 with its two line feeds.
    const Case cases[] = {{4990, 4000}, {4980, 5000}};
    for (const Case& k : cases) {
        Console c(true);
        c.console->myLog = std::string(k.before, 'a');
        c.world.log().Info("abcdefghijk");
        EXPECT_EQ(c.console->myLog.size(), k.after) << k.before;
        EXPECT_EQ(c.console->myLog.rfind("Info : abcdefghijk\n\n", 0), 0u) << k.before;
    }
}

TEST(ConsoleDebug, TheCutNeverSplitsACharacter) {
    Console c(true);
    // Two-byte letters, then a character outside 16 bits (two text units) across the limit.
    std::string old;
    for (int i = 0; i < 3989; ++i) old += "\xD0\x96";  // Ж
    old += "\xF0\x9F\x98\x80";                         // 😀 at units 4000 and 4001
    old += std::string(1100, 'z');
    c.console->myLog = old;
    c.world.log().Info("x");  // "Info : x\n\n": 10 units before the old text
    const std::string& log = c.console->myLog;
    EXPECT_LE(ConsoleDebug::Utf16Length(log), 4000u);
    EXPECT_EQ(ConsoleDebug::Utf16Length(log), 3999u);  // the emoji would need units 4000 and 4001
    EXPECT_EQ(log.substr(log.size() - 2), "\xD0\x96");
    EXPECT_EQ(ConsoleDebug::CutToUnits("\xD0\x96\xD0\x96", 1), "\xD0\x96");
    EXPECT_EQ(ConsoleDebug::Utf16Length("a\xF0\x9F\x98\x80"), 3u);
}

// A frame counter with its label; Frame(dt) runs one frame.
struct Counter : nbtest::QuietWorld {
    game::GameDebug* counter = nullptr;
    engine::Text* label = nullptr;
    Counter() {
        world.Service<engine::UiSystem>();
        auto* canvas = engine::ui::CreateCanvas(world, "Canvas");
        label = engine::ui::CreateText(canvas->gameObject(), "FPS", "", 14);
        counter = world.CreateGameObject("Debug")->AddComponent<game::GameDebug>();
        counter->fpsText = label;
    }
};

TEST(GameDebug, ShowsTheRateOfTheFrameAtWhichItRefreshes) {
    struct Case {
        float frame;
        const char* shown;
    };
    for (const Case& c : {Case{0.02f, "50"}, Case{0.021f, "47"}}) {
        Counter k;
        k.world.RunFrames(51, 0.02f);  // past one second
        EXPECT_EQ(k.label->text, "");
        k.world.Frame(c.frame);
        EXPECT_EQ(k.label->text, c.shown);
        EXPECT_FLOAT_EQ(k.counter->timer, 0.0f);
    }
}

TEST(GameDebug, FollowsTheTimeScaleAndIgnoresAFrameOfZeroLength) {
    Counter k;
    k.world.time().timeScale = 0.0f;
    k.world.RunFrames(200, 0.02f);
    EXPECT_EQ(k.label->text, "");
    k.world.time().timeScale = 0.5f;
    k.world.RunFrames(90, 0.02f);
    EXPECT_EQ(k.label->text, "");  // 1.8 s of real time, 0.9 s of game time
    k.world.RunFrames(20, 0.02f);
    EXPECT_EQ(k.label->text, "50");
    k.world.time().timeScale = 1.0f;
    k.label->text = "";
    k.counter->timer = 1.5f;
    k.world.Frame(0.0f);  // no rate to show: the counter waits
    EXPECT_EQ(k.label->text, "");
    EXPECT_FLOAT_EQ(k.counter->timer, 1.5f);
    k.world.Frame(0.025f);
    EXPECT_EQ(k.label->text, "40");
}

}  // namespace
