#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Log, WritesTypedLinesToHistoryAndHandlersInOrder) {
    Log log;
    log.SetEchoToStderr(false);
    std::vector<std::string> seen;
    log.AddHandler([&](const std::string& m, const std::string&, LogType t) {
        seen.push_back(std::string("a:") + LogTypeName(t) + ":" + m);
    });
    log.AddHandler([&](const std::string& m, const std::string&, LogType) { seen.push_back("b:" + m); });
    log.Info("hello");
    log.Warning("careful");
    log.Error("bad");
    log.Assert("false");
    log.Exception("thrown");
    EXPECT_EQ(log.History(), (std::vector<std::string>{"Info: hello", "Warning: careful", "Error: bad",
                                                       "Assert: false", "Exception: thrown"}));
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen[0], "a:Info:hello");
    EXPECT_EQ(seen[1], "b:hello");
    EXPECT_TRUE(log.Contains("careful"));
    EXPECT_FALSE(log.Contains("missing"));
}

TEST(Log, HandlerThatLogsDoesNotRecurseAndRemovedHandlerIsSkipped) {
    Log log;
    log.SetEchoToStderr(false);
    int calls = 0;
    int second = 0;
    int id2 = 0;
    log.AddHandler([&](const std::string&, const std::string&, LogType) {
        ++calls;
        log.Error("from handler");
        log.RemoveHandler(id2);
    });
    id2 = log.AddHandler([&](const std::string&, const std::string&, LogType) { ++second; });
    log.Info("one");
    log.Info("two");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(log.Contains("Error: from handler"));
}

}  // namespace
}  // namespace engine
