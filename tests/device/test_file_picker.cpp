// The file picker: MIME types as dialog patterns, scripted answers delivered once on a later
// frame, and the desktop dialog process (a stand-in zenity/kdialog on PATH) giving a path or
// none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/device/FilePicker.h"
#include "engine/device/NativeFilePicker.h"

namespace {

using engine::FilePatternsForMimeType;

// Tests file picking at three levels: the functions that turn MIME types into patterns and command
// lines, the picker inside a World fed with scripted answers, and the native backend running real
// child processes. In the World test a request only registers a callback, and running frames
// delivers the answer; the backend tests call Start and then Poll themselves. The native tests
// swap the process-wide PATH for a private directory, so a bare program name resolves only to a
// script the test wrote.
bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(FilePickerPatterns, MimeTypesBecomePatternsInBothCases) {
    const auto images = FilePatternsForMimeType("image/*");
    EXPECT_TRUE(Has(images, "*.png"));
    EXPECT_TRUE(Has(images, "*.JPG"));
    EXPECT_TRUE(Has(images, "*.gif"));
    const auto sounds = FilePatternsForMimeType("audio/*");
    EXPECT_TRUE(Has(sounds, "*.wav"));
    EXPECT_TRUE(Has(sounds, "*.OGG"));
    EXPECT_TRUE(Has(sounds, "*.mp3"));
    EXPECT_FALSE(Has(sounds, "*.png"));
    EXPECT_TRUE(Has(FilePatternsForMimeType("video/*"), "*.mp4"));
    // Compares the whole list: an unknown type yields the single catch-all pattern and nothing
    // else.
    EXPECT_EQ(FilePatternsForMimeType("application/x-unknown"), std::vector<std::string>{"*"});

    const auto zenity = engine::ZenityArguments({"audio/*"});
    // Stops the test before the indexing below could read past a short list.
    ASSERT_GE(zenity.size(), 2u);
    EXPECT_EQ(zenity[0], "zenity");
    EXPECT_TRUE(Has(zenity, "--file-selection"));
    const auto kdialog = engine::KdialogArguments({"image/*"}, "/home/x");
    EXPECT_TRUE(Has(kdialog, "--getopenfilename"));
    EXPECT_TRUE(Has(kdialog, "/home/x"));
}

// One entry per callback run, in order, so a double delivery shows up as a larger size. An empty
// optional is a cancelled pick.
struct Answers {
    std::vector<std::optional<std::string>> got;
};

TEST(FilePickerScripted, AnswersArriveOnceOnALaterFrame) {
    engine::World world;
    engine::FilePicker& picker = world.Service<engine::FilePicker>();
    ASSERT_NE(picker.scripted(), nullptr);
    // Both answers are queued before any request and used up in order, one per pick: the path goes
    // to the image pick, the cancel to the audio pick further down.
    picker.scripted()->Answer("/tmp/a.png");
    picker.scripted()->AnswerCancel();

    Answers a;
    picker.PickFile({"image/*"}, [&](const std::optional<std::string>& p) { a.got.push_back(p); });
    EXPECT_TRUE(a.got.empty());  // never inside the call
    world.RunFrames(1);
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_EQ(a.got[0], std::optional<std::string>("/tmp/a.png"));
    // The cancel is still queued during these frames and must not reach the pick that has already
    // ended.
    world.RunFrames(3);
    EXPECT_EQ(a.got.size(), 1u);

    // A cancelled pick gives none; two requests while one pick is open share its answer.
    picker.PickFile({"audio/*"}, [&](const std::optional<std::string>& p) { a.got.push_back(p); });
    picker.PickFile({"audio/*"}, [&](const std::optional<std::string>& p) { a.got.push_back(p); });
    world.RunFrames(1);
    ASSERT_EQ(a.got.size(), 3u);
    EXPECT_FALSE(a.got[1].has_value());
    EXPECT_FALSE(a.got[2].has_value());
    // PickFile has run three times but only two picks were opened, one for images and one for
    // audio: the joined request opened none of its own.
    ASSERT_EQ(picker.scripted()->requests().size(), 2u);
    EXPECT_EQ(picker.scripted()->requests()[1], std::vector<std::string>{"audio/*"});

    // A pick of other types waits for the open one and gets its own answer.
    picker.scripted()->Answer("/tmp/p.png");
    picker.scripted()->Answer("/tmp/s.wav");
    std::optional<std::string> picture, sound;
    picker.PickFile({"image/*"}, [&](const std::optional<std::string>& p) { picture = p; });
    picker.PickFile({"audio/*"}, [&](const std::optional<std::string>& p) { sound = p; });
    world.RunFrames(1);
    EXPECT_EQ(picture, std::optional<std::string>("/tmp/p.png"));
    // Empty here means still waiting, not cancelled: the next frame fills it. Had the two picks
    // been merged, `sound` would already hold the picture's path.
    EXPECT_FALSE(sound.has_value());
    world.RunFrames(1);
    EXPECT_EQ(sound, std::optional<std::string>("/tmp/s.wav"));
    EXPECT_EQ(picker.scripted()->requests().back(), std::vector<std::string>{"audio/*"});

    // With no answer queued, the headless pick stays open until one is.
    picker.PickFile({"image/*"}, [&](const std::optional<std::string>& p) { a.got.push_back(p); });
    world.RunFrames(5);
    EXPECT_EQ(a.got.size(), 3u);
    EXPECT_TRUE(picker.IsOpen());
    picker.scripted()->Answer("/tmp/late.gif");
    world.RunFrames(1);
    ASSERT_EQ(a.got.size(), 4u);
    EXPECT_EQ(a.got[3], std::optional<std::string>("/tmp/late.gif"));
}

TEST(FilePickerScripted, AnswersFileCancelsOnceItRunsOut) {
    // The process id keeps test processes running side by side out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("nb_picker_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "answers.txt";
    // The temporary stream closes at the end of the statement, so the answers are on disk before
    // they are loaded.
    std::ofstream(file) << "/data/one.png\ncancel\n";
    engine::ScriptedFilePickerBackend backend(true);
    engine::World world;
    ASSERT_TRUE(backend.LoadAnswers(file.string(), world.log()));
    std::optional<std::string> p;
    ASSERT_TRUE(backend.Start({"image/*"}));
    ASSERT_TRUE(backend.Poll(p));
    EXPECT_EQ(p, std::optional<std::string>("/data/one.png"));
    // The first round uses the "cancel" line, the second finds no answers left, and both give
    // none. `p` still holds the first path on entry, so this also shows that Poll clears it.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(backend.Start({"image/*"}));
        ASSERT_TRUE(backend.Poll(p));
        EXPECT_FALSE(p.has_value());
    }
    EXPECT_FALSE(backend.LoadAnswers((dir / "none.txt").string(), world.log()));
    std::filesystem::remove_all(dir);
}

