/*
 * Pins down the script language: which commands a source text yields, how blanks and quotes split
 * a line, and which error a bad line gives. Most tests feed text straight to ParseScript and look
 * at the commands or at the message. The file test goes through LoadScriptFile with real entries
 * in a temporary folder, to check what is accepted as a script at all.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    // The source has 15 lines; the comment and the blank line yield no command, which leaves 13.
    ASSERT_EQ(r.commands.size(), 13u);
    EXPECT_EQ(r.commands[0].kind, K::Frames);
    EXPECT_EQ(r.commands[0].count, 3);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[2].seconds, 1.5f);
    // The operands are the start point, the end point, the frames and the finger; the closing "&"
    // marks the drag as background.
    const auto& d = r.commands[3];
    EXPECT_EQ(d.kind, K::Drag);
    EXPECT_FLOAT_EQ(d.y1, 0.4f);
    EXPECT_EQ(d.count, 5);
    EXPECT_EQ(d.finger, 1);
    EXPECT_TRUE(d.background);
    const auto& p = r.commands[4];
    EXPECT_EQ(p.kind, K::Press);
    // The press names no finger, so it falls back to finger 0.
    EXPECT_EQ(p.finger, 0);
    EXPECT_FALSE(p.background);
    EXPECT_FLOAT_EQ(p.x1, 0.5f);
    EXPECT_EQ(r.commands[6].path, "Canvas/Room/Name");
    // Blanks around the string are trimmed, but the two inside it stay.
    EXPECT_EQ(r.commands[6].text, "My  Room");
    EXPECT_EQ(r.commands[9].text, "Player died");
    EXPECT_EQ(r.commands[12].kind, K::Quit);
}

// click and print take the rest of the line as the path, so quotes are optional there. text has a
// string after its path, so a path with spaces needs quotes to show where it ends.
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
    // A quoted path with nothing after it is valid and gives an empty string, which a script can
    // use to clear a field.
    EXPECT_EQ(r.commands[3].text, "");
}

TEST(ScriptParser, EveryBlankSplitsWordsTheSameWay) {
    // Vertical tab, form feed, tab and carriage return all separate words here and are trimmed at
    // the line's end, while the tab inside the string is kept.
    auto r = ParseScript("frames\v3\r\r\ntext\fCanvas/Name\vMy\tRoom\r\r\nclick\tA B\v\r\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands[0].count, 3);
    EXPECT_EQ(r.commands[1].path, "Canvas/Name");
    EXPECT_EQ(r.commands[1].text, "My\tRoom");
    EXPECT_EQ(r.commands[2].path, "A B");
}

// Only a regular file of at most the cap is read as a script.
TEST(ScriptFile, OnlyARegularFileWithinTheCapIsRead) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nb-script-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    const std::string good = (dir / "good.txt").string(), big = (dir / "big.txt").string(),
                      fifo = (dir / "fifo").string();
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(good) << "frames 2\nquit\n";
    // One byte over the cap. Its content would be a plain comment line, so the size is the only
    // reason to refuse it.
    std::ofstream(big) << std::string(engine::kMaxScriptBytes + 1, '#');
    // Nothing writes to this pipe, so a loader that simply opened it for reading would block and
    // hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(engine::LoadScriptFile(good).ok());
    // The entries are a folder, a file over the cap, a pipe, a missing path and a device that
    // never ends.
    for (const std::string& bad :
         {(dir / "folder").string(), big, fifo, (dir / "missing").string(), std::string("/dev/zero")}) {
        auto r = engine::LoadScriptFile(bad);
        EXPECT_FALSE(r.ok()) << bad;
        // The message has to name the path that was refused.
        EXPECT_NE(r.error.find(bad), std::string::npos) << r.error;
    }
    std::filesystem::remove_all(dir);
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
        // Blanks of every kind split words alike, and a text with no path is refused
        // (a vertical tab or two carriage returns once read past the end of the words).
        {"text \v\n", "line 1: 'text PATH STRING'"},
        {"text\r\r\n", "line 1: 'text PATH STRING'"},
        {"text \f \r\r\n", "line 1: 'text PATH STRING'"},
        {"click \v\r\r\n", "line 1: 'click PATH'"},
        {"seconds 1e30\n", "line 1: 'seconds S'"},
        {"seconds 100001\n", "line 1: 'seconds S'"},
        // Raw bytes in a message are shown escaped.
        {"\x1b[31mjump\xff 3\n", "line 1: unknown command '\\x1b[31mjump\\xff'"},
    };
    for (const auto& c : cases) {
        auto r = ParseScript(c.script);
        EXPECT_FALSE(r.ok()) << c.script;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.script << " gave: " << r.error;
        // A bad line discards the commands before it too: in the case with "tree" first, that
        // valid line must not be returned.
        EXPECT_TRUE(r.commands.empty());
    }
}
