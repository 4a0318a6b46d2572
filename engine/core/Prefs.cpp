/*
 * Keeps typed key/value preferences in a std::map in memory and stores them in one checksummed
 * text file. The constructor parses the main file and turns to the ".bak" copy when that file is
 * damaged or gone; getters and setters then touch only the map, and Save() puts it back on disk.
 * Serialize and Parse are exact counterparts, so a change to one entry form needs the same change
 * in the other. Save() relies on order: new data goes to ".tmp", the old file is then backed up or
 * set aside, and a rename comes last. The backup, temporary and damaged names all derive from the
 * resolved target, not from the symlink.
 */
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// File layout:
//   "nextbots-prefs 1 <entries> <payload bytes> <crc32 hex>\n" then the payload, one entry a line:
//   "i <key bytes> <key> <decimal>\n", "f <key bytes> <key> <float bits hex>\n",
//   "s <key bytes> <key> <value bytes> <value>\n".
// Lengths go first so keys and values need no escaping.
constexpr const char* kMagic = "nextbots-prefs";
// Parse accepts exactly this number, so raising it makes every file written before count as
// damaged.
constexpr int kVersion = 1;
// 64 * 2^20 = 67108864 bytes, the most ReadFile will accept.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// Bit-by-bit CRC-32 in the reflected form: starts from all ones, shifts right and inverts at the
// end. Empty input gives 0.
std::uint32_t Crc32(std::string_view data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        // 0u - (crc & 1u) is a mask: all ones when the low bit is set, zero otherwise, so the
        // polynomial is mixed in only for a set bit without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The payload is built first because the header carries its length and checksum. With the single
// int entry a = 5 the payload is "i 1 a 5\n", 8 bytes, and the header begins "nextbots-prefs 1 1 8
// ". The map is ordered by key, so equal contents give equal bytes.
std::string Serialize(const std::map<std::string, Prefs::Value>& values) {
    std::string payload;
    char num[32];
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            payload += "i " + std::to_string(key.size()) + ' ' + key + ' ' + std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Storing the bit pattern brings back exactly the same float, which a rounded decimal
            // might not: 1.0f is written as 3f800000.
            std::uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            std::snprintf(num, sizeof num, "%08x", bits);
            payload += "f " + std::to_string(key.size()) + ' ' + key + ' ' + num;
        } else {
            // The value's byte count lets it hold spaces and newlines: key n with value "a b"
            // becomes "s 1 n 3 a b".
            const std::string& s = std::get<std::string>(value);
            payload +=
                "s " + std::to_string(key.size()) + ' ' + key + ' ' + std::to_string(s.size()) + ' ' + s;
        }
        payload += '\n';
    }
    std::snprintf(num, sizeof num, "%08x", Crc32(payload));
    return std::string(kMagic) + ' ' + std::to_string(kVersion) + ' ' + std::to_string(values.size()) + ' ' +
           std::to_string(payload.size()) + ' ' + num + '\n' + payload;
}

