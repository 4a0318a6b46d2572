#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool Contains(const fs::path& path, const std::string& what) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str().find(what) != std::string::npos;
}

// Each test folder builds its tests from one glob, test_*.cpp, and each benchmark folder from
// bench_*.cpp: a source holding tests or benchmarks under another name would not be built.
TEST(FileNames, TestsAndBenchmarksFollowTheGlobOfTheirFolder) {
    const fs::path root = NB_SOURCE_DIR;
    int tests = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "tests")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string name = entry.path().filename().string();
        const bool holdsTests = Contains(entry.path(), "TEST(") || Contains(entry.path(), "TEST_F(") ||
                                Contains(entry.path(), "TEST_P(");
        if (holdsTests) ++tests;
        EXPECT_TRUE(!holdsTests || name.rfind("test_", 0) == 0) << entry.path();
    }
    EXPECT_GT(tests, 50);
    for (const auto& entry : fs::recursive_directory_iterator(root / "bench")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string name = entry.path().filename().string();
        const bool holdsBenchmarks =
            Contains(entry.path(), "BENCHMARK") || Contains(entry.path(), "int main");
        EXPECT_TRUE(!holdsBenchmarks || name.rfind("bench_", 0) == 0) << entry.path();
    }
}

}  // namespace
