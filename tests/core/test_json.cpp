/*
 * Exercises JSON parsing, file loading and the typed getters, which report problems through the
 * Log they are given. Every test gets a new fixture and so an empty log, which lets it check the
 * exact messages. Within the getter test the history keeps growing, so warnings are counted before
 * and after a read and the difference is compared. A missing key gives the default in silence,
 * while a value of the wrong kind gives the default and one warning.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::content;

namespace {

struct JsonTest : testing::Test {
    JsonTest() { log.SetEchoToStderr(false); }
    int Warnings() const {
        int n = 0;
        // Searching backwards from position 0 can only match at the start, so this counts lines
        // that begin with "Warning:".
        for (const std::string& l : log.History()) n += l.rfind("Warning:", 0) == 0;
        return n;
    }
    Log log;
};

}  // namespace

TEST_F(JsonTest, ParseErrorsNameTheSourceAndLine) {
    EXPECT_FALSE(ParseJson("{\n  \"a\": 1,\n  \"b\": ]\n}", "tiers.json", log));
    ASSERT_EQ(log.History().size(), 1u);
    EXPECT_NE(log.History()[0].find("Error:"), std::string::npos);
    EXPECT_NE(log.History()[0].find("tiers.json"), std::string::npos);
    EXPECT_NE(log.History()[0].find("line 3"), std::string::npos);

    EXPECT_FALSE(LoadJsonFile("/nonexistent/dir/bots.json", log));
    EXPECT_TRUE(log.Contains("/nonexistent/dir/bots.json"));

    // Comments are allowed in hand-written records.
    auto j = ParseJson("// a note\n{\"a\": /* inline */ 2}", "note", log);
    ASSERT_TRUE(j);
    EXPECT_EQ(GetInt(*j, "a", 0, log), 2);
}

TEST_F(JsonTest, LoadsAFile) {
    auto path = std::filesystem::temp_directory_path() / ("nb-json-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"name": "bot", "speed": 3.5})";
    auto j = LoadJsonFile(path.string(), log);
    // Removed before the assertion, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(j);
    EXPECT_EQ(GetString(*j, "name", "", log), "bot");
    EXPECT_TRUE(log.History().empty());
}

TEST_F(JsonTest, TypedGettersFallBackWithAWarning) {
    // One record serves all the getter checks, with good and bad values of each kind side by side.
    auto j = *ParseJson(R"({
        "i": 3, "whole": 3.0, "half": 3.5, "huge": 4000000000, "neg": -7,
        "f": 1.5, "big": 1e40, "s": "text", "b": true,
        "v": [1, 2, 3], "vo": {"x": 4, "y": 5, "z": 6}, "v2": [1, 2],
        "hex": "#FF8000", "hexa": "#00000080", "rgb": [0, 0.5, 1], "badhex": "#GG0000",
        "curve": [[0, 0], {"time": 2, "value": 1, "inTangent": 0.5}],
        "obj": {}, "arr": []
    })",
                        "record", log);
    struct IntCase {
        const char* key;
        int expected;
        bool warns;
    };
    // 3.0 counts as whole, 3.5 does not, and 4000000000 is above the largest 32-bit int,
    // 2147483647. The default of -1 differs from every good value here, so a fallback cannot pass
    // for a read.
    for (const IntCase& c : {IntCase{"i", 3, false}, IntCase{"whole", 3, false}, IntCase{"neg", -7, false},
                             IntCase{"half", -1, true}, IntCase{"huge", -1, true}, IntCase{"s", -1, true},
                             IntCase{"missing", -1, false}}) {
        SCOPED_TRACE(c.key);
        int before = Warnings();
        EXPECT_EQ(GetInt(j, c.key, -1, log), c.expected);
        EXPECT_EQ(Warnings() - before, c.warns ? 1 : 0);
        if (c.warns) {
            // The warning must quote the key, so that the bad entry can be found in the record.
            EXPECT_NE(log.History().back().find(std::string("\"") + c.key + "\""), std::string::npos);
        }
    }
    struct FloatCase {
        const char* key;
        float expected;
        bool warns;
    };
    // An integer is accepted as a float, but 1e40 is beyond the float range of about 3.4e38 and a
    // boolean is not a number.
    for (const FloatCase& c :
         {FloatCase{"f", 1.5f, false}, FloatCase{"i", 3.0f, false}, FloatCase{"big", 9, true},
          FloatCase{"b", 9, true}, FloatCase{"missing", 9, false}}) {
        SCOPED_TRACE(c.key);
        int before = Warnings();
        EXPECT_EQ(GetFloat(j, c.key, 9, log), c.expected);
        EXPECT_EQ(Warnings() - before, c.warns ? 1 : 0);
    }
    EXPECT_EQ(GetString(j, "s", "d", log), "text");
    // The optional last argument names the source, which must then appear in the warning.
    EXPECT_EQ(GetString(j, "i", "d", log, "bots.json"), "d");
    EXPECT_NE(log.History().back().find("bots.json"), std::string::npos);
    EXPECT_TRUE(GetBool(j, "b", false, log));
    EXPECT_FALSE(GetBool(j, "i", false, log));

    EXPECT_EQ(GetVector3(j, "v", {}, log), Vector3(1, 2, 3));
    EXPECT_EQ(GetVector3(j, "vo", {}, log), Vector3(4, 5, 6));
    int before = Warnings();
    // Two numbers are not filled up to three: the whole default is returned.
    EXPECT_EQ(GetVector3(j, "v2", Vector3::one(), log), Vector3::one());
    EXPECT_EQ(GetVector3(j, "s", Vector3::one(), log), Vector3::one());
    EXPECT_EQ(Warnings() - before, 2);

    EXPECT_EQ(GetColor(j, "hex", {}, log).ToHtmlRGB(), "FF8000");
    // The last two hex digits are alpha, and 80 in hex is 128.
    EXPECT_FLOAT_EQ(GetColor(j, "hexa", {}, log).a, 128 / 255.0f);
    // Three components leave alpha at 1.
    EXPECT_EQ(GetColor(j, "rgb", {}, log), Color(0, 0.5f, 1, 1));
    EXPECT_EQ(GetColor(j, "badhex", Color::white(), log), Color::white());
    EXPECT_NE(log.History().back().find("badhex"), std::string::npos);

    AnimationCurve curve = GetCurve(j, "curve", {}, log);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[1].time, 2);
    EXPECT_EQ(curve[1].inTangent, 0.5f);
    EXPECT_EQ(GetCurve(j, "v", AnimationCurve{}, log).length(), 0);  // numbers, not keys

    EXPECT_NE(GetObject(j, "obj", log), nullptr);
    EXPECT_NE(GetArray(j, "arr", log), nullptr);
    // The key exists but holds an object, so asking for an array gives null, just as a missing key
    // does below.
    EXPECT_EQ(GetArray(j, "obj", log), nullptr);
    EXPECT_EQ(GetObject(j, "missing", log), nullptr);

    // Not an object at all: every read gives its default, quietly.
    before = Warnings();
    EXPECT_EQ(GetInt(Json::array({1, 2}), "i", 4, log), 4);
    EXPECT_EQ(Warnings(), before);
}
