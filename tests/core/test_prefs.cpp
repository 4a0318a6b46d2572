#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

using engine::Log;
using engine::Prefs;
namespace fs = std::filesystem;

namespace {

class PrefsFile : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nb-prefs-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        path = (dir / "sub" / "prefs").string();
        Fresh();
        log.SetEchoToStderr(false);
    }
    // An empty folder for the file: a save never makes the folder of a chosen file.
    void Fresh() {
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // A file holding "v" = 1, then one holding "v" = 2: the first is the backup.
    void SaveTwoVersions() {
        Prefs p(path, &log);
        p.SetInt("v", 1);
        p.SetString("name", "first");
        ASSERT_TRUE(p.Save());
        p.SetInt("v", 2);
        p.SetString("name", "second");
        ASSERT_TRUE(p.Save());
        ASSERT_TRUE(fs::exists(path + ".bak"));
    }
    bool LoggedErrorNaming(const std::string& file) const {
        for (const std::string& line : log.History())
            if (line.rfind("Error:", 0) == 0 && line.find(file) != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    std::string path;
    Log log;
};

const std::string kAwkward[] = {
    "",
    "plain",
    "a=b=c",
    "line\nbreak\n",
    "\r\n\t",
    " spaces at both ends ",
    "ünïcödé 🎮 ключ",
    std::string("nul\0byte", 8),
    "s 3 abc 5 fake\n",  // looks like an entry of the file itself
    std::string(10000, 'x'),
};

}  // namespace

TEST_F(PrefsFile, AwkwardKeysAndValuesRoundTrip) {
    const int ints[] = {0, -1, INT_MIN, INT_MAX, 42};
    const float floats[] = {0.0f, -0.0f, 1.5f, FLT_MAX, -FLT_MIN, 1e-45f, INFINITY, NAN};
    {
        Prefs p(path, &log);
        int i = 0;
        for (const std::string& k : kAwkward) {
            p.SetString("s" + k, k);
            p.SetInt("i" + k, ints[i % 5]);
            p.SetFloat("f" + k, floats[i % 8]);
            ++i;
        }
        p.SetString("", "empty key");
        ASSERT_TRUE(p.Save());
        EXPECT_FALSE(p.IsDirty());
    }
    Prefs q(path, &log);
    EXPECT_TRUE(log.History().empty());
    int i = 0;
    for (const std::string& k : kAwkward) {
        SCOPED_TRACE(testing::Message() << "key #" << i);
        EXPECT_EQ(q.GetString("s" + k), k);
        EXPECT_EQ(q.GetInt("i" + k), ints[i % 5]);
        float f = q.GetFloat("f" + k), expected = floats[i % 8];
        EXPECT_EQ(std::memcmp(&f, &expected, sizeof f), 0);  // bit for bit, NaN and -0 included
        ++i;
    }
    EXPECT_EQ(q.GetString(""), "empty key");
    EXPECT_EQ(q.entries().size(), 3 * std::size(kAwkward) + 1);
}

TEST_F(PrefsFile, DefaultsAndTypeMismatch) {
    Prefs p;  // in memory
    EXPECT_EQ(p.GetInt("missing"), 0);
    EXPECT_EQ(p.GetFloat("missing"), 0.0f);
    EXPECT_EQ(p.GetString("missing"), "");
    EXPECT_EQ(p.GetInt("missing", 7), 7);
    p.SetFloat("f", 1.5f);
    p.SetInt("i", 3);
    p.SetString("s", "x");
    EXPECT_EQ(p.GetInt("f"), 0);  // another type reads as the default
    EXPECT_EQ(p.GetInt("f", 9), 9);
    EXPECT_EQ(p.GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(p.GetString("i", "d"), "d");
    EXPECT_EQ(p.GetInt("s", -1), -1);
    p.SetInt("f", 4);  // a write of another type replaces the value
    EXPECT_EQ(p.GetInt("f"), 4);
    EXPECT_TRUE(p.HasKey("s"));
    p.DeleteKey("s");
    EXPECT_FALSE(p.HasKey("s"));
    p.DeleteAll();
    EXPECT_TRUE(p.entries().empty());
    EXPECT_TRUE(p.Save());  // nothing to write to
}

TEST_F(PrefsFile, DamagedFileLoadsLastGoodCopy) {
    struct Damage {
        const char* name;
        std::string (*apply)(const std::string&);
    };
    const Damage damages[] = {
        {"truncated to half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"truncated by one byte", [](const std::string& s) { return s.substr(0, s.size() - 1); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"a byte flipped",
         [](const std::string& s) {
             std::string t = s;
             t[t.size() - 3] ^= 0x20;
             return t;
         }},
        {"garbage",
         [](const std::string&) {
             return std::string(
                 "\x7f"
                 "ELF\n\0\0junk=1\n",
                 14);
         }},
        {"extra bytes", [](const std::string& s) { return s + "i 1 x 5\n"; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Fresh();
        SaveTwoVersions();
        Write(path, d.apply(Read(path)));
        log = Log();
        log.SetEchoToStderr(false);
        {
            Prefs p(path, &log);
            EXPECT_TRUE(LoggedErrorNaming(path));
            EXPECT_EQ(p.GetInt("v"), 1);  // the last good copy
            EXPECT_EQ(p.GetString("name"), "first");
            // Saving repairs the file without spoiling the good backup.
            p.SetInt("w", 5);
            ASSERT_TRUE(p.Save());
        }
        log = Log();
        log.SetEchoToStderr(false);
        Prefs again(path, &log);
        EXPECT_TRUE(log.History().empty());
        EXPECT_EQ(again.GetInt("w"), 5);
        Prefs backup(path + ".bak", &log);
        EXPECT_EQ(backup.GetInt("v"), 1);
    }
}

TEST_F(PrefsFile, DamagedFileAndBackupStartEmpty) {
    SaveTwoVersions();
    Write(path, "nextbots-prefs 1 1 9 00000000\ni 1 v 3\n");
    Write(path + ".bak", "nextbots-prefs 1 1 7");
    Prefs p(path, &log);
    EXPECT_TRUE(LoggedErrorNaming(path));
    int errors = 0;
    for (const std::string& line : log.History()) errors += line.rfind("Error:", 0) == 0;
    EXPECT_EQ(errors, 2);  // the file, then its backup
    EXPECT_TRUE(p.entries().empty());
}

TEST_F(PrefsFile, InterruptedSaveKeepsOldValues) {
    for (auto fault : {Prefs::SaveFault::StopAfterTemp, Prefs::SaveFault::StopAfterBackup}) {
        SCOPED_TRACE(static_cast<int>(fault));
        Fresh();
        {
            Prefs p(path, &log);
            p.SetInt("kept", 1);
            ASSERT_TRUE(p.Save());
            p.SetInt("kept", 2);
            p.SetInt("added", 3);
            p.InjectSaveFaultForTest(fault);
            EXPECT_FALSE(p.Save());  // "killed" before the rename
            EXPECT_TRUE(fs::exists(path + ".tmp"));
        }
        {
            Prefs p(path, &log);
            EXPECT_EQ(p.GetInt("kept"), 1);
            EXPECT_FALSE(p.HasKey("added"));
            // The next save goes through over the stale temporary file.
            p.SetInt("added", 4);
            ASSERT_TRUE(p.Save());
        }
        Prefs p(path, &log);
        EXPECT_EQ(p.GetInt("added"), 4);
    }
    EXPECT_FALSE(LoggedErrorNaming(path));
}

TEST_F(PrefsFile, MissingFileWithBackupLoadsBackup) {
    SaveTwoVersions();
    fs::remove(path);
    Prefs p(path, &log);
    EXPECT_EQ(p.GetInt("v"), 1);
    EXPECT_TRUE(log.Contains(path));
    // No file at all: a first run, quietly empty.
    fs::remove_all(dir);
    Log quiet;
    Prefs fresh(path, &quiet);
    EXPECT_TRUE(quiet.History().empty());
    EXPECT_TRUE(fresh.entries().empty());
}

TEST(PrefsDefaultPath, FollowsXdgDataHome) {
    auto restore = [](const char* name, const char* old) {
        if (old)
            ::setenv(name, old, 1);
        else
            ::unsetenv(name);
    };
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    bool hadHome = std::getenv("HOME") != nullptr;

    ::setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(Prefs::DefaultPath("nextbots"), "/data/x/nextbots/prefs");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rules say
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(Prefs::DefaultPath("nextbots"), "/home/u/.local/share/nextbots/prefs");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultPath("nextbots"), "/home/u/.local/share/nextbots/prefs");

    restore("XDG_DATA_HOME", hadXdg ? oldXdg.c_str() : nullptr);
    restore("HOME", hadHome ? oldHome.c_str() : nullptr);
}

namespace {

int CountLines(const Log& log, const std::string& prefix, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.History())
        n += line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos;
    return n;
}

bool AnyTempLeft(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
    }
    return false;
}

}  // namespace

// Whatever sits at the chosen path, a save replaces only a regular file (or the one a link
// leads to) and never makes a folder; everything else is refused with an error naming it.
TEST_F(PrefsFile, SaveRefusesWhatIsNotAPreferencesFile) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& dir, const std::string& path);
        fs::file_type kept;  // what the path must still be afterwards
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path&, const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"a folder", [](const fs::path&, const std::string& p) { fs::create_directory(p); },
         fs::file_type::directory},
        {"a symlink to a FIFO",
         [](const fs::path& d, const std::string& p) {
             ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
             fs::create_symlink(d / "fifo", p);
         },
         fs::file_type::symlink},
        {"a dangling symlink",
         [](const fs::path& d, const std::string& p) { fs::create_symlink(d / "nowhere" / "x", p); },
         fs::file_type::symlink},
        {"a missing folder", [](const fs::path& d, const std::string&) { fs::remove_all(d / "sub"); },
         fs::file_type::not_found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.make(dir, path);
        log = Log();
        log.SetEchoToStderr(false);
        std::string why;
        EXPECT_FALSE(Prefs::CheckPath(path, false, why));
        EXPECT_NE(why.find(c.kept == fs::file_type::not_found ? (dir / "sub").string() : path),
                  std::string::npos)
            << why;
        Prefs p(path, &log);
        p.SetInt("v", 1);
        EXPECT_FALSE(p.Save());
        EXPECT_EQ(CountLines(log, "Error:", "Cannot save preferences to \"" + path + "\""), 1);
        EXPECT_EQ(fs::symlink_status(path).type(), c.kept);
        if (c.kept == fs::file_type::not_found)
            EXPECT_FALSE(fs::exists(dir / "sub"));  // not made
        else
            EXPECT_FALSE(AnyTempLeft(dir / "sub"));
    }
    std::string why;
    EXPECT_FALSE(Prefs::CheckPath("", true, why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(Prefs::CheckPath((dir / "made" / "prefs").string(), true, why)) << why;
    EXPECT_TRUE(fs::is_directory(dir / "made"));  // the user's default file gets its folder
}

// A symlink is followed: the file it leads to is replaced in its own folder, the link stays.
TEST_F(PrefsFile, SymlinkSavesTheFileItLeadsTo) {
    fs::create_directories(dir / "real");
    const fs::path real = dir / "real" / "prefs";
    fs::create_symlink(real, path);
    for (int v : {1, 2}) {
        Prefs p(path, &log);
        EXPECT_EQ(p.GetInt("v"), v - 1);
        p.SetInt("v", v);
        ASSERT_TRUE(p.Save());
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
    EXPECT_TRUE(fs::exists(real.string() + ".bak"));
    EXPECT_EQ(Prefs(real.string(), &log).GetInt("v"), 2);
    EXPECT_FALSE(AnyTempLeft(dir / "sub"));
    EXPECT_FALSE(AnyTempLeft(dir / "real"));
}

// A damaged file that no good backup covers is kept aside before the save replaces it, and
// a failed save leaves no temporary file behind.
TEST_F(PrefsFile, DamagedFileIsKeptAsideAndFailedSavesLeaveNoTemp) {
    const std::string garbage = "not preferences at all\n";
    Write(path, garbage);
    {
        Prefs p(path, &log);
        p.SetInt("v", 7);
        ASSERT_TRUE(p.Save());
    }
    EXPECT_EQ(Read(path + ".damaged"), garbage);
    EXPECT_EQ(Prefs(path, &log).GetInt("v"), 7);

    // The damaged copy cannot be kept (a folder is in the way): nothing is replaced.
    Fresh();
    Write(path, garbage);
    fs::create_directory(path + ".damaged");
    {
        Prefs p(path, &log);
        p.SetInt("v", 8);
        EXPECT_FALSE(p.Save());
    }
    EXPECT_EQ(Read(path), garbage);
    EXPECT_FALSE(AnyTempLeft(dir / "sub"));

    // A backup that cannot be written is a warning; the save itself goes through.
    Fresh();
    fs::create_directory(path + ".bak");
    {
        Prefs p(path, &log);
        p.SetInt("v", 1);
        ASSERT_TRUE(p.Save());
        p.SetInt("v", 2);
        ASSERT_TRUE(p.Save());
    }
    EXPECT_EQ(Prefs(path, &log).GetInt("v"), 2);
    EXPECT_FALSE(AnyTempLeft(dir / "sub"));

    // Leftovers of a killed save, even a symlink planted as the temporary file, are replaced
    // and not followed.
    Fresh();
    Write((dir / "victim").string(), "keep me");
    fs::create_symlink(dir / "victim", path + ".tmp");
    Write(path + ".bak.tmp", "stale");
    {
        Prefs p(path, &log);
        p.SetInt("v", 1);
        ASSERT_TRUE(p.Save());
        p.SetInt("v", 2);
        ASSERT_TRUE(p.Save());
    }
    EXPECT_EQ(Read((dir / "victim").string()), "keep me");
    EXPECT_FALSE(AnyTempLeft(dir / "sub"));
}

// Every number the game steers by is read through one checked helper: a value that is not
// finite or is out of range reads as the default, with one warning naming the key.
TEST_F(PrefsFile, NumbersOutOfRangeReadAsTheDefaultWithOneWarning) {
    struct Case {
        const char* name;
        void (*set)(Prefs&);
    };
    const Case cases[] = {
        {"NaN", [](Prefs& p) { p.SetFloat("k", NAN); }},
        {"inf", [](Prefs& p) { p.SetFloat("k", INFINITY); }},
        {"-inf", [](Prefs& p) { p.SetFloat("k", -INFINITY); }},
        {"3e38", [](Prefs& p) { p.SetFloat("k", 3e38f); }},
        {"below", [](Prefs& p) { p.SetFloat("k", -1.0f); }},
        {"an int", [](Prefs& p) { p.SetInt("k", 2); }},
        {"a string", [](Prefs& p) { p.SetString("k", "2"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log quiet;
        quiet.SetEchoToStderr(false);
        Prefs p(path, &quiet);
        c.set(p);
        for (int frame = 0; frame < 100; ++frame) ASSERT_EQ(p.GetFloatInRange("k", 0.1f, 10.0f, 1.0f), 1.0f);
        EXPECT_EQ(CountLines(quiet, "Warning:", "\"k\""), 1);
    }
    Log quiet;
    quiet.SetEchoToStderr(false);
    Prefs p(path, &quiet);
    p.SetFloat("f", 2.5f);
    p.SetInt("i", 3);
    EXPECT_EQ(p.GetFloatInRange("f", 0.1f, 10.0f, 1.0f), 2.5f);
    EXPECT_EQ(p.GetFloatInRange("missing", 0.1f, 10.0f, 1.0f), 1.0f);
    EXPECT_EQ(p.GetIntInRange("i", 0, 3, 1), 3);
    p.SetInt("i", INT_MIN);
    EXPECT_EQ(p.GetIntInRange("i", 0, 3, 1), 1);
    p.SetFloat("i", 1.0f);
    EXPECT_EQ(p.GetIntInRange("i", 0, 3, 1), 1);
    EXPECT_EQ(CountLines(quiet, "Warning:", "\"i\""), 2);  // once for each stored value
    EXPECT_TRUE(quiet.History().size() == 2);
}
