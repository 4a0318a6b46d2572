/*
 * Keeps secrets in a map, either in memory alone or mirrored to a file. The file store reads its
 * file once on construction, answers Get from the map and writes the whole map out again on each
 * Set. SecretsOf picks the World's registered store, or else an in-memory one kept with that
 * World.
 */
#include "game/multiplayer/SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/World.h"

namespace game {
namespace {

// One "key<TAB>value" line per secret; both are escaped so any byte survives.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char n = s[++i];
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    }
    return out;
}

}  // namespace

std::optional<std::string> MemorySecretStore::Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void MemorySecretStore::Set(const std::string& key, const std::string& value) {
    values[key] = value;
}

FileSecretStore::FileSecretStore(std::string p) : path(std::move(p)) {
    Load();
}

std::optional<std::string> FileSecretStore::Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void FileSecretStore::Set(const std::string& key, const std::string& value) {
    values[key] = value;
    Save();
}

void FileSecretStore::Load() {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Tabs inside a key were written as a backslash and t, so the first real tab is the
        // separator.
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        values[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
    }
}

bool FileSecretStore::Save() const {
    std::ostringstream text;
    for (const auto& [k, v] : values) text << Escape(k) << '\t' << Escape(v) << '\n';
    // Writing beside the target and renaming over it lets a reader see the old file or the new
    // one, not half of one. The mode given to open applies only to a new file, so fchmod sets it
    // on a leftover as well.
    const std::string tmp = path + ".tmp";
    // Created readable by the user alone before anything is written into it.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    const std::string data = text.str();
    bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    // The flush comes before the rename, so the final name is not given to data still waiting to
    // be written.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

ISecretStore& SecretsOf(engine::World& world) {
    if (ISecretStore* store = world.TryService<ISecretStore>()) return *store;
    return world.Statics<MemorySecretStore>();
}

}  // namespace game