// A strict reader over the file's bytes; any surprise makes the whole file damaged.
class Reader {
public:
    // Holds only a view, so the bytes passed in must outlive the reader.
    explicit Reader(std::string_view d) : data(d) {}
    bool AtEnd() const { return pos >= data.size(); }
    bool Expect(char c) {
        if (pos < data.size() && data[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Stops at a space or newline without consuming it; the caller must take the separator with
    // Expect. An empty word counts as failure, so two spaces in a row are refused.
    bool Word(std::string_view& out) {
        std::size_t start = pos;
        while (pos < data.size() && data[pos] != ' ' && data[pos] != '\n') ++pos;
        out = data.substr(start, pos - start);
        return !out.empty();
    }
    template <class T>
    bool Number(T& out, int base = 10) {
        std::string_view w;
        if (!Word(w)) return false;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out, base);
        // The whole word has to be used up: "12x" stops early and fails, and a value too large for
        // T sets ec. from_chars also takes no leading '+' and no "0x".
        return ec == std::errc() && p == w.data() + w.size();
    }
    bool Bytes(std::size_t n, std::string& out) {
        // pos never passes data.size(), so the subtraction cannot wrap, while pos + n could with a
        // huge length from a damaged file.
        if (n > data.size() - pos) return false;
        out.assign(data.substr(pos, n));
        pos += n;
        return true;
    }
    std::size_t Position() const { return pos; }

private:
    std::string_view data;
    std::size_t pos = 0;
};

// Parses a whole file; on failure `why` says what is wrong.
bool Parse(std::string_view text, std::map<std::string, Prefs::Value>& out, std::string& why) {
    // The header is checked field by field before the payload is looked at. The failure returns
    // use the comma operator: `why` is assigned, then false is returned.
    Reader header(text);
    std::string_view magic;
    int version = 0;
    std::size_t count = 0, length = 0;
    std::uint32_t crc = 0;
    if (!header.Word(magic) || magic != kMagic || !header.Expect(' '))
        return why = "not a preferences file", false;
    if (!header.Number(version) || !header.Expect(' ') || version != kVersion)
        return why = "unknown format version", false;
    if (!header.Number(count) || !header.Expect(' ') || !header.Number(length) || !header.Expect(' ') ||
        !header.Number(crc, 16) || !header.Expect('\n'))
        return why = "damaged header", false;
    std::string_view payload = text.substr(header.Position());
    // Length is compared before the checksum so that a cut-off file is reported as truncated and
    // not just as a mismatch.
    if (payload.size() < length) return why = "truncated", false;
    if (payload.size() > length) return why = "unexpected bytes after the end", false;
    if (Crc32(payload) != crc) return why = "checksum mismatch", false;

    // Entries collect in a local map that is moved to `out` only at the very end, so a failed
    // parse leaves the caller's map unchanged.
    std::map<std::string, Prefs::Value> values;
    Reader r(payload);
    std::size_t entries = 0;
    while (!r.AtEnd()) {
        std::string_view type;
        std::size_t keyLength = 0;
        std::string key;
        // The key is taken by its byte count, not as a word, so it may contain spaces. Entry
        // numbers in messages start at 1.
        if (!r.Word(type) || type.size() != 1 || !r.Expect(' ') || !r.Number(keyLength) || !r.Expect(' ') ||
            !r.Bytes(keyLength, key) || !r.Expect(' '))
            return why = "damaged entry " + std::to_string(entries + 1), false;
        // Stays false for an unknown type letter, which makes the entry damaged. A value stored
        // below before this is checked does no harm, since the local map is dropped on failure.
        bool ok = false;
        if (type == "i") {
            int v = 0;
            ok = r.Number(v);
            values[key] = v;
        } else if (type == "f") {
            std::uint32_t bits = 0;
            ok = r.Number(bits, 16);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            values[key] = v;
        } else if (type == "s") {
            std::size_t valueLength = 0;
            std::string v;
            ok = r.Number(valueLength) && r.Expect(' ') && r.Bytes(valueLength, v);
            values[key] = std::move(v);
        }
        if (!ok || !r.Expect('\n')) return why = "damaged entry " + std::to_string(entries + 1), false;
        ++entries;
    }
    // Counts lines read, not keys in the map: a repeated key counts twice here, and its last value
    // wins.
    if (entries != count) return why = "entry count mismatch", false;
    out = std::move(values);
    return true;
}

// Missing is kept apart from Damaged because a missing file can simply mean a first run, while a
// damaged one is reported and may need keeping.
enum class ReadResult { Missing, Ok, Damaged };

// Only ENOENT counts as missing. lstat looks at the link itself, so a symlink that leads nowhere
// is not taken for a missing file but goes on to the read.
ReadResult ReadFile(const std::string& path, std::string& bytes, std::string& why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return ReadResult::Missing;
    // A FIFO, device or folder is refused without blocking, and the size is capped.
    if (!ReadTextFileBounded(path, kMaxFileBytes, bytes, why)) return ReadResult::Damaged;
    return ReadResult::Ok;
}

// `out` changes only when the result is Ok; `why` is meaningful only for Damaged.
ReadResult Load(const std::string& path, std::map<std::string, Prefs::Value>& out, std::string& why) {
    std::string bytes;
    ReadResult r = ReadFile(path, bytes, why);
    if (r != ReadResult::Ok) return r;
    return Parse(bytes, out, why) ? ReadResult::Ok : ReadResult::Damaged;
}

// Must be called before any other system call that could overwrite errno.
std::string Errno() {
    return std::strerror(errno);
}

// True when `path` is missing or a regular file (not followed when a symlink), so a rename
// over it destroys nothing but an older copy of our own.
bool MissingOrRegular(const std::string& path, std::string& why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        return why = "cannot check \"" + path + "\": " + Errno(), false;
    }
    if (S_ISREG(st.st_mode)) return true;
    if (S_ISDIR(st.st_mode)) return why = "\"" + path + "\" is a folder", false;
    if (S_ISLNK(st.st_mode)) return why = "\"" + path + "\" is a symbolic link", false;
    return why = "\"" + path + "\" is not a regular file (a device, FIFO or socket)", false;
}

// A symlink to a file not made yet, in a folder that exists: `target` is that file.
bool LinkToNewFile(const std::string& link, std::string& target) {
    // Follows exactly one link. If that leads to another link, the lstat below finds it existing
    // and the function returns false.
    std::error_code ec;
    std::filesystem::path to = std::filesystem::read_symlink(link, ec);
    if (ec) return false;
    // A relative link counts from the folder holding the link, not from the working directory:
    // /a/prefs pointing to ../b/p becomes /a/../b/p, and finally /b/p.
    if (to.is_relative()) to = std::filesystem::path(link).parent_path() / to;
    // Only the folder is resolved, because realpath fails on a file that does not exist yet. The
    // returned buffer is malloc'ed and has to be freed here.
    char* folder = ::realpath(to.parent_path().empty() ? "." : to.parent_path().c_str(), nullptr);
    if (!folder) return false;
    target = (std::filesystem::path(folder) / to.filename()).string();
    std::free(folder);
    struct stat st {};
    const bool missing = ::lstat(target.c_str(), &st) != 0 && errno == ENOENT;
    // Gives the caller's message an error to print, as a successful lstat sets none.
    if (!missing) errno = ELOOP;
    return missing && !to.filename().empty();
}

// The file a save of `path` replaces: `path` itself, or the regular file a symlink leads to
// (saved in that file's own folder, so the link stays). False with `why` for anything else,
// and when the folder does not exist.
bool ResolveTarget(const std::string& path, std::string& target, std::string& why) {
    if (path.empty()) return why = "no file name given", false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return why = "cannot check it: " + Errno(), false;
        target = path;
    } else if (S_ISLNK(st.st_mode)) {
        // realpath succeeds only when the whole chain of links ends at something that exists;
        // otherwise the link may still name a file to be created.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        } else if (!LinkToNewFile(path, target)) {
            return why = "it is a symbolic link that leads nowhere usable (" + Errno() + ")", false;
        }
        // The end of the chain can still be a folder or device. When the file is yet to be made,
        // lstat fails and the check passes.
        struct stat ts {};
        if (::lstat(target.c_str(), &ts) == 0 && !S_ISREG(ts.st_mode))
            return why = "it is a symbolic link to \"" + target + "\", which is not a regular file", false;
    } else if (S_ISDIR(st.st_mode)) {
        return why = "it is a folder", false;
    } else if (!S_ISREG(st.st_mode)) {
        return why = "it is not a regular file (a device, FIFO or socket)", false;
    } else {
        target = path;
    }
    // A bare name such as "prefs" has an empty parent, which means the working directory.
    std::string parent = std::filesystem::path(target).parent_path().string();
    if (parent.empty()) parent = ".";
    struct stat ps {};
    // stat, unlike lstat, follows links, so the folder itself may be a symlink.
    if (::stat(parent.c_str(), &ps) != 0 || !S_ISDIR(ps.st_mode))
        return why = "its folder \"" + parent + "\" does not exist", false;
    return true;
}

