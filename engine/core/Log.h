#pragma once
// The engine log: every line goes to stderr (unless muted) and to each registered handler,
// in registration order. The log console and the game's stdout echo are handlers.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/LogHistory.h"

namespace engine {

enum class LogType { Error, Assert, Warning, Info, Exception };

// "Error", "Assert", "Warning", "Info", "Exception".
const char* LogTypeName(LogType type);

class Log {
public:
    using Handler =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    void Info(const std::string& message);
    void Warning(const std::string& message);
    void Error(const std::string& message);
    void Assert(const std::string& message);
    void Exception(const std::string& message);
    void Write(LogType type, const std::string& message, const std::string& stackTrace = {});

    // Returns an id for RemoveHandler.
    int AddHandler(Handler handler);
    void RemoveHandler(int id);

    // When false, lines reach handlers only (tests keep stderr quiet with it).
    void SetEchoToStderr(bool echo) { echoToStderr = echo; }

    // The latest lines, at most HistoryCapacity, oldest first, as "TYPE: message" (tests and
    // the script's `expect` read it). Older lines are forgotten, so a long run stays bounded.
    static constexpr std::size_t HistoryCapacity = 4096;
    const LogHistory& History() const { return history; }
    // True when a kept line contains `text`.
    bool Contains(const std::string& text) const;

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers;
    LogHistory history{HistoryCapacity};
    int nextId = 1;
    bool echoToStderr = true;
    bool inHandler = false;
};

}  // namespace engine
