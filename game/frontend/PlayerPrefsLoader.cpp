/*
 * Start compares the stored identifier with prefsIdkey and wipes the store when they differ; that
 * also removes the start count, and its absence is what makes Start write the rows through SetKey.
 * ReadPrefsTable fills the rows from JSON without checking their value text, which SetKey leaves
 * to the two parsers when it writes. The rows and prefsIdkey must therefore be in place before
 * Start runs.
 */
#include "game/frontend/PlayerPrefsLoader.h"

#include <charconv>
#include <cmath>

#include "engine/core/ContentJson.h"
#include "engine/core/World.h"
#include "game/frontend/FrontendKeys.h"

namespace game {

bool ParsePrefsInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so "12x" leaves 12 in `out` and
    // is refused by the test of p. Callers may use `out` only after true.
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

bool ParsePrefsFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    // The fixed format takes no exponent: "1e3" stops at the 'e' and fails. "inf" and "nan" do
    // parse, hence the isfinite test.
    auto [p, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
    return ec == std::errc() && p == end && !text.empty() && std::isfinite(out);
}

void PlayerPrefsLoader::Start() {
    engine::Prefs& prefs = world().prefs();
    if (prefs.GetString(FrontendKeys::PrefsId) != prefsIdkey) {
        // The wipe must come before the identifier is stored, or it would erase it and the next
        // start would wipe again.
        prefs.DeleteAll();
        prefs.SetString(FrontendKeys::PrefsId, prefsIdkey);
    }
    int count = 1;
    if (prefs.HasKey(FrontendKeys::FirstLoad)) {
        // A stored count of 4 becomes 5 and the rows are left alone, so preferences changed since
        // the first start survive.
        count = prefs.GetInt(FrontendKeys::FirstLoad) + 1;
    } else {
        for (size_t i = 0; i < key.size(); ++i) SetKey(static_cast<int>(i));
    }
    prefs.SetInt(FrontendKeys::FirstLoad, count);
    world().log().Info("Loaded prefs " + std::to_string(prefs.GetInt(FrontendKeys::FirstLoad)));
}

bool PlayerPrefsLoader::SetKey(int id) {
    if (id < 0 || static_cast<size_t>(id) >= key.size()) {
        world().log().Error("Default preferences: there is no row " + std::to_string(id));
        return false;
    }
    const PlayerPrefsKey& row = key[static_cast<size_t>(id)];
    engine::Prefs& prefs = world().prefs();
    switch (row.keyType) {
        case KeyType::Integer: {
            int v = 0;
            // The break leads to the shared error below the switch, with the preference untouched.
            if (!ParsePrefsInt(row.value, v)) break;
            prefs.SetInt(row.name, v);
            return true;
        }
        case KeyType::Float: {
            float v = 0;
            if (!ParsePrefsFloat(row.value, v)) break;
            prefs.SetFloat(row.name, v);
            return true;
        }
        case KeyType::String:
            prefs.SetString(row.name, row.value);
            return true;
    }
    world().log().Error("Default preferences: \"" + row.value + "\" of " + row.name +
                        " is not a valid value of its type; the row is skipped");
    return false;
}

void PlayerPrefsLoader::SetKeyIntValue(int value) {
    if (keyId < 0 || static_cast<size_t>(keyId) >= key.size()) {
        world().log().Error("Default preferences: there is no row " + std::to_string(keyId));
        return;
    }
    // The row keeps its type: 5 is stored as an integer, a float or the text "5" accordingly. The
    // table in memory changes too.
    key[static_cast<size_t>(keyId)].value = std::to_string(value);
    SetKey(keyId);
}

bool ReadPrefsTable(const std::string& path, engine::Log& log,
                    std::vector<PlayerPrefsLoader::PlayerPrefsKey>& rows, std::string& prefsIdkey) {
    // Cleared first, so a failed read leaves no old rows behind, while prefsIdkey keeps its value
    // until the JSON proves to be an object.
    rows.clear();
    auto json = engine::content::LoadJsonFile(path, log);
    if (!json) return false;
    if (!json->is_object()) {
        log.Error(path + ": the default preferences table is not a JSON object");
        return false;
    }
    prefsIdkey = engine::content::GetString(*json, "prefsIdkey", "", log, path);
    const auto* list = engine::content::GetArray(*json, "rows", log, path);
    // Without a list the table still counts as read, with an identifier and no rows.
    if (!list) return true;
    for (const auto& r : *list) {
        if (!r.is_object()) {
            log.Warning(path + ": a row that is not an object was dropped");
            continue;
        }
        PlayerPrefsLoader::PlayerPrefsKey row;
        row.name = engine::content::GetString(r, "name", "", log, path);
        const std::string type = engine::content::GetString(r, "type", "", log, path);
        row.value = engine::content::GetString(r, "value", "", log, path);
        if (type == "Integer")
            row.keyType = PlayerPrefsLoader::KeyType::Integer;
        else if (type == "Float")
            row.keyType = PlayerPrefsLoader::KeyType::Float;
        else if (type == "String")
            row.keyType = PlayerPrefsLoader::KeyType::String;
        else {
            log.Warning(path + ": row " + row.name + " has the unknown type \"" + type +
                        "\" and was dropped");
            continue;
        }
        if (row.name.empty()) {
            log.Warning(path + ": a row without a name was dropped");
            continue;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace game
