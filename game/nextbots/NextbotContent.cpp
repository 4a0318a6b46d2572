/*
 * Turns JSON records on disk into the tier table and the nextbot descriptors that the manager
 * works from, in two stages. The first reads the numbers and texts of a record, brings them into
 * range and parks the parsed JSON in a pending list; the second loads pictures and sound from that
 * JSON when the descriptor is first needed. Both stages share one NextbotContent kept in the
 * world's statics, so the records have to be read before a decode by descriptor can find its
 * entry. Bad input is logged and replaced or left out, and even an empty content folder ends with
 * a full tier table and one built-in nextbot.
 */
#include "game/nextbots/NextbotContent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentJson.h"
#include "engine/render/Texture.h"

namespace game {

namespace cj = engine::content;

namespace {

// An absolute `relative` replaces the root altogether, because that is how the path operator /
// joins.
std::string Join(const std::string& root, const std::string& relative) {
    if (root.empty()) return relative;
    return (std::filesystem::path(root) / relative).string();
}

// Only `s` is folded to lower case, so the suffix has to be passed in lower case: "A.PNG" ends
// with ".png", but nothing ends with ".PNG".
bool EndsWith(std::string_view s, std::string_view suffix) {
    // Without this test the unsigned subtraction in the loop would wrap for a string shorter than
    // the suffix.
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

// The picture shown in place of one that could not be loaded: plainly wrong, never empty.
std::shared_ptr<engine::Texture> MissingPicture() {
    auto t = engine::Texture::SolidColor(16, 16, engine::Color(1.0f, 0.0f, 1.0f, 1.0f));
    if (t) t->name = "missing";
    return t;
}

// What a path names, asked without throwing: a name too long or a symlink loop is an answer
// ("unusable", with the system's reason), not an exception that stops the whole set-up.
enum class PathKind { Missing, File, Folder, Other, Unusable };

PathKind KindOf(const std::string& path, std::string& why) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    // status() may set the error code for a plain missing path too, so not_found goes on to the
    // switch and is reported as Missing, not as Unusable. Symlinks are followed, so a link to a
    // folder counts as a Folder.
    if (ec && st.type() != std::filesystem::file_type::not_found) {
        why = ec.message();
        return PathKind::Unusable;
    }
    switch (st.type()) {
        case std::filesystem::file_type::not_found:
            return PathKind::Missing;
        case std::filesystem::file_type::regular:
            return PathKind::File;
        case std::filesystem::file_type::directory:
            return PathKind::Folder;
        default:
            return PathKind::Other;
    }
}

// True for a regular file; otherwise one error naming the record, the path and why.
bool UsableFile(const std::string& path, const std::string& record, const char* what, engine::Log& log) {
    // KindOf fills this only for Unusable, the one case below that prints it.
    std::string why;
    switch (KindOf(path, why)) {
        case PathKind::File:
            return true;
        case PathKind::Missing:
            log.Error("Nextbot record " + record + " names a missing " + what + ": " + path);
            break;
        case PathKind::Unusable:
            log.Error("Nextbot record " + record + " names a " + what + " that cannot be used (" + why +
                      "): " + path);
            break;
        default:
            log.Error("Nextbot record " + record + " names a " + what + " that is not a file: " + path);
            break;
    }
    return false;
}

std::shared_ptr<engine::Texture> LoadPicture(const std::string& relative, const std::string& root,
                                             const std::string& record, engine::Log& log) {
    const std::string path = Join(root, relative);
    if (!UsableFile(path, record, "picture", log)) return nullptr;
    auto t = engine::Texture::Load(path, &log);
    if (!t) log.Error("Nextbot record " + record + ": picture could not be read: " + path);
    return t;
}

// Accepts the tier as a name or as a number. An unknown name falls back to Nerd, while a number
// outside the table goes to the nearest end; a record without the field is a Nerd.
NextbotTier ParseTier(const cj::Json& record, const std::string& where, engine::Log& log) {
    auto it = record.find("tier");
    if (it == record.end()) return NextbotTier::Nerd;
    if (it->is_string()) {
        // The position of a name is cast straight to the enum, so this list has to keep the order
        // of NextbotTier, as the rows of DefaultTierTable do: "Fast" gives 3. The comparison is
        // case-sensitive.
        static constexpr const char* names[kNextbotTierCount] = {"Nerd", "Slow",    "Medium",
                                                                 "Fast", "Jumping", "Tarvok"};
        const std::string name = it->get<std::string>();
        for (int i = 0; i < kNextbotTierCount; ++i)
            if (name == names[i]) return static_cast<NextbotTier>(i);
        log.Warning(where + ": unknown tier \"" + name + "\"; using Nerd");
        return NextbotTier::Nerd;
    }
    const int value = cj::GetInt(record, "tier", 0, log, where);
    if (value < 0 || value >= kNextbotTierCount) {
        log.Warning(where + ": tier " + std::to_string(value) + " is outside the tier table; clamped");
        // With six tiers, 9 becomes 5 and -2 becomes 0.
        return static_cast<NextbotTier>(value < 0 ? 0 : kNextbotTierCount - 1);
    }
    return static_cast<NextbotTier>(value);
}

bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// A JSON number as a float, NaN when it is not one or does not fit (the table's check then
// puts the default in its place).
float FloatOrNan(const cj::Json& v) {
    if (!v.is_number()) return NAN;
    const double d = v.get<double>();
    // The range is tested before the cast because converting a double beyond float's range is
    // undefined: 1e39 gives NAN here instead.
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d)
                                                                                 : NAN;
}

// %g keeps six significant digits and drops trailing zeros, so 0.001 prints as "0.001" and 36000
// as "36000"; 32 characters are ample for that form.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Clamps `v` into [lo, hi] with one warning naming `where` and `field`.
template <class T>
void Hold(T& v, T lo, T hi, const std::string& where, const std::string& field, engine::Log& log) {
    // Both limits are allowed values and pass without a warning. A volume of 1.5 held to 0.01 to 1
    // becomes 1.
    if (v >= lo && v <= hi) return;
    const T held = v < lo ? lo : hi;  // NaN never reaches here: the readers refuse it
    log.Warning(where + ": " + field + " " + Number(static_cast<double>(v)) + " is outside " +
                Number(static_cast<double>(lo)) + " to " + Number(static_cast<double>(hi)) + "; using " +
                Number(static_cast<double>(held)));
    v = held;
}

}  // namespace

