// Device media: local paths only, audio types by extension, pictures and sounds loaded off
// the main thread and reported once, files other programs made (Debian's sound theme and
// pictures, converted with the system's tools), and the builder's picks through the picker.
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/custom/BackgroundJobs.h"
#include "game/custom/DeviceMedia.h"
#include "tests/game/custom/CustomFixture.h"

// POSIX leaves this declaration to the program. RunTool hands it on so that the tools inherit the
// test's environment.
extern char** environ;

namespace nbtest {
namespace {

// A component to own the load routines of a test.
class Host : public engine::Component {
public:
    NB_TYPENAME(Host)
};

// What one load reported. A failed load also calls back, with a null pointer, so calls tells
// "failed" apart from "not finished yet".
struct Loads {
    int calls = 0;
    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<engine::AudioClip> clip;
};

// Loads run on their own threads here, as on the desktop.
struct MediaWorld {
    // Must stay ahead of host, whose initializer creates an object in this world.
    QuietWorld q;
    Host* host = q.world.CreateGameObject("host")->AddComponent<Host>();
    // Without this switch a load finishes inside StartCoroutine, as the headless test below shows,
    // and the waits in Picture and Sound would prove nothing about threads.
    MediaWorld() { q.world.Service<game::BackgroundJobs>().SetThreaded(true); }