// Writes `bytes` to a fresh `path` and forces them to the disk; false with `why` on failure.
// A leftover of an earlier killed save is removed first, and a symlink put in its place is
// never followed.
bool WriteDurably(const std::string& path, std::string_view bytes, std::string& why) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return why = "cannot replace " + path + ": " + Errno(), false;
    // O_EXCL makes the open fail if anything has appeared at the path since the unlink. Mode 0600
    // leaves the file to its owner alone.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return why = "cannot create " + path + ": " + Errno(), false;
    std::size_t done = 0;
    // write may take only part of the data, so the loop goes on from `done`; a call interrupted by
    // a signal is repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is built before close, which could change errno.
            why = "cannot write " + path + ": " + (n == 0 ? std::string("no space") : Errno());
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data has to reach the disk before the caller renames the file; otherwise a power cut
    // could leave the final name on an empty or partial file.
    if (::fsync(fd) != 0) {
        why = "cannot flush " + path + ": " + Errno();
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) return why = "cannot close " + path + ": " + Errno(), false;
    return true;
}

// Both names must be on one filesystem, as rename cannot cross. Callers keep them in the same
// folder, and an existing `to` is replaced in one step.
bool RenameDurably(const std::string& from, const std::string& to, std::string& why) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return why = "cannot rename " + from + " to " + to + ": " + Errno(), false;
    // Make the rename itself survive a power cut.
    std::string dir = std::filesystem::path(to).parent_path().string();
    // Flushing the folder does not affect the result: the rename has already happened, so the
    // function returns true either way.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Replaces `path` (missing or a regular file) with `bytes`; a failure leaves `path` as it was
