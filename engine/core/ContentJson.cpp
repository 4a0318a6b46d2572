/*
 * Reads JSON content and gives out typed values, falling back to a default where the data does not
 * fit. Text passes from LoadJsonFile through ParseJson into a Json document, which the Get
 * functions then query by key. A missing key silently gives the default; a value of the wrong kind
 * also logs a warning through WarnType. The To functions convert a bare value and log nothing
 * themselves, returning nullopt so that the caller can word the message.
 */
#include "engine/core/ContentJson.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::content {

namespace {

// 33554432 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

// The articles are part of the text because WarnType puts it straight after "not".
const char* TypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// The value under `key`, or nullptr when `object` is no object or has no such key.
const Json* Find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Builds a line such as: door: "speed" should be a number, not a string; using 1.000000. An empty
// `where` drops the prefix.
void WarnType(Log& log, std::string_view where, std::string_view key, const char* expected, const Json& got,
              const std::string& usingText) {
    std::string msg;
    if (!where.empty()) msg.append(where).append(": ");
    msg += "\"" + std::string(key) + "\" should be " + expected + ", not " + TypeName(got) + "; using " +
           usingText;
    log.Warning(msg);
}

// Numbers beyond float's range count as the wrong type rather than turning into infinity.
std::optional<float> ToFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // Written as a negated <= so that NaN, for which every comparison is false, is refused too.
    // 1e39 is refused as beyond FLT_MAX.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return std::nullopt;
    return static_cast<float>(d);
}

std::string Describe(Vector3 v) {
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, const std::string& source, Log& log) {
    try {
        // The last three arguments mean no callback, throw on errors, and accept comments in the
        // text.
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::size_t upTo = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(upTo), '\n');
        log.Error("Cannot parse \"" + source + "\" at line " + std::to_string(line) + ": " + e.what());
    } catch (const std::exception& e) {
        log.Error("Cannot parse \"" + source + "\": " + e.what());
    }
    return std::nullopt;
}

std::optional<Json> LoadJsonFile(const std::string& path, Log& log) {
    std::error_code ec;
    // With an error code passed, nothing is thrown: a directory or a failed query is reported as
    // missing, just like an absent file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        log.Error("Content file \"" + path + "\" is missing");
        return std::nullopt;
    }
    // On failure file_size returns the largest uintmax_t and sets ec, so a failed query never
    // passes as a small file.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) {
        log.Error("Content file \"" + path + "\" is too large or unreadable");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Error("Cannot open content file \"" + path + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves an empty string, which ParseJson reports as a parse error.
    text << in.rdbuf();
    return ParseJson(text.str(), path, log);
}

bool GetBool(const Json& object, std::string_view key, bool defaultValue, Log& log, std::string_view where) {
    const Json* v = Find(object, key);
    if (!v) return defaultValue;
    if (v->is_boolean()) return v->get<bool>();
    WarnType(log, where, key, "true or false", *v, defaultValue ? "true" : "false");
    return defaultValue;
}

int GetInt(const Json& object, std::string_view key, int defaultValue, Log& log, std::string_view where) {
    const Json* v = Find(object, key);
    if (!v) return defaultValue;
    // is_number_integer is true for unsigned values as well, so they are excluded here. Read as
    // int64, 18446744073709551615 would become -1 and pass the range test.
    if (v->is_number_integer() && !v->is_number_unsigned()) {
        auto i = v->get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    } else if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else if (v->is_number_float()) {
        double d = v->get<double>();
        // 3.0 is accepted as 3, while 3.5 falls through to the warning. The range is tested before
        // the cast because converting a double that does not fit an int is undefined.
        if (d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    }
    WarnType(log, where, key, "a whole number in int range", *v, std::to_string(defaultValue));
    return defaultValue;
}

float GetFloat(const Json& object, std::string_view key, float defaultValue, Log& log,
               std::string_view where) {
    const Json* v = Find(object, key);
    if (!v) return defaultValue;
    if (auto f = ToFloat(*v)) return *f;
    WarnType(log, where, key, "a number", *v, std::to_string(defaultValue));
    return defaultValue;
}

std::string GetString(const Json& object, std::string_view key, const std::string& defaultValue, Log& log,
                      std::string_view where) {
    const Json* v = Find(object, key);
    if (!v) return defaultValue;
    if (v->is_string()) return v->get<std::string>();
    WarnType(log, where, key, "a string", *v, "\"" + defaultValue + "\"");
    return defaultValue;
}

Vector3 GetVector3(const Json& object, std::string_view key, Vector3 defaultValue, Log& log,
                   std::string_view where) {
    const Json* v = Find(object, key);
    if (!v) return defaultValue;
    if (auto r = ToVector3(*v)) return *r;
    WarnType(log, where, key, "[x, y, z]", *v, Describe(defaultValue));
    return defaultValue;
}

Color GetColor(const Json& object, std::string_view key, Color defaultValue, Log& log,
               std::string_view where) {
    const Json* v = Find(object, key);
    if (!v) return defaultValue;
    if (auto r = ToColor(*v)) return *r;
    WarnType(log, where, key, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]", *v,
             "#" + defaultValue.ToHtmlRGB());
    return defaultValue;
}

