// The committed sounds and pictures are what the generators in tools/ make today: a
// generator changed without rerunning `content_sounds` / `content_pictures` fails here.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; RunProgram uses it to hand the child the same
// environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program and waits for it. Returns its exit code, or -1 when it cannot be started, cannot
// be waited for or is ended by a signal. The first argument must be a path, since posix_spawn does
// not search PATH.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which outlive the call; the list must end with a
    // null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Collects names relative to root, such as "steps/Wood_0.ogg", so that two trees can be compared
// as sets. A missing root gives an empty set, where the iterator would throw.
std::set<std::string> Files(const fs::path& root, const std::string& extension) {
    std::set<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == extension)
            out.insert(fs::relative(e.path(), root).string());
    return out;
}

bool ReadSound(const fs::path& file, std::vector<float>& out) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return false;
    out.resize(size_t(info.frames) * size_t(info.channels));
    // The header's frame count sizes the buffer; this second resize cuts it to the frames really
    // decoded.
    out.resize(size_t(sf_readf_float(f, out.data(), info.frames)) * size_t(info.channels));
    sf_close(f);
    return true;
}

// Gives each test a scratch folder named after the process id, so test processes running side by
// side do not delete each other's output.
class Regenerated : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(NB_BINARY_DIR) / ("content_regen_" + std::to_string(getpid()));
        // Files left by an earlier process with the same id would show up as extra names in the
        // comparison.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs tools/<tool>/gen_<tool> into dir_/<tool>; false (test skipped) when not built.
    bool Generate(const std::string& tool) {
        const fs::path exe = fs::path(NB_BINARY_DIR) / "tools" / tool / ("gen_" + tool);
        if (!fs::exists(exe)) return false;
        // ASSERT macros need a function returning void, so a failed run is recorded here and the
        // caller still goes on to compare.
        EXPECT_EQ(RunProgram({exe.string(), (dir_ / tool).string()}), 0);
        return true;
    }

    fs::path dir_;
};

const fs::path kContent = NB_CONTENT_DIR;

TEST_F(Regenerated, SoundsMatchTheCommittedFiles) {
    if (!Generate("sounds")) GTEST_SKIP() << "gen_sounds not built";
    const auto fresh = Files(dir_ / "sounds", ".ogg"), shipped = Files(kContent / "sounds", ".ogg");
    // Reports missing and surplus files alike; the loop then compares the names found on both
    // sides.
    EXPECT_EQ(fresh, shipped);
    for (const std::string& name : fresh) {
        if (!shipped.count(name)) continue;
        SCOPED_TRACE(name);
        std::vector<float> a, b;
        ASSERT_TRUE(ReadSound(dir_ / "sounds" / name, a));
        ASSERT_TRUE(ReadSound(kContent / "sounds" / name, b));
        // The loop below indexes both vectors by the length of the first.
        ASSERT_EQ(a.size(), b.size());
        float worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        // Full scale is 1.0, so 0.500 against 0.508 passes and 0.500 against 0.512 fails.
        EXPECT_LE(worst, 0.01f);
    }
}

TEST_F(Regenerated, PicturesMatchTheCommittedFiles) {
    if (!Generate("pictures")) GTEST_SKIP() << "gen_pictures not built";
    const auto fresh = Files(dir_ / "pictures", ".png"), shipped = Files(kContent / "pictures", ".png");
    EXPECT_EQ(fresh, shipped);
    for (const std::string& name : fresh) {
        if (!shipped.count(name)) continue;
        SCOPED_TRACE(name);
        int w1, h1, c1, w2, h2, c2;
        unsigned char* a = stbi_load((dir_ / "pictures" / name).c_str(), &w1, &h1, &c1, 4);
        unsigned char* b = stbi_load((kContent / "pictures" / name).c_str(), &w2, &h2, &c2, 4);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(w1, w2);
        EXPECT_EQ(h1, h2);
        int worst = 0;
        // One index serves both buffers only when the sizes agree; a mismatch has already been
        // reported above.
        if (w1 == w2 && h1 == h2)
            for (size_t i = 0; i < size_t(w1) * h1 * 4; ++i)
                worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        // The worst single byte decides: 100 against 102 passes, 100 against 103 fails.
        EXPECT_LE(worst, 2);
        stbi_image_free(a);
        stbi_image_free(b);
    }
}

}  // namespace