// and no "<path>.tmp" behind.
bool WriteAtomically(const std::string& path, std::string_view bytes, std::string& why) {
    if (!MissingOrRegular(path, why)) return false;
    // Sits beside `path`, so the rename stays within one filesystem. For the backup this gives
    // "<target>.bak.tmp", distinct from the "<target>.tmp" that Save() holds at the time.
    std::string temp = path + ".tmp";
    if (WriteDurably(temp, bytes, why) && RenameDurably(temp, path, why)) return true;
    ::unlink(temp.c_str());
    return false;
}

// For messages only: %g keeps six significant digits, so 0.1f prints as 0.1.
std::string FormatNumber(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

Prefs::Prefs(std::string path, Log* logTo) : filePath(std::move(path)), log(logTo) {
    // With no path the preferences live in memory only, and Save() succeeds without writing.
    if (filePath.empty()) return;
    std::string why;
    // The backup sits beside the file a symlink leads to, where Save() keeps it.
    std::string target;
    // Resolving also fails when the folder does not exist yet, which is normal on a first run; the
    // plain path then serves to look for a backup.
    if (!ResolveTarget(filePath, target, why)) target = filePath;
    ReadResult r = Load(filePath, values, why);
    if (r == ReadResult::Ok) return;
    std::string backup = target + ".bak";
    std::error_code ec;
    if (r == ReadResult::Damaged) {
        Report(true, "Preferences file \"" + filePath + "\" is damaged (" + why +
                         "); loading the last good copy \"" + backup + "\"");
    } else if (std::filesystem::exists(backup, ec)) {
        Report(false, "Preferences file \"" + filePath + "\" is missing; loading the last good copy \"" +
                          backup + "\"");
    } else {
        return;  // a first run
    }
    std::string whyBackup;
    ReadResult rb = Load(backup, values, whyBackup);
    if (rb == ReadResult::Ok) {
        // The values came from the backup, so memory and the main file now differ.
        dirty = true;  // the next Save() repairs the main file
    } else {
        values.clear();
        Report(true,
               "Preferences backup \"" + backup + "\" is " +
                   (rb == ReadResult::Missing ? std::string("missing") : "damaged (" + whyBackup + ")") +
                   "; starting with empty preferences");
    }
}

// Falls back to stderr when no log was given.
void Prefs::Report(bool error, const std::string& message) const {
    if (log) {
        if (error)
            log->Error(message);
        else
            log->Warning(message);
    } else {
        std::fprintf(stderr, "%s: %s\n", error ? "Error" : "Warning", message.c_str());
    }
}

// The stored type must match: a key set as a float or string yields the default here, with no
// conversion. GetFloat and GetString follow the same rule.
int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void Prefs::WarnOnce(const std::string& key, const std::string& why) const {
    // insert reports whether the key was new, so a getter called every frame warns once; setting
    // the key again re-arms the warning.
    if (!warnedKeys.insert(key).second) return;
    Report(false, "Preference \"" + key + "\" " + why);
}

// Both bounds are inclusive. A missing key gives the default silently, while a wrong type or an
// outside value also warns: 15 with range 0 to 10 and default 5 logs "holds 15, outside 0 to 10;
// using 5". The default itself is not checked against the range.
int Prefs::GetIntInRange(const std::string& key, int lo, int hi, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    if (v && *v >= lo && *v <= hi) return *v;
    WarnOnce(key, (v ? "holds " + std::to_string(*v) + ", outside " + std::to_string(lo) + " to " +
                           std::to_string(hi)
                     : std::string("is not a whole number")) +
                      "; using " + std::to_string(defaultValue));
    return defaultValue;
}

float Prefs::GetFloatInRange(const std::string& key, float lo, float hi, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    // isfinite turns away infinities even when a bound is infinite, and NaN as well.
    if (v && std::isfinite(*v) && *v >= lo && *v <= hi) return *v;
    WarnOnce(key,
             (v ? "holds " + FormatNumber(*v) + ", outside " + FormatNumber(lo) + " to " + FormatNumber(hi)
                : std::string("is not a number")) +
                 "; using " + FormatNumber(defaultValue));
    return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    // The new value deserves its own warning if it is out of range too.
    warnedKeys.erase(key);
    // Replaces whatever was there, including a value of another type.
    values[key] = value;
    dirty = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
    warnedKeys.erase(key);
    values[key] = value;
    dirty = true;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    warnedKeys.erase(key);
    values[key] = value;
    dirty = true;
}

bool Prefs::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing, so it does not mark the preferences dirty.
    if (values.erase(key)) dirty = true;
}

