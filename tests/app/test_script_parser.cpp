#include <gtest/gtest.h>

#include "engine/app/Script.h"

using engine::ParseScript;
using engine::ScriptCommand;
using K = ScriptCommand::Kind;

TEST(ScriptParser, ReadsEveryCommand) {
    auto r = ParseScript(
        "# a comment\n"
        "\n"
        "frames 3\n"
        "steps 10\n"
        "seconds 1.5\n"
        "drag 0.1 0.2 0.3 0.4 5 1 &\n"
        "press 0.5 0.5 2\n"
        "click Canvas/Menu/Play\n"
        "text Canvas/Room/Name  My  Room \n"
        "scene Yard\n"
        "screenshot out.png\n"
        "expect Player died\n"
        "print Canvas/Timer\n"
        "tree\n"
        "quit\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 13u);
    EXPECT_EQ(r.commands[0].kind, K::Frames);
    EXPECT_EQ(r.commands[0].count, 3);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[2].seconds, 1.5f);
    const auto& d = r.commands[3];
    EXPECT_EQ(d.kind, K::Drag);
    EXPECT_FLOAT_EQ(d.y1, 0.4f);
    EXPECT_EQ(d.count, 5);
    EXPECT_EQ(d.finger, 1);
    EXPECT_TRUE(d.background);
    const auto& p = r.commands[4];
    EXPECT_EQ(p.kind, K::Press);
    EXPECT_EQ(p.finger, 0);
    EXPECT_FALSE(p.background);
    EXPECT_FLOAT_EQ(p.x1, 0.5f);
    EXPECT_EQ(r.commands[6].path, "Canvas/Room/Name");
    EXPECT_EQ(r.commands[6].text, "My  Room");
    EXPECT_EQ(r.commands[9].text, "Player died");
    EXPECT_EQ(r.commands[12].kind, K::Quit);
}

TEST(ScriptParser, PathsMayHoldSpaces) {
    auto r = ParseScript(
        "click Respawn Canvas/Respawn\n"
        "print \"Canvas/Items text\"\n"
        "text \"Room Menu/Room name\"  My Room \n"
        "text \"Room Menu/Empty\"\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands[0].path, "Respawn Canvas/Respawn");
    EXPECT_EQ(r.commands[1].path, "Canvas/Items text");
    EXPECT_EQ(r.commands[2].path, "Room Menu/Room name");
    EXPECT_EQ(r.commands[2].text, "My Room");
    EXPECT_EQ(r.commands[3].path, "Room Menu/Empty");
    EXPECT_EQ(r.commands[3].text, "");
}

TEST(ScriptParser, RejectsMalformedLinesNamingTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"jump 3\n", "line 1: unknown command 'jump'"},
        {"frames\n", "line 1:"},
        {"frames -1\n", "line 1:"},
        {"frames 2.5\n", "line 1:"},
        {"tree\nseconds x\n", "line 2:"},
        {"drag 0 0 1\n", "line 1:"},
        {"drag 0 0 1 1.5 3\n", "line 1: a coordinate"},
        {"press 0.5 0.5 0\n", "line 1: FRAMES"},
        {"press 0.5 0.5 3 -1\n", "line 1: FINGER"},
        {"press 0.5 0.5 3 1 2\n", "line 1:"},
        {"click\n", "line 1:"},
        {"text \"Room Menu/Name hello\n", "line 1: the quoted path"},
        {"expect\n", "line 1:"},
        {"quit now\n", "line 1:"},
        {"frames 1\n\n# x\nscene\n", "line 4:"},
    };
    for (const auto& c : cases) {
        auto r = ParseScript(c.script);
        EXPECT_FALSE(r.ok()) << c.script;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.script << " gave: " << r.error;
        EXPECT_TRUE(r.commands.empty());
    }
}