// The index in this table is the tier number. CheckTierTable takes whole rows and single fields
// from it, so it needs a row for each tier, a multiplier for each difficulty, and values inside
// the limits applied there.
std::vector<NextbotTierClass> DefaultTierTable() {
    // Speeds rise with the tier; the multipliers with the difficulty.
    auto tier = [](const char* name, float speed, float angular, float accel, float player,
                   std::vector<float> m) {
        NextbotTierClass t;
        t.name = name;
        t.defaultSpeed = speed;
        t.angularSpeed = angular;
        t.acceleration = accel;
        t.playerSpeedMultiplier = player;
        t.difficultyLevelSpeedMultiplier = std::move(m);
        return t;
    };
    // Nextbot::SetSpeed multiplies a row's speed, angular speed and acceleration by the multiplier
    // of the chosen difficulty: a Fast nextbot with the third one runs at 18 * 1.15 = 20.7, before
    // the critical multiplier and the doubling for an unseen, distant target.
    return {
        tier("Nerd", 6.0f, 720.0f, 16.0f, 1.8f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Slow", 9.0f, 1080.0f, 24.0f, 1.8f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Medium", 14.0f, 1440.0f, 32.0f, 1.8f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Fast", 18.0f, 1800.0f, 40.0f, 2.0f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Jumping", 22.0f, 2160.0f, 60.0f, 2.0f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Tarvok", 40.0f, 2880.0f, 200.0f, 2.2f, {0.8f, 1.0f, 1.15f, 1.3f}),
    };
}

// Makes a table of any size usable: the result has exactly one entry per tier and one multiplier
// per difficulty, with each number positive, finite and within its limits, so it can be indexed by
// tier and difficulty directly. An empty table comes back as the full set of defaults.
std::vector<NextbotTierClass> CheckTierTable(std::vector<NextbotTierClass> table, engine::Log& log,
                                             const std::string& source) {
    const std::vector<NextbotTierClass> defaults = DefaultTierTable();
    if (table.size() != static_cast<std::size_t>(kNextbotTierCount))
        log.Error("Tier table " + source + " has " + std::to_string(table.size()) + " entries, not " +
                  std::to_string(kNextbotTierCount) + "; the missing ones use the built-in defaults");
    if (table.size() > static_cast<std::size_t>(kNextbotTierCount)) table.resize(kNextbotTierCount);
    // The current size is also the index of the next missing tier, so a table of four entries
    // receives defaults 4 and 5, Jumping and Tarvok.
    while (table.size() < static_cast<std::size_t>(kNextbotTierCount))
        table.push_back(defaults[table.size()]);

    for (std::size_t i = 0; i < table.size(); ++i) {
        NextbotTierClass& t = table[i];
        const NextbotTierClass& d = defaults[i];
        const std::string where = "Tier table " + source + " entry " + std::to_string(i);
        // Two kinds of bad value get two treatments. One that is zero, negative or not finite
        // takes this tier's default; one that is positive but too small or too large moves to the
        // nearest limit. For entry 0, a defaultSpeed of -3 becomes 6, while 500 becomes 200.
        auto fix = [&](float& v, float fallback, const char* field, float lo, float hi) {
            if (!PositiveFinite(v)) {
                log.Error(where + ": " + field + " must be a positive number; using " +
                          std::to_string(fallback));
                v = fallback;
            }
            Hold(v, lo, hi, where, field, log);
        };
        fix(t.defaultSpeed, d.defaultSpeed, "defaultSpeed", 0.1f, 200.0f);
        fix(t.angularSpeed, d.angularSpeed, "angularSpeed", 1.0f, 36000.0f);
        fix(t.acceleration, d.acceleration, "acceleration", 0.1f, 10000.0f);
        fix(t.playerSpeedMultiplier, d.playerSpeedMultiplier, "playerSpeedMultiplier", 0.1f, 10.0f);
        auto& m = t.difficultyLevelSpeedMultiplier;
        // The list is cut or filled by position, like the table itself: {0.9, 1.1} becomes {0.9,
        // 1.1, 1.15, 1.3} with the Nerd defaults.
        if (m.size() != static_cast<std::size_t>(kDifficultyLevelCount)) {
            log.Error(where + " has " + std::to_string(m.size()) + " difficulty multipliers, not " +
                      std::to_string(kDifficultyLevelCount) + "; the missing ones use the built-in defaults");
            if (m.size() > static_cast<std::size_t>(kDifficultyLevelCount)) m.resize(kDifficultyLevelCount);
            while (m.size() < static_cast<std::size_t>(kDifficultyLevelCount))
                m.push_back(d.difficultyLevelSpeedMultiplier[m.size()]);
        }
        // Runs after the list has its final length, so the default at the same index exists. The
        // NaN that TierTableFromJson stores for an unreadable multiplier is replaced here.
        for (std::size_t k = 0; k < m.size(); ++k)
            fix(m[k], d.difficultyLevelSpeedMultiplier[k], "difficulty multiplier", 0.1f, 10.0f);
    }
    return table;
}

std::vector<NextbotTierClass> LoadTierTable(const std::string& path, engine::Log& log) {
    auto json = cj::LoadJsonFile(path, log);
    // The pointer refers into the local `json`, which outlives the call. A null pointer stands for
    // a file that could not be loaded and leads to the default table.
    return TierTableFromJson(json ? &*json : nullptr, path, log);
}

std::vector<NextbotTierClass> TierTableFromJson(const cj::Json* json, const std::string& path,
                                                engine::Log& log) {
    std::vector<NextbotTierClass> table;
    // Null covers a file that did not load, a root that is not an object and an absent list; in
    // each case the table stays empty and CheckTierTable fills it.
    const cj::Json* tiers = json && json->is_object() ? cj::GetArray(*json, "tiers", log, path) : nullptr;
    if (tiers) {
        for (const cj::Json& entry : *tiers) {
            NextbotTierClass t;
            if (!entry.is_object()) {
                log.Error("Tier table " + path + ": an entry is not an object");
                // The bad entry is replaced, not skipped, because the position is the tier:
                // skipping entry 1 would turn the Medium row into Slow. The index is capped since
                // the list may be longer than the tier table; the surplus is cut off later.
                table.push_back(
                    DefaultTierTable()[std::min<std::size_t>(table.size(), kNextbotTierCount - 1)]);
                continue;
            }
            t.name = cj::GetString(entry, "name", "", log, path);
            t.defaultSpeed = cj::GetFloat(entry, "defaultSpeed", t.defaultSpeed, log, path);
            t.angularSpeed = cj::GetFloat(entry, "angularSpeed", t.angularSpeed, log, path);
            t.acceleration = cj::GetFloat(entry, "acceleration", t.acceleration, log, path);
            t.playerSpeedMultiplier =
                cj::GetFloat(entry, "playerSpeedMultiplier", t.playerSpeedMultiplier, log, path);
            // An element that is not a number still takes its place, as NaN, so the later ones
            // keep their difficulty: in [0.8, "x", 1.2] the 1.2 stays third and the middle one
            // ends as the default 1.0.
            if (const cj::Json* m = cj::GetArray(entry, "difficultyLevelSpeedMultiplier", log, path))
                for (const cj::Json& v : *m) t.difficultyLevelSpeedMultiplier.push_back(FloatOrNan(v));
            table.push_back(std::move(t));
        }
    } else if (json) {
        log.Error("Tier table " + path + " has no \"tiers\" list");
    }
    return CheckTierTable(std::move(table), log, path);
}

// Works on the descriptor in place. The tier is absent here because ParseTier has already bounded
// it.
void ClampNextbotAttribute(NextbotAttribute& a, const std::string& where, engine::Log& log) {
    Hold(a.gifTime, 0.001f, 10.0f, where, "gifTime", log);
    Hold(a.audioVolume, 0.01f, 1.0f, where, "audioVolume", log);
    Hold(a.audioRange, 0.0f, 1000.0f, where, "audioRange", log);
    // The two ends are held separately and not sorted, so [30, 10] stays reversed;
    // Nextbot::DrawDamage orders them when it draws.
    Hold(a.hurtRange.x, 0, 1000, where, "hurtRange x", log);
    Hold(a.hurtRange.y, 0, 1000, where, "hurtRange y", log);
    Hold(a.killForce, 0.0f, 10000.0f, where, "killForce", log);
    Hold(a.kickForce, 0.0f, 10000.0f, where, "kickForce", log);
    // Zero is a legal value with a meaning: a Jumping nextbot whose stopingMoovingTime is 0 moves
    // without pauses. For the Tarvok tier InitNextbot overrides both times.
    Hold(a.stopingMoovingTime, 0.0f, 3600.0f, where, "stopingMoovingTime", log);
    Hold(a.moovingTime, 0.0f, 3600.0f, where, "moovingTime", log);
    Hold(a.shakeForce.x, -10.0f, 10.0f, where, "shakeForce x", log);
    Hold(a.shakeForce.y, -10.0f, 10.0f, where, "shakeForce y", log);
    Hold(a.shakeForce.z, -10.0f, 10.0f, where, "shakeForce z", log);
    // Zero silences the nextbot: StepNoise divides by this distance only when the target is closer
    // than it, which no distance is at 0.
    Hold(a.noiseNextbotDistance, 0.0f, 1000.0f, where, "noiseNextbotDistance", log);
}

std::shared_ptr<NextbotAttribute> LoadNextbotAttribute(const std::string& path,
                                                       const std::string& contentRoot, engine::Log& log) {
    std::string why;
    // Only a path the system refuses stops here, with the system's reason; a missing file goes on
    // to LoadJsonFile.
    if (KindOf(path, why) == PathKind::Unusable) {
        log.Error("Nextbot record " + path + " cannot be used (" + why + ")");
        return nullptr;
    }
    auto json = cj::LoadJsonFile(path, log);
    if (!json) return nullptr;
    return NextbotAttributeFromJson(*json, path, contentRoot, log);
}

// Runs both stages in one go. Nothing is put in the pending list, so a later DecodeNextbotMediaOf
// on the result finds no entry and returns.
std::shared_ptr<NextbotAttribute> NextbotAttributeFromJson(const cj::Json& r, const std::string& path,
                                                           const std::string& contentRoot, engine::Log& log) {
    auto a = NextbotRecordFromJson(r, path, log);
    if (a) DecodeNextbotMedia(r, path, contentRoot, *a, log);
    return a;
}

// The first stage alone: no picture or sound file is opened. Null comes back only when the JSON is
// not an object; wrong fields cost just those fields.
std::shared_ptr<NextbotAttribute> NextbotRecordFromJson(const cj::Json& r, const std::string& path,
                                                        engine::Log& log) {
    if (!r.is_object()) {
        log.Error("Nextbot record " + path + " is not an object");
        return nullptr;
    }
    auto a = std::make_shared<NextbotAttribute>();
    // The file name without its extension stands in for an absent name, so "nextbots/bob.json"
    // gives "bob". It is read first because `where`, used in the warnings below, contains it.
    a->name = cj::GetString(r, "name", std::filesystem::path(path).stem().string(), log, path);
    const std::string where = "Nextbot record " + a->name + " (" + path + ")";

    a->gifTime = cj::GetFloat(r, "gifTime", a->gifTime, log, path);
    // A negative or non-finite time becomes 1/60. Zero passes this line and is raised to 0.001 by
    // ClampNextbotAttribute.
    if (!std::isfinite(a->gifTime) || a->gifTime < 0.0f) a->gifTime = 1.0f / 60.0f;
    a->loopGif = cj::GetBool(r, "loopGif", a->loopGif, log, path);
    a->reloadSound = cj::GetBool(r, "reloadSound", a->reloadSound, log, path);

    a->audioVolume = cj::GetFloat(r, "audioVolume", a->audioVolume, log, path);
    a->audioRange = cj::GetFloat(r, "audioRange", a->audioRange, log, path);

    if (auto it = r.find("hurtRange"); it != r.end()) {
        // The pair is taken whole or not at all: [5, 10.5] is refused and the descriptor keeps its
        // initial range.
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() &&
            (*it)[1].is_number_integer()) {
            // Read wide, so a value past int's range is held to the range instead of wrapping.
            auto wide = [&](const cj::Json& v) {
                // Unsigned values are cut before the cast, since one beyond the signed range would
                // otherwise turn negative. 5000000000 becomes 1073741824 here and 1000 in
                // ClampNextbotAttribute.
                const long long n =
                    v.is_number_unsigned()
                        ? static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), 1u << 30))
                        : v.get<long long>();
                return static_cast<int>(std::clamp<long long>(n, -(1 << 30), 1 << 30));
            };
            a->hurtRange = {wide((*it)[0]), wide((*it)[1])};
        } else
            log.Warning(where + ": \"hurtRange\" must be [x, y] of two ints");
    }
    a->killForce = cj::GetFloat(r, "killForce", a->killForce, log, path);
    a->kickForce = cj::GetFloat(r, "kickForce", a->kickForce, log, path);
    a->tier = ParseTier(r, where, log);
    a->stopingMoovingTime = cj::GetFloat(r, "stopingMoovingTime", a->stopingMoovingTime, log, path);
    a->moovingTime = cj::GetFloat(r, "moovingTime", a->moovingTime, log, path);
    a->shake = cj::GetBool(r, "shake", a->shake, log, path);
    a->shakeForce = cj::GetVector3(r, "shakeForce", a->shakeForce, log, path);
    a->shakeAnimationCurve = cj::GetCurve(r, "shakeAnimationCurve", a->shakeAnimationCurve, log, path);
    a->noiseNextbotDistance = cj::GetFloat(r, "noiseNextbotDistance", a->noiseNextbotDistance, log, path);
    ClampNextbotAttribute(*a, where, log);
    return a;
}

