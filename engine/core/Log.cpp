#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Info:
            return "Info";
        case LogType::Exception:
            return "Exception";
    }
    return "Info";
}

void Log::Info(const std::string& message) {
    Write(LogType::Info, message);
}
void Log::Warning(const std::string& message) {
    Write(LogType::Warning, message);
}
void Log::Error(const std::string& message) {
    Write(LogType::Error, message);
}
void Log::Assert(const std::string& message) {
    Write(LogType::Assert, message);
}
void Log::Exception(const std::string& message) {
    Write(LogType::Exception, message);
}

void Log::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    std::string line = std::string(LogTypeName(type)) + ": " + message;
    history.Push(line);
    if (echoToStderr) std::fprintf(stderr, "%s\n", line.c_str());
    // A handler that logs gets its line into the history and stderr, but is not called back
    // again: that is how a console that reports its own failures stays out of a loop.
    if (inHandler) return;
    inHandler = true;
    // Copy: a handler may add or remove handlers.
    std::vector<Entry> current = handlers;
    for (auto& e : current) {
        if (std::none_of(handlers.begin(), handlers.end(), [&](const Entry& h) { return h.id == e.id; }))
            continue;
        try {
            e.handler(message, stackTrace, type);
        } catch (...) {
            // A broken handler must not take the log (or the frame) down with it.
        }
    }
    inHandler = false;
}

int Log::AddHandler(Handler handler) {
    int id = nextId++;
    handlers.push_back({id, std::move(handler)});
    return id;
}

void Log::RemoveHandler(int id) {
    std::erase_if(handlers, [id](const Entry& e) { return e.id == id; });
}

bool Log::Contains(const std::string& text) const {
    return std::any_of(history.begin(), history.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace engine
