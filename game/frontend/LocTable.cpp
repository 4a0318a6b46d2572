/*
 * Reads label texts from a JSON file into a map of LocText entries, then answers lookups by key
 * and language and fills text widgets. Load comes first: with an empty table, Text and Bind fall
 * back to the key itself.
 */
#include "game/frontend/LocTable.h"

#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace game {

bool LocTable::Load(const std::string& path, engine::Log& log) {
    // Cleared before reading, so a failed load leaves an empty table and not the previous texts.
    entries.clear();
    auto json = engine::content::LoadJsonFile(path, log);
    if (!json) return false;
    const auto* labels = json->is_object() ? engine::content::GetObject(*json, "labels", log, path) : nullptr;
    if (!labels) {
        log.Error(path + ": no \"labels\" object");
        return false;
    }
    for (const auto& [key, value] : labels->items()) {
        // One bad label is skipped with a warning and the rest still load.
        if (!value.is_object()) {
            log.Warning(path + ": label " + key + " is not an object");
            continue;
        }
        LocText t;
        const std::string where = path + " " + key;
        // A missing language is stored as "", which Text treats as a reason to use English.
        t.translateEN = engine::content::GetString(value, "en", "", log, where);
        t.translateIND = engine::content::GetString(value, "id", "", log, where);
        t.translateCH = engine::content::GetString(value, "zh", "", log, where);
        t.translateJP = engine::content::GetString(value, "ja", "", log, where);
        t.translateKOR = engine::content::GetString(value, "ko", "", log, where);
        t.translateUKR = engine::content::GetString(value, "uk", "", log, where);
        t.translateSP = engine::content::GetString(value, "es", "", log, where);
        entries.emplace(key, std::move(t));
    }
    return true;
}

std::string LocTable::Text(const std::string& key, int language) const {
    auto it = entries.find(key);
    if (it == entries.end()) return key;
    const std::string* t = it->second.For(language);
    // For language 22 with an empty Japanese text, this returns the English one.
    return t && !t->empty() ? *t : it->second.translateEN;
}

LocText LocTable::Bind(engine::Text* text, const std::string& key) const {
    auto it = entries.find(key);
    LocText out = it == entries.end() ? LocText{} : it->second;
    // The key stands in as English while the other languages stay empty, so
    // Localization::Setlocalization leaves the key on the widget in those.
    if (it == entries.end()) out.translateEN = key;
    out.text = engine::Ref<engine::Text>(text);
    if (text) text->text = out.translateEN;
    return out;
}

}  // namespace game