// A stand-in dialog program on a private PATH.
class NativePicker : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("nb_dialog_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const char* p = std::getenv("PATH");
        // Copied at once, because the pointer from getenv may not survive the setenv below.
        oldPath = p ? p : "";
        ::setenv("PATH", dir.c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // Writes an executable script, replacing an earlier one of the same name. With PATH swapped,
    // the body can use only shell builtins such as echo, printf and trap; a bare `cat` or `sleep`
    // would not be found.
    void Program(const std::string& name, const std::string& body) {
        const auto path = dir / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
    }
    // Polls like the frame loop until the pick ends.
    std::optional<std::string> Run(engine::NativeFilePickerBackend& b,
                                   const std::vector<std::string>& types) {
        EXPECT_TRUE(b.Start(types));
        std::optional<std::string> out;
        // The steady clock keeps the ten-second limit unaffected by changes to the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!b.Poll(out)) {
            if (std::chrono::steady_clock::now() > until) {
                // The failure is recorded explicitly because the empty result alone looks like a
                // cancel, which some callers expect.
                ADD_FAILURE() << "dialog did not end";
                b.Abort();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return out;
    }
    std::string ReadFile(const std::filesystem::path& p) {
        // A file that was never written reads as an empty string, so the caller's content check
        // fails instead of throwing.
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
    std::string oldPath;
};

TEST_F(NativePicker, ZenityPathIsTakenAsPrintedAndArgumentsAreNotInterpreted) {
    // Each argument on a line of its own: the filter reaches the program as one argument.
    Program("zenity", "for a in \"$@\"; do echo \"$a\"; done > \"" + (dir / "args").string() +
                          "\"\necho \"$NO_AT_BRIDGE\" > \"" + (dir / "env").string() +
                          "\"\nprintf '%s\\n' '/home/p/my pics/$(boom); x.png'");
    engine::World world;
    engine::NativeFilePickerBackend backend(world.log());
    // Only the newline that ends the output is dropped; the space, `$(` and `;` come back exactly
    // as printed.
    EXPECT_EQ(Run(backend, {"image/*"}), std::optional<std::string>("/home/p/my pics/$(boom); x.png"));
    const std::string args = ReadFile(dir / "args");
    EXPECT_NE(args.find("--file-selection\n"), std::string::npos);
    // The script prints one argument per line, so a filter split into separate arguments would
    // show a newline between these patterns, not a space.
    EXPECT_NE(args.find("*.png *.jpg"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "env"), "1\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "boom"));
}

TEST_F(NativePicker, CancelAndFailuresGiveNone) {
    engine::World world;
    // One backend serves every step, so a failed start or a cancelled dialog must leave it able to
    // start again. The programs appear only later, so they have to be looked up at each start, not
    // once at construction.
    engine::NativeFilePickerBackend backend(world.log());
    // No dialog program at all: the pick cannot open.
    EXPECT_FALSE(backend.Start({"image/*"}));
    EXPECT_TRUE(world.log().Contains("No file dialog program found"));

    // kdialog stands in when there is no zenity; a cancelled dialog exits with 1.
    Program("kdialog", "echo \"$@\" > \"" + (dir / "kargs").string() + "\"\nexit 1");
    EXPECT_FALSE(Run(backend, {"audio/*"}).has_value());
    // Proves that kdialog really ran, so the empty result came from its exit status of 1.
    EXPECT_NE(ReadFile(dir / "kargs").find("--getopenfilename"), std::string::npos);

    // A dialog that prints nothing, or prints two lines, picked nothing usable.
    Program("zenity", "exit 0");
    // This script and the next both exit with 0, so the output alone decides that nothing was
    // picked.
    EXPECT_FALSE(Run(backend, {"image/*"}).has_value());
    Program("zenity", "echo /a\necho /b");
    EXPECT_FALSE(Run(backend, {"image/*"}).has_value());
}

TEST_F(NativePicker, AbortEndsAnOpenDialog) {
    // The trap is set before the ready file appears, so once the file exists TERM is surely
    // ignored. The loop spins on builtins because `sleep` is not on the private PATH.
    Program("zenity", "trap '' TERM\n: > \"" + (dir / "ready").string() + "\"\nwhile :; do :; done");
    engine::World world;
    engine::NativeFilePickerBackend backend(world.log());
    ASSERT_TRUE(backend.Start({"image/*"}));
    std::optional<std::string> out;
    // Waits about two seconds or more for the script. An abort before the trap is set could end it
    // with a plain TERM and leave the forced kill untested.
    for (int i = 0; i < 2000 && !std::filesystem::exists(dir / "ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(backend.Poll(out));
    const auto start = std::chrono::steady_clock::now();
    backend.Abort();  // the dialog ignores TERM: it is killed
    // The script never exits by itself, so Abort must limit its wait after TERM before it kills.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
