#pragma once
// Reading the game's data records (descriptors, tables, default preferences, texts) from
// JSON. Nothing here throws: a missing file or a parse error is an Error line in
// the log naming the file (and the line of the fault); a value of the wrong type is a
// Warning line naming the key, and the caller's default is used. A missing key quietly gives
// the default, since records leave out what they do not change.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace engine {

class Log;

namespace content {

using Json = nlohmann::json;

// The parsed file, or nothing (and an Error line) when it is missing, unreadable or not JSON.
// Comments (// and /* */) are allowed.
std::optional<Json> LoadJsonFile(const std::string& path, Log& log);
// The same for text in memory; `source` names it in messages.
std::optional<Json> ParseJson(std::string_view text, const std::string& source, Log& log);

// Typed reads of `object[key]`. `where` (a file or record name) prefixes the warnings.
bool GetBool(const Json& object, std::string_view key, bool defaultValue, Log& log,
             std::string_view where = {});
// Integral numbers only (3.0 counts; 3.5 does not), within int's range.
int GetInt(const Json& object, std::string_view key, int defaultValue, Log& log, std::string_view where = {});
float GetFloat(const Json& object, std::string_view key, float defaultValue, Log& log,
               std::string_view where = {});
std::string GetString(const Json& object, std::string_view key, const std::string& defaultValue, Log& log,
                      std::string_view where = {});
// [x, y, z] or {"x": .., "y": .., "z": ..}.
Vector3 GetVector3(const Json& object, std::string_view key, Vector3 defaultValue, Log& log,
                   std::string_view where = {});
// [r, g, b] or [r, g, b, a] with channels in 0..1, or "#RRGGBB" / "#RRGGBBAA".
Color GetColor(const Json& object, std::string_view key, Color defaultValue, Log& log,
               std::string_view where = {});
// An array of keys, each [time, value], [time, value, inTangent, outTangent] or
// {"time", "value", "inTangent", "outTangent"} (tangents default to 0).
AnimationCurve GetCurve(const Json& object, std::string_view key, const AnimationCurve& defaultValue,
                        Log& log, std::string_view where = {});
// The nested object or array under `key`, or nullptr (a warning when it has another type).
const Json* GetObject(const Json& object, std::string_view key, Log& log, std::string_view where = {});
const Json* GetArray(const Json& object, std::string_view key, Log& log, std::string_view where = {});

// Conversions of one value, nothing when it has another shape (no log).
std::optional<Vector3> ToVector3(const Json& value);
std::optional<Color> ToColor(const Json& value);
std::optional<AnimationCurve> ToCurve(const Json& value);

}  // namespace content
}  // namespace engine