    Loads Picture(const std::string& path) {
        // The callback writes into this local by reference, so the load has to report before the
        // function returns.
        Loads l;
        host->StartCoroutine(
            game::LoadTextureFromPath(q.world, path, [&l](std::shared_ptr<engine::Texture> t) {
                ++l.calls;
                l.texture = std::move(t);
            }));
        EXPECT_TRUE(RunUntil(q.world, [&] { return l.calls > 0; }));
        // The extra frames give a second report the time to arrive; it would raise calls to 2 and
        // fail the check.
        q.world.RunFrames(2);
        EXPECT_EQ(l.calls, 1) << path;
        return l;
    }
    // Works as Picture does, with a clip in place of the texture. A null clip is a valid result
    // here, and the caller decides whether it was expected.
    Loads Sound(const std::string& path) {
        Loads l;
        host->StartCoroutine(
            game::LoadAudioFromPath(q.world, path, [&l](std::shared_ptr<engine::AudioClip> c) {
                ++l.calls;
                l.clip = std::move(c);
            }));
        EXPECT_TRUE(RunUntil(q.world, [&] { return l.calls > 0; }));
        q.world.RunFrames(2);
        EXPECT_EQ(l.calls, 1) << path;
        return l;
    }
};

// Runs a system tool without a shell; its standard output goes to `out` when given.
bool RunTool(std::vector<std::string> args, const std::string& out = {}) {
    // These actions are carried out in the child before the tool starts, so the test's own output
    // streams stay as they are. With an empty `out` the tool writes to the test's standard output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Error text from the tool is dropped; a failure shows through the exit status alone.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // argv holds pointers into the strings of args. That is why args is taken by value: the
    // characters are writable, as posix_spawnp's signature asks, and live until the call is done.
    for (std::string& a : args) argv.push_back(a.data());
    // The argument list has no length of its own; the null pointer marks its end.
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Looks the tool up on PATH. An error comes back as the return value and not through errno,
    // and then there is no child to wait for.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal counts as failure, as does a non-zero status. A tool that could not be
    // executed may show up here as exit status 127 instead of an error from the spawn.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Up to `n` files under `root` whose names end in `ext`, in a fixed order.
std::vector<std::string> FindFiles(const std::string& root, const std::string& ext, std::size_t n) {
    std::vector<std::string> out;
    // With an error code the iterator does not throw: a root that does not exist gives the end
    // iterator and so an empty list.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // The extension includes the dot and is compared by case, so ".png" does not match
        // "A.PNG". Links that lead to regular files count too.
        if (it->is_regular_file(ec) && it->path().extension() == ext) out.push_back(it->path().string());
    }
    // Directory order is unspecified, so the names are sorted before the cut. Cutting first would
    // pick different files from one machine to the next.
    std::sort(out.begin(), out.end());
    if (out.size() > n) out.resize(n);
    return out;
}

TEST(DeviceMedia, OnlyLocalFilesAreOpened) {
    struct Case {
        const char* path;
        bool ok;
        const char* file;
    };
    for (const Case& c :
         {Case{"/home/p/a.png", true, "/home/p/a.png"},
          Case{"file:///home/p/a b.png", true, "/home/p/a b.png"}, Case{"rel/x.wav", true, "rel/x.wav"},
          Case{"C:/odd:name.png", true, "C:/odd:name.png"}, Case{"http://example.invalid/a.png", false, ""},
          Case{"ftp://h/a.wav", false, ""}, Case{"", false, ""}, Case{"file://", false, ""}}) {
        std::string file, error;
        EXPECT_EQ(game::DevicePathToFile(c.path, file, error), c.ok) << c.path;
        if (c.ok)
            EXPECT_EQ(file, c.file);
        else
            EXPECT_FALSE(error.empty());
    }
    MediaWorld m;
    // The same refusal seen through the whole loader: the callback still comes, with no texture,
    // and the log gives the reason.
    EXPECT_FALSE(m.Picture("http://127.0.0.1:1/a.png").texture);
    EXPECT_EQ(CountLog(m.q.world, "Помилка завантаження текстури: not a local file"), 1);
}

TEST(DeviceMedia, AudioTypeFollowsTheExtensionInAnyCase) {
    QuietWorld q;
    using engine::AudioType;
    struct Case {
        const char* path;
        AudioType type;
        bool warns;
    };
    // An ending outside the table falls back to MPEG and logs a warning. ".oga" is such a case
    // even though its content is Ogg, so the type returned is a guess and not a verdict on the
    // file.
    for (const Case& c : {Case{"a.mp3", AudioType::MPEG, false}, Case{"X.WAV", AudioType::WAV, false},
                          Case{"b.wav", AudioType::WAV, false}, Case{"X.OGG", AudioType::OGGVORBIS, false},
                          Case{"c.Ogg", AudioType::OGGVORBIS, false}, Case{"d.oga", AudioType::MPEG, true},
                          Case{"noext", AudioType::MPEG, true}}) {
        // The log keeps growing over the cases, so each one compares the count before and after
        // its own call.
        const int before = CountLog(q.world, "Невідомий формат аудіо");
        EXPECT_EQ(game::GetAudioTypeFromExtension(q.world, c.path), c.type) << c.path;
        EXPECT_EQ(CountLog(q.world, "Невідомий формат аудіо") - before, c.warns ? 1 : 0) << c.path;
    }
}

TEST(DeviceMedia, PicturesAndSoundsLoadAndFailuresReportOnce) {
    MediaWorld m;
    TempDir dir;
    const Loads png = m.Picture(WritePng(dir.File("p.png"), 8, 4, 255, 0, 0));
    ASSERT_TRUE(png.texture);
    EXPECT_EQ(png.texture->width(), 8);
    // A channel byte of 255 maps to exactly 1.0.
    EXPECT_EQ(png.texture->GetPixel(0, 0).r, 1.0f);

    // Upper-case extensions load too.
    const Loads wav = m.Sound(WriteWav(m.q.world, dir.File("T.WAV")));
    ASSERT_TRUE(wav.clip);
    EXPECT_EQ(wav.clip->frequency(), 22050);
    // A quarter of a second at 22050 Hz is 5512.5 samples. A clip holds whole samples, so its
    // length cannot be exactly 0.25.
    EXPECT_NEAR(wav.clip->length(), 0.25f, 0.01f);

    // A missing file, a file that is not a picture, a folder: none, with one error line each.
    EXPECT_FALSE(m.Picture(dir.File("gone.png")).texture);
    // The search text is the common prefix of picture errors, so the count covers the whole world
    // so far: 1 after the missing file, 2 once the junk file has been tried.
    EXPECT_EQ(CountLog(m.q.world, "Помилка завантаження текстури: "), 1);
    std::ofstream(dir.File("junk.png")) << "not a picture";
    EXPECT_FALSE(m.Picture(dir.File("junk.png")).texture);
    EXPECT_FALSE(m.Sound(dir.File("junk.png")).clip);
    EXPECT_FALSE(m.Sound(dir.path.string()).clip);
    EXPECT_EQ(CountLog(m.q.world, "Помилка завантаження текстури: "), 2);
    // The junk file read as sound and the folder make two. Audio errors have a prefix of their own
    // and do not add to the picture count.
    EXPECT_EQ(CountLog(m.q.world, "Помилка завантаження аудіо: "), 2);
}

TEST(DeviceMedia, AHeadlessWorldDecodesAtOnceSoARunReplays) {
    // A plain QuietWorld, not MediaWorld, because MediaWorld turns threading on.
    QuietWorld q;
    TempDir dir;
    Host* host = q.world.CreateGameObject("host")->AddComponent<Host>();
    // A texture adds 1 and a null adds 100, so the expected 1 rules out both a failure and a
    // second call.
    int calls = 0;
    host->StartCoroutine(
        game::LoadTextureFromPath(q.world, WritePng(dir.File("p.png"), 2, 2, 9, 9, 9),
                                  [&](std::shared_ptr<engine::Texture> t) { calls += t ? 1 : 100; }));
    // No frame has been run: the callback must already have fired inside StartCoroutine.
    EXPECT_EQ(calls, 1);
}

TEST(DeviceMedia, AStoppedLoadReportsNothing) {
    MediaWorld m;
    TempDir dir;
    // The size makes the decode last: 2500 x 2500 pixels at four bytes are 25 MB, so the load is
    // likely still under way when its owner is destroyed.
    const std::string big = WritePng(dir.File("big.png"), 2500, 2500, 5, 5, 5);
    int calls = 0;
    m.host->StartCoroutine(
        game::LoadTextureFromPath(m.q.world, big, [&](std::shared_ptr<engine::Texture>) { ++calls; }));
    // The routine belongs to the host, so destroying the host has to end it along with its
    // callback.
    m.q.world.Destroy(&m.host->gameObject());
    m.q.world.RunFrames(1);
    // Frames do not wait for the background thread, so real time has to pass for the decode to
    // finish. The frames after it would then deliver a late result, if one were still delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m.q.world.RunFrames(5);
    EXPECT_EQ(calls, 0);
}

TEST(DeviceMedia, LargePicturesAreScaledToATextureSide) {
    // Four bytes for a pixel, all with the same value, so any way of averaging neighbours leaves
    // 200 in place.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(4100) * 10 * 4, 200);
    int w = 4100, h = 10;
    game::FitPictureSide(w, h, px, 2048);
    EXPECT_EQ(w, 2048);
    // 10 * 2048 / 4100 is 4.995, and the expected 4 shows that the short side is cut, not rounded.
    // Width, height and pixels are all changed in place and must agree afterwards.
    EXPECT_EQ(h, 4);
    EXPECT_EQ(px.size(), static_cast<std::size_t>(w) * h * 4);
    EXPECT_EQ(px[0], 200);

    MediaWorld m;
    TempDir dir;
    const Loads big = m.Picture(WritePng(dir.File("big.png"), 3000, 1500, 0, 0, 255));
    ASSERT_TRUE(big.texture);
    EXPECT_EQ(big.texture->width(), game::kMaxTextureSide);
    // Both sides shrink by the same factor, so the 2:1 shape is kept.
    EXPECT_EQ(big.texture->height(), game::kMaxTextureSide / 2);
    // Past the engine's usual side limit, a long thin picture still loads.
    const Loads strip = m.Picture(WritePng(dir.File("strip.png"), 9000, 90, 0, 255, 0));
    ASSERT_TRUE(strip.texture);
    EXPECT_EQ(strip.texture->width(), game::kMaxTextureSide);
    // With a side of 2048 the height is 90 * 2048 / 9000 = 20.48, cut to 20.
    EXPECT_EQ(strip.texture->height(), 20);
}

// Files Debian's packages install, and what the system's converters make of them.
TEST(DeviceMedia, FilesOtherProgramsMadeLoad) {
    MediaWorld m;
    TempDir dir;
    const std::vector<std::string> oga = FindFiles("/usr/share/sounds/freedesktop/stereo", ".oga", 3);
    // The skip ends the whole test, so without the sound theme the picture checks further down do
    // not run either.
    if (oga.empty()) GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    for (const std::string& f : oga) {
        const Loads l = m.Sound(f);  // Ogg Vorbis under an ending the type table does not know
        EXPECT_TRUE(l.clip) << f;
    }
    const std::string wav = dir.File("bell.wav"), mp3 = dir.File("bell.mp3");
    // sox chooses the output format by the ending of the target name. oga[0] exists because the
    // empty list was dealt with above.
    ASSERT_TRUE(RunTool({"sox", oga[0], wav})) << "sox";
    EXPECT_TRUE(m.Sound(wav).clip);
    // MP3 output depends on a separate sox package. ADD_FAILURE marks the test failed and names
    // that package, but lets the picture part go on.
    if (RunTool({"sox", oga[0], mp3}))
        EXPECT_TRUE(m.Sound(mp3).clip);
    else
        ADD_FAILURE() << "sox could not write MP3 (libsox-fmt-mp3)";

    std::vector<std::string> pngs;
    // Two files from each root give a mix of sources, and a root that is absent adds nothing to
    // the list.
    for (const char* root : {"/usr/share/icons", "/usr/share/pixmaps", "/usr/share/gitweb", "/usr/share/doc"})
        for (const std::string& f : FindFiles(root, ".png", 2)) pngs.push_back(f);
    const std::vector<std::string> gifs = FindFiles("/usr/share", ".gif", 3);
    // Fatal when empty because pngs[0] is the input of the JPEG conversion below.
    ASSERT_FALSE(pngs.empty());
    for (const std::string& f : pngs) {
        // A file the bounded reader refuses (too large) is the only accepted failure.
        engine::DecodedPicture probe;
        std::string error;
        // The direct read sets the expectation, so the check does not depend on which pictures a
        // machine has: the loader must succeed or fail exactly where the reader does.
        const bool readable = engine::LoadPictureFile(f, probe, error, {}, true);
        EXPECT_EQ(static_cast<bool>(m.Picture(f).texture), readable) << f << ": " << error;
    }
    for (const std::string& f : gifs) EXPECT_TRUE(m.Picture(f).texture) << f;

    const std::string ppm = dir.File("pic.ppm"), jpg = dir.File("pic.jpg");
    // Both converters write to standard output, hence the second argument. -mix blends
    // transparency into a background, as PPM and JPEG have no alpha channel.
    ASSERT_TRUE(RunTool({"pngtopnm", "-mix", pngs[0]}, ppm)) << "pngtopnm";
    ASSERT_TRUE(RunTool({"pnmtojpeg", ppm}, jpg)) << "pnmtojpeg";
    const Loads jpeg = m.Picture(jpg);
    ASSERT_TRUE(jpeg.texture);
    engine::DecodedPicture original;
    std::string error;
    ASSERT_TRUE(engine::LoadPictureFile(pngs[0], original, error));
    // The conversions keep the size, so the JPEG must be as wide as the PNG, or as wide as a
    // texture may be if the PNG is wider.
    EXPECT_EQ(jpeg.texture->width(), std::min(original.width, game::kMaxTextureSide));
}

// The builder's picks: preview, cancel and the missing-file line.
TEST(DeviceMedia, PickedPictureIsPreviewedAndACancelClearsOnlyItsMedium) {
    MenuWorld m;
    TempDir dir;
    m.OpenPanel();
    ASSERT_TRUE(m.Click("/NextbotPanel/Scroll/Viewport/Content/Create"));
    const std::string png = WritePng(dir.File("look.png"), 16, 16, 0, 255, 0);
    m.picker().Answer(png);
    ASSERT_TRUE(m.Click("/AddNextbotPanel/PickImage"));
    auto* preview = m.Find("/AddNextbotPanel/Preview")->GetComponent<engine::RawImage>();
    // Waiting for the width of 16 makes sure that it is the picked picture that has arrived and
    // not some other texture.
    ASSERT_TRUE(RunUntil(m.world, [&] { return preview->texture && preview->texture->width() == 16; }));
    EXPECT_TRUE(m.world.log().Contains("Loaded " + png));
    EXPECT_TRUE(m.world.log().Contains("IMG " + png));
    EXPECT_TRUE(m.loader().hasImage());

    ASSERT_TRUE(m.Type("/AddNextbotPanel/Name", "Green"));
    // By now both a look and a name are in place. The cancelled picture pick further down removes
    // the look and the button goes with it, although the name stays.
    EXPECT_TRUE(m.Find("/AddNextbotPanel/Create")->activeSelf());
    EXPECT_EQ(m.TextOf("/AddNextbotPanel/Create"), "Create");

    // A cancelled video pick leaves the picture, its preview and the create button.
    m.picker().AnswerCancel();
    ASSERT_TRUE(m.Click("/AddNextbotPanel/PickVideo"));
    m.world.RunFrames(3);
    // A cancel is stored as the text "Error" in the path of its own medium, so a path that is not
    // empty does not mean that a file was picked.
    EXPECT_EQ(m.loader().vidPath, "Error");
    EXPECT_TRUE(m.world.log().Contains("VID Error"));
    EXPECT_TRUE(m.loader().hasImage());
    EXPECT_TRUE(preview->texture);
    EXPECT_TRUE(m.Find("/AddNextbotPanel/Create")->activeSelf());

    // A cancelled picture pick takes the look away and hides the create button.
    m.picker().AnswerCancel();
    ASSERT_TRUE(m.Click("/AddNextbotPanel/PickImage"));
    m.world.RunFrames(3);
    EXPECT_EQ(m.loader().imgPath, "Error");
    EXPECT_FALSE(m.loader().hasImage());
    EXPECT_FALSE(preview->texture);
    EXPECT_FALSE(m.Find("/AddNextbotPanel/Create")->activeSelf());

    // A sound picked after a cancelled sound pick shows the play button.
    m.picker().AnswerCancel();
    ASSERT_TRUE(m.Click("/AddNextbotPanel/PickSound"));
    m.world.RunFrames(3);
    // Checked between the two picks, so that the button seen afterwards is known to come from the
    // second one.
    EXPECT_FALSE(m.Find("/AddNextbotPanel/PlaySound")->activeSelf());
    m.picker().Answer(WriteWav(m.world, dir.File("s.wav")));
    ASSERT_TRUE(m.Click("/AddNextbotPanel/PickSound"));
    m.world.RunFrames(3);
    EXPECT_TRUE(m.Find("/AddNextbotPanel/PlaySound")->activeSelf());
    EXPECT_EQ(m.Find("/AddNextbotPanel/PlaySound")->GetComponent<engine::Image>()->sprite,
              m.loader().sounds[1]);
}

TEST(DeviceMedia, AVanishedFileIsMissingWithOneLogLine) {
    TempDir dir;
    const std::string prefs = dir.File("prefs");
    const std::string png = dir.File("keep.png");
    {
        // This world ends with the block, so the next one starts from the saved prefs alone.
        MenuWorld m(prefs);
        WritePng(png, 8, 8, 10, 20, 30);
        m.OpenPanel();
        m.BuildNextbot("Gone", png, "");
        m.world.prefs().Save();
    }
    // Removed between the runs: the record still names the file, but there is nothing left to
    // load.
    std::filesystem::remove(png);
    MenuWorld m(prefs);
    m.OpenPanel();
    ASSERT_EQ(m.customs().size(), 1u);
    // The nextbot stays in the list without a texture; a lost file does not delete its record.
    EXPECT_FALSE(m.customs()[0]->texture2d);
    // The second world has its own log, so the count covers this run's load and not the messages
    // from building.
    EXPECT_EQ(CountLog(m.world, png), 1);
    engine::GameObject* cell = m.Find("/NextbotPanel/Scroll/Viewport/Content/Gone");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->transform().Find("Missing")->gameObject().activeSelf());
    // The cell shows the look the nextbot will spawn with.
    EXPECT_EQ(cell->transform().Find("Picture")->gameObject().GetComponent<engine::RawImage>()->texture,
              m.panel().nextbotsManager->referenceAttribute->Picture());
}

}  // namespace
}  // namespace nbtest