void Prefs::DeleteAll() {
    // Has to be tested before the clear, which empties the map.
    if (!values.empty()) dirty = true;
    values.clear();
}

// Writes even when nothing is dirty. On each false return `dirty` keeps its value, so a caller can
// tell that changes are still unsaved.
bool Prefs::Save() {
    if (filePath.empty()) {
        dirty = false;
        return true;
    }
    // A fault applies to one call: it is taken and reset at once, so the next Save() runs
    // normally.
    SaveFault fault = saveFault;
    saveFault = SaveFault::None;
    auto fail = [&](const std::string& why) {
        Report(true, "Cannot save preferences to \"" + filePath + "\": " + why + "; nothing was written");
        return false;
    };
    std::string why, target;
    if (!ResolveTarget(filePath, target, why)) return fail(why);
    const std::string temp = target + ".tmp", backup = target + ".bak", damaged = target + ".damaged";
    // The new contents are complete on disk before the old file or its backup is touched, so
    // running out of space here costs neither.
    if (!WriteDurably(temp, Serialize(values), why)) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    // Returns with the temporary file still in place, as if the process had died here; the next
    // save removes it in WriteDurably.
    if (fault == SaveFault::StopAfterTemp) return false;

    // Keep the file being replaced as the last good copy, but only when it checks out: a
    // damaged file must never overwrite a good backup. A damaged file with no good backup
    // may still hold what the player wants back, so it is kept aside instead of lost.
    std::string current, whyCurrent;
    std::map<std::string, Value> parsed;
    // Read and parsed separately, not through Load, because the backup is made from the raw bytes.
    ReadResult state = ReadFile(target, current, whyCurrent);
    if (state == ReadResult::Ok && Parse(current, parsed, whyCurrent)) {
        // A failed backup is only a warning: the save goes on, since the new contents are already
        // on disk in the temporary file.
        if (!WriteAtomically(backup, current, why))
            Report(false, "Cannot keep a backup of preferences \"" + filePath + "\": " + why);
    } else if (state != ReadResult::Missing) {
        std::map<std::string, Value> good;
        std::string whyBackup;
        // With a good backup the damaged file is simply replaced by the rename below. Without one
        // it is moved to ".damaged", replacing an earlier regular file of that name.
        if (Load(backup, good, whyBackup) != ReadResult::Ok) {
            if (!MissingOrRegular(damaged, why) || !RenameDurably(target, damaged, why)) {
                ::unlink(temp.c_str());
                return fail("cannot keep the damaged file aside: " + why);
            }
            Report(false, "Damaged preferences file \"" + filePath + "\" kept as \"" + damaged + "\"");
        }
    }
    if (fault == SaveFault::StopAfterBackup) return false;

    // The commit point: until this rename, the new values exist only in the temporary file.
    if (!RenameDurably(temp, target, why)) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    // Cleared only now, when the new file is in place.
    dirty = false;
    return true;
}

// Gives the same bytes Save() writes, header included, without touching the disk.
std::string Prefs::Encode(const std::map<std::string, Value>& v) {
    return Serialize(v);
}

// Leaves `out` unchanged on failure and sets `why`.
bool Prefs::Decode(std::string_view bytes, std::map<std::string, Value>& out, std::string& why) {
    return Parse(bytes, out, why);
}

// Applies the same ResolveTarget test as Save(), so an unusable path can be reported early. It
// creates no preferences file, though makeFolder may create folders.
bool Prefs::CheckPath(const std::string& path, bool makeFolder, std::string& error) {
    if (path.empty()) return error = "no preferences file name given", false;
    if (makeFolder) {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // Makes all missing levels and sets no error for a folder that already exists. A bare file
        // name has no parent, so `ec` stays clear.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (ec) return error = "cannot make the folder of \"" + path + "\": " + ec.message(), false;
    }
    std::string target, why;
    if (!ResolveTarget(path, target, why))
        return error = "cannot use \"" + path + "\" for preferences: " + why, false;
    return true;
}

// Tries XDG_DATA_HOME, then HOME, then the user database. With appFolder "game",
// XDG_DATA_HOME=/data gives /data/game/prefs, while HOME=/home/u alone gives
// /home/u/.local/share/game/prefs. Nothing is created here.
std::string Prefs::DefaultPath(const std::string& appFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + appFolder + "/prefs";
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like an unset one.
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    // Last resort: a path relative to the working directory.
    if (homeDir.empty()) homeDir = ".";
    return homeDir + "/.local/share/" + appFolder + "/prefs";
}

}  // namespace engine