void DecodeNextbotMedia(const cj::Json& r, const std::string& path, const std::string& contentRoot,
                        NextbotAttribute& attribute, engine::Log& log) {
    NextbotAttribute* a = &attribute;
    const std::string where = "Nextbot record " + a->name + " (" + path + ")";
    const std::string texture = cj::GetString(r, "texture", "", log, path);
    if (!texture.empty()) a->texture = LoadPicture(texture, contentRoot, a->name, log);
    if (auto it = r.find("gif"); it != r.end()) {
        if (it->is_string()) {
            const std::string gifPath = Join(contentRoot, it->get<std::string>());
            std::string why;
            const PathKind kind = KindOf(gifPath, why);
            // A string in "gif" can name three things: a folder of frames, a .gif file, or a
            // single still picture, which becomes a list of one frame.
            if (kind == PathKind::Folder) {
                // A folder of frames: every PNG in it, in name order.
                std::vector<std::filesystem::path> files;
                std::error_code ec;
                // The error-code forms are used throughout so that an unreadable folder ends the
                // loop instead of throwing. A default-constructed iterator marks the end.
                std::filesystem::directory_iterator entries(gifPath, ec), end;
                for (; !ec && entries != end; entries.increment(ec)) {
                    // Kept apart from `ec`, so an entry whose type cannot be read is skipped
                    // without ending the listing.
                    std::error_code typeError;
                    if (entries->is_regular_file(typeError) && EndsWith(entries->path().string(), ".png"))
                        files.push_back(entries->path());
                }
                if (ec)
                    log.Error("Nextbot record " + a->name + ": cannot list " + gifPath + " (" + ec.message() +
                              ")");
                // Directory order is unspecified, so the sort decides the order of play. It
                // compares text, not numbers: "frame10.png" comes before "frame2.png", and
                // numbered frames need leading zeros.
                std::sort(files.begin(), files.end());
                for (const auto& f : files)
                    if (auto t = engine::Texture::Load(f.string(), &log)) a->gif.push_back(t);
                if (a->gif.empty()) log.Error("Nextbot record " + a->name + ": no frames in " + gifPath);
            } else if (!UsableFile(gifPath, a->name, "picture", log)) {
                // reported
            } else if (EndsWith(gifPath, ".gif")) {
                a->gif = engine::Texture::LoadFramesGif(gifPath, &log).frames;
            } else if (auto t = LoadPicture(it->get<std::string>(), contentRoot, a->name, log)) {
                a->gif.push_back(t);
            }
        } else if (it->is_array()) {
            for (const cj::Json& frame : *it) {
                // A bad element is dropped and the remaining frames close up in their order.
                if (!frame.is_string()) {
                    log.Warning(where + ": a frame of \"gif\" is not a path");
                    continue;
                }
                if (auto t = LoadPicture(frame.get<std::string>(), contentRoot, a->name, log))
                    a->gif.push_back(t);
            }
        } else {
            log.Warning(where + ": \"gif\" is neither a path nor a list of paths");
        }
    }
    // A texture that loaded wins; otherwise the first frame serves as the still picture, and the
    // marker picture appears only when there are no frames either.
    if (!a->texture) a->texture = a->gif.empty() ? MissingPicture() : a->gif.front();
    const std::string sound = cj::GetString(r, "audioClip", "", log, path);
    if (!sound.empty()) {
        const std::string soundPath = Join(contentRoot, sound);
        if (UsableFile(soundPath, a->name, "sound", log))
            a->audioClip = engine::AudioClip::LoadFile(soundPath, log);
    }
}

