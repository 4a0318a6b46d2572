#pragma once
// The shipped texts of the scenes (content/texts/*.json): per label key, its text in each of
// the seven interface languages ("en", "id", "zh", "ja", "ko", "uk", "es"). Scene builders
// bind a text widget to a key, which gives the Localization component its LocText entry.
#include <map>
#include <string>
#include <vector>

#include "game/frontend/Localization.h"

namespace engine {
class Log;
class Text;
}  // namespace engine

namespace game {

class LocTable {
public:
    // False (with an Error line) when the file is missing or is no table.
    bool Load(const std::string& path, engine::Log& log);

    bool Has(const std::string& key) const { return entries.count(key) != 0; }
    // The key's text in `language` (English when that language has none; the key itself when
    // the table does not know it).
    std::string Text(const std::string& key, int language = Languages::English) const;
    // A LocText for `text` with the key's translations; the widget shows the English text.
    LocText Bind(engine::Text* text, const std::string& key) const;
    const std::map<std::string, LocText>& all() const { return entries; }

private:
    std::map<std::string, LocText> entries;
};

}  // namespace game
