#pragma once
// The engine's persisted key-value preferences (int, float and string values).
//
// Backed by one file, written atomically (temporary file "<path>.tmp", flush, fsync, rename)
// on Save() and when the World quits; a store without a file lives in memory only. Before
// the file is replaced, its previous content (when it checks out) is kept as "<path>.bak".
// The file carries a header with the entry count, payload length and a CRC-32, so a
// truncated or damaged file is detected: it is reported through the log as an error naming
// the file, and the last good copy (".bak") is loaded instead. Keys and string values may
// hold any bytes (newlines, '=', UTF-8, empty); floats round-trip bit for bit.
//
// Only a regular file (or a symlink to one, saved in its target's folder) is ever replaced:
// a device, FIFO, folder or dangling link is refused with an error and nothing is written. A
// failed save removes its temporary files. A damaged file with no good backup is kept aside
// as "<path>.damaged" before a save replaces it. The file's folder must exist.
//
// Reads use the store's default for a missing key: 0, 0.0, "" (or the given default). A key
// stored with another type than the one asked for (GetInt on a float key, ...) also reads
// as the default; Set* of another type replaces the value and its type. Numbers that steer
// the game are read through GetIntInRange / GetFloatInRange, which give the default (with one
// warning per key) for a value that is not finite or out of range.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    Prefs() = default;  // in memory
    // Loads from `path` if it exists; reports problems to `log` when given. An empty path
    // keeps the store in memory.
    explicit Prefs(std::string path, Log* log = nullptr);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // The stored number when it is finite and within [lo, hi]; otherwise `defaultValue`,
    // with one warning naming the key (the stored value is left as it is).
    int GetIntInRange(const std::string& key, int lo, int hi, int defaultValue) const;
    float GetFloatInRange(const std::string& key, float lo, float hi, float defaultValue) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store to its file; false (and a log line) when that failed.
    bool Save();

    const std::string& path() const { return filePath; }
    // True when the store changed since it was loaded or last saved.
    bool IsDirty() const { return dirty; }
    const std::map<std::string, Value>& entries() const { return values; }
    // The user's file of a program: $XDG_DATA_HOME/<appFolder>/prefs (or
    // ~/.local/share/<appFolder>/prefs); the folder is the World's WorldOptions::appFolder.
    static std::string DefaultPath(const std::string& appFolder);
    // Checks before a game starts that `path` can hold preferences: a non-empty name whose
    // folder exists (made first when `makeFolder`, for the user's default file) and that is
    // missing, a regular file or a symlink to one. False with `error` otherwise.
    static bool CheckPath(const std::string& path, bool makeFolder, std::string& error);

    // The file's bytes for `values`, and back (false with `why` for a damaged file): the
    // format on its own, for the fuzz tests.
    static std::string Encode(const std::map<std::string, Value>& values);
    static bool Decode(std::string_view bytes, std::map<std::string, Value>& out, std::string& why);

    // Test hook: the next Save() stops at the given point as if the process were killed
    // there (the temporary file written; then also the backup refreshed), and returns false.
    enum class SaveFault { None, StopAfterTemp, StopAfterBackup };
    void InjectSaveFaultForTest(SaveFault fault) { saveFault = fault; }

private:
    void Report(bool error, const std::string& message) const;
    void WarnOnce(const std::string& key, const std::string& why) const;
    SaveFault saveFault = SaveFault::None;
    mutable std::set<std::string> warnedKeys;
    std::map<std::string, Value> values;
    std::string filePath;
    Log* log = nullptr;
    bool dirty = false;
};

}  // namespace engine