namespace {

// Reads a record without its pictures and sound; they wait in `c.pending`.
std::shared_ptr<NextbotAttribute> LoadRecord(const std::string& path, NextbotContent& c, engine::Log& log) {
    std::string why;
    if (KindOf(path, why) == PathKind::Unusable) {
        log.Error("Nextbot record " + path + " cannot be used (" + why + ")");
        return nullptr;
    }
    auto json = cj::LoadJsonFile(path, log);
    if (!json) return nullptr;
    auto a = NextbotRecordFromJson(*json, path, log);
    // The descriptor's address is the key by which DecodePending finds this entry. The entry does
    // not own the descriptor, so the callers have to keep the returned pointer, as
    // LoadNextbotRecords does in `c`. The JSON is moved, so nothing may read it after this line.
    if (a) c.pending.push_back({a.get(), std::move(*json), path});
    return a;
}

// Decodes a descriptor at most once, because its entry is removed afterwards. A null pointer, a
// repeated call or a descriptor that was never queued does nothing.
void DecodePending(NextbotContent& c, NextbotAttribute* a, engine::Log& log) {
    if (!a) return;
    for (auto it = c.pending.begin(); it != c.pending.end(); ++it)
        if (it->attribute == a) {
            // The record and path live in the entry, so decoding has to come before the erase; the
            // erase then invalidates `it`, hence the immediate return.
            DecodeNextbotMedia(it->record, it->path, c.contentRoot, *a, log);
            c.pending.erase(it);
            return;
        }
}

}  // namespace

