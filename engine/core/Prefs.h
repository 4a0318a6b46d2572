#pragma once
// The engine's persisted key-value preferences (int, float and string values).
//
// Backed by one file, written atomically (temporary file, flush, rename) on Save() and
// when the World quits; a store without a file lives in memory only. A damaged file is
// reported through the log and the last good copy (the file's ".bak") is used instead.
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Log;

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    Prefs() = default;  // in memory
    // Loads from `path` if it exists; reports problems to `log` when given.
    explicit Prefs(std::string path, Log* log = nullptr);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store to its file; false (and a log line) when that failed.
    bool Save();

    const std::string& path() const { return filePath; }
    const std::map<std::string, Value>& entries() const { return values; }
    // The default file: $XDG_DATA_HOME/nextbots/prefs (or ~/.local/share/nextbots/prefs).
    static std::string DefaultPath();

private:
    std::map<std::string, Value> values;
    std::string filePath;
    Log* log = nullptr;
    bool dirty = false;
};

}  // namespace engine