AnimationCurve GetCurve(const Json& object, std::string_view key, const AnimationCurve& defaultValue,
                        Log& log, std::string_view where) {
    const Json* v = Find(object, key);
    if (!v) return defaultValue;
    // One bad key rejects the whole curve, so the default is never mixed with keys from the file.
    if (auto r = ToCurve(*v)) return *r;
    WarnType(log, where, key, "an array of curve keys", *v, "the default curve");
    return defaultValue;
}

// The result points into `object`, so it is valid only while that document lives unchanged.
// Callers must handle nullptr, which stands for both a missing key and a wrong type.
const Json* GetObject(const Json& object, std::string_view key, Log& log, std::string_view where) {
    const Json* v = Find(object, key);
    // One return serves two cases: a missing key, where v is null, and a value of the right type.
    if (!v || v->is_object()) return v;
    WarnType(log, where, key, "an object", *v, "nothing");
    return nullptr;
}

const Json* GetArray(const Json& object, std::string_view key, Log& log, std::string_view where) {
    const Json* v = Find(object, key);
    if (!v || v->is_array()) return v;
    WarnType(log, where, key, "an array", *v, "nothing");
    return nullptr;
}

// Takes [1, 2, 3] or {"x": 1, "y": 2, "z": 3}. The size must be exactly 3, so an object with an
// extra "w" is refused rather than read in part.
std::optional<Vector3> ToVector3(const Json& value) {
    if (value.is_array() && value.size() == 3) {
        auto x = ToFloat(value[0]), y = ToFloat(value[1]), z = ToFloat(value[2]);
        if (x && y && z) return Vector3{*x, *y, *z};
    } else if (value.is_object() && value.size() == 3) {
        auto x = value.find("x"), y = value.find("y"), z = value.find("z");
        if (x != value.end() && y != value.end() && z != value.end()) {
            auto fx = ToFloat(*x), fy = ToFloat(*y), fz = ToFloat(*z);
            if (fx && fy && fz) return Vector3{*fx, *fy, *fz};
        }
    }
    return std::nullopt;
}

std::optional<Color> ToColor(const Json& value) {
    if (value.is_string()) return Color::ParseHtml(value.get_ref<const std::string&>());
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
    // Alpha starts at 1, so [1, 0.5, 0] is opaque. Components are not clamped to 0..1 here.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto f = ToFloat(value[i]);
        if (!f) return std::nullopt;
        c[i] = *f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

// An empty array is valid and gives a curve without keys, which evaluates to 0.
std::optional<AnimationCurve> ToCurve(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<Keyframe> keys;
    for (const Json& k : value) {
        Keyframe key;
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            // The order is time, value, inTangent, outTangent; a key of two numbers keeps both
            // tangents at 0.
            float f[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < k.size(); ++i) {
                auto v = ToFloat(k[i]);
                if (!v) return std::nullopt;
                f[i] = *v;
            }
            key = Keyframe{f[0], f[1], f[2], f[3]};
        } else if (k.is_object()) {
            // Returns whether the key is still acceptable. An absent optional field passes and
            // leaves `out` at its default, but one that is present and not a usable number fails.
            // Members with other names are ignored.
            auto field = [&](const char* name, bool required, float& out) {
                auto it = k.find(name);
                if (it == k.end()) return !required;
                auto v = ToFloat(*it);
                if (v) out = *v;
                return v.has_value();
            };
            if (!field("time", true, key.time) || !field("value", true, key.value) ||
                !field("inTangent", false, key.inTangent) || !field("outTangent", false, key.outTangent))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        keys.push_back(key);
    }
    // The constructor sorts, so the file may list keys in any order; [[1, 5], [0, 2], [1, 9]]
    // becomes (0, 2), (1, 5), the second key at time 1 being dropped without a warning.
    return AnimationCurve(std::move(keys));
}

}  // namespace engine::content