NextbotContent& LoadNextbotRecords(engine::World& world, const std::string& contentRoot) {
    NextbotContent& c = world.Statics<NextbotContent>();
    if (c.loaded) return c;
    // Set before anything is read, so content that failed to load is not tried again, and a later
    // call with another root gets the content of the first.
    c.loaded = true;
    c.contentRoot = contentRoot;
    engine::Log& log = world.log();
    const std::string dir = Join(contentRoot, "nextbots");

    c.tiers = LoadTierTable(Join(dir, "tiers.json"), log);
    auto index = cj::LoadJsonFile(Join(dir, "nextbots.json"), log);
    if (index && index->is_object()) {
        if (const cj::Json* list = cj::GetArray(*index, "builtIn", log, "nextbots.json")) {
            for (const cj::Json& file : *list) {
                if (!file.is_string()) {
                    log.Warning("nextbots.json: a built-in entry is not a file name");
                    continue;
                }
                // Ids are positions in this list, so a record that fails to load is left out and
                // those after it move up: if the second of three files fails, the third takes id
                // 1.
                if (auto a = LoadRecord(Join(dir, file.get<std::string>()), c, log))
                    c.builtIn.push_back(std::move(a));
            }
        }
        const std::string nullFile = cj::GetString(*index, "null", "", log, "nextbots.json");
        if (!nullFile.empty()) c.nullNextbot = LoadRecord(Join(dir, nullFile), c, log);
        const std::string refFile = cj::GetString(*index, "reference", "", log, "nextbots.json");
        if (!refFile.empty()) c.reference = LoadRecord(Join(dir, refFile), c, log);
    }
    // The null and reference records stand in for others: their media are wanted at once.
    DecodePending(c, c.nullNextbot.get(), log);
    DecodePending(c, c.reference.get(), log);
    if (c.builtIn.empty()) {
        // Without built-in nextbots the id space has no fallback: keep one plain nextbot.
        log.Error("No built-in nextbot could be loaded from " + dir + "; using a plain one");
        // This one is built in memory and never queued, so its picture has to be set here.
        auto a = std::make_shared<NextbotAttribute>();
        a->name = "Nextbot";
        a->texture = MissingPicture();
        c.builtIn.push_back(std::move(a));
    }
    // The stand-ins below copy built-in nextbot 0, media and all.
    if (!c.nullNextbot || !c.reference) DecodePending(c, c.builtIn.front().get(), log);
    if (!c.nullNextbot) {
        log.Warning("No null nextbot record in " + dir + "; negative ids use a copy of built-in nextbot 0");
        // The copy has its own address and no pending entry, so it would stay without media if
        // built-in nextbot 0 had not been decoded first. Its pictures are shared with the
        // original, not duplicated.
        c.nullNextbot = std::make_shared<NextbotAttribute>(*c.builtIn.front());
    }
    if (!c.reference) c.reference = std::make_shared<NextbotAttribute>(*c.builtIn.front());
    log.Info("Nextbot content: " + std::to_string(c.builtIn.size()) + " built-in nextbots, " +
             std::to_string(c.tiers.size()) + " tiers");
    return c;
}

