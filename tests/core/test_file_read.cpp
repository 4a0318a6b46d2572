/*
 * Runs ReadFileBounded over a table of paths in a scratch folder, plus one endless device. Each
 * row gives a path, a size cap and either null, for a read that must return "hello", or a part of
 * the expected error text. The scratch folder is cleared before use as well as after, because
 * mkfifo fails on a name that already exists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileRead.h"

namespace fs = std::filesystem;

namespace {

TEST(FileRead, ReadsOnlyRegularFilesUnderTheCap) {
    const fs::path dir = fs::temp_directory_path() / ("nb-fileread-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "small") << "hello";
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "small", dir / "link");

    struct Case {
        const char* name;
        std::string path;
        std::size_t cap;
        const char* errorPart;  // nullptr: the read succeeds with "hello"
    };
    const Case cases[] = {
        {"regular file", (dir / "small").string(), 100, nullptr},
        {"exactly the cap", (dir / "small").string(), 5, nullptr},
        {"symlink to a file", (dir / "link").string(), 100, nullptr},
        {"one byte over", (dir / "small").string(), 4, "larger than 4 bytes"},
        {"missing", (dir / "nothing").string(), 100, "cannot open"},
        {"folder", dir.string(), 100, "folder"},
        {"FIFO without writer", (dir / "fifo").string(), 100, "not a regular file"},
        {"empty name", "", 100, "no file name"},
        // A device that never ends must not be read to the cap.
        {"endless device", "/dev/zero", 1u << 30, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand so that a failed read must clear it and a good one must replace it,
        // not append.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        std::string error;
        const bool ok = engine::ReadFileBounded(c.path, c.cap, bytes, error);
        if (!c.errorPart) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(bytes.empty());
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
    // The refused FIFO must still be there, and still be a FIFO, after the reads.
    struct stat st {};
    ASSERT_EQ(::stat((dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    fs::remove_all(dir);
}

}  // namespace
