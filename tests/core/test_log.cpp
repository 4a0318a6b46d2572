/*
 * Checks how a Log formats, stores and forwards its lines. A message gets its type as a prefix in
 * the history, while handlers receive the text and the type apart, in the order they were added.
 * Echo to stderr is turned off here, so the results are read back through History, Contains and
 * whatever the handlers record.
 */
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
    // The handler captures id2 by reference because the second handler's id is known only after
    // this one is registered. Its own Error reaches the history but no handler, so two Info calls
    // give calls == 2. On the second call RemoveHandler gets an id that is already gone and must
    // do nothing.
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

// A long run keeps only the latest lines: the ring replaces the oldest, keeps the order and
// forgets what fell out of it.
TEST(Log, HistoryKeepsTheLatestLinesInOrderUpToItsCapacity) {
    Log log;
    log.SetEchoToStderr(false);
    const std::size_t cap = Log::HistoryCapacity;
    log.Info("first");
    // One line more than the ring holds, so exactly one line, the first, falls out.
    for (std::size_t i = 0; i < cap; ++i) log.Info("line " + std::to_string(i));
    const LogHistory& h = log.History();
    ASSERT_EQ(h.size(), cap);
    EXPECT_FALSE(log.Contains("first"));
    EXPECT_EQ(h.front(), "Info: line 0");
    EXPECT_EQ(h.back(), "Info: line " + std::to_string(cap - 1));
    std::size_t n = 0;
    for (const std::string& line : h) EXPECT_EQ(line, "Info: line " + std::to_string(n++));
    EXPECT_EQ(n, cap);

    LogHistory small(3);
    // Five pushes into three slots: d replaces a and e replaces b, yet reading starts at the
    // oldest line left, so index 0 is c.
    for (const char* line : {"a", "b", "c", "d", "e"}) small.Push(line);
    EXPECT_EQ(small, (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(small[0], "c");
}

}  // namespace
}  // namespace engine