// Reads the records and then decodes all media at once. The loop ends because each pass removes at
// least the entry at the front.
NextbotContent& LoadNextbotContent(engine::World& world, const std::string& contentRoot) {
    NextbotContent& c = LoadNextbotRecords(world, contentRoot);
    while (!c.pending.empty()) DecodePending(c, c.pending.front().attribute, world.log());
    return c;
}

// Nextbot::InitNextbot calls this before it reads the pictures and sound. It has to be given the
// very object that was queued, since a copy has another address and matches no entry.
void DecodeNextbotMediaOf(engine::World& world, NextbotAttribute& attribute) {
    DecodePending(world.Statics<NextbotContent>(), &attribute, world.log());
}

// Decodes ahead of time only what the listed nextbots need. Negative ids can be skipped because
// the null nextbot is decoded during loading; an id listed twice finds its entry gone the second
// time.
void DecodeNextbotsInUse(engine::World& world, NextbotContent& content, const std::vector<NBInGame>& inGame) {
    for (const NBInGame& n : inGame)
        if (n.id >= 0 && n.id < static_cast<int>(content.builtIn.size()))
            DecodePending(content, content.builtIn[static_cast<std::size_t>(n.id)].get(), world.log());
}

// The manager receives pointers to the same descriptors, not copies. That is what lets a later
// decode find the pending entry by address and makes the media appear in both places.
void ApplyNextbotContent(const NextbotContent& content, NextbotsManager& manager) {
    manager.nextbotAttributes = content.builtIn;
    manager.nullNextbot = content.nullNextbot;
    manager.referenceAttribute = content.reference;
    manager.nextbotTiers = content.tiers;
}

}  // namespace game
