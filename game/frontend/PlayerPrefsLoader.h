#pragma once
// The first-run loader. When the game's preference-set identifier changes it clears every
// preference; on the first start after that it writes the table of default preferences; it
// counts its starts in "FIRSTLOAD" and logs "Loaded prefs N".
//
// The table ships as a data file (content/prefs/firstrun.json, read by ReadPrefsTable). A row
// whose value text does not parse as its type is logged and skipped; the other rows and
// "FIRSTLOAD" are still written, so one bad row never makes every start write the table again.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Log;
}

namespace game {

class PlayerPrefsLoader : public engine::Component {
public:
    NB_TYPENAME(PlayerPrefsLoader)

    enum class KeyType { Integer = 0, Float = 1, String = 2 };

    struct PlayerPrefsKey {
        std::string name;
        KeyType keyType = KeyType::Integer;
        std::string value;
    };

    std::vector<PlayerPrefsKey> key;
    std::string prefsIdkey;
    int keyId = 0;

    void Start() override;

    // Writes row `keyId` by its type; false (and an Error line) when its text does not parse
    // or the row does not exist.
    bool SetKey(int keyId);
    void SetKeyId(int id) { keyId = id; }
    // Row `keyId` takes the decimal text of `value` and is written at once.
    void SetKeyIntValue(int value);
};

// Parses the table file's text: {"prefsIdkey": "...", "rows": [{"name", "type", "value"}]}
// with "type" one of "Integer", "Float", "String". Rows of an unknown type are dropped with a
// Warning line; false (with an Error line) when the text is no such table.
bool ReadPrefsTable(const std::string& path, engine::Log& log,
                    std::vector<PlayerPrefsLoader::PlayerPrefsKey>& rows, std::string& prefsIdkey);

// Whether `text` is a whole decimal integer / decimal number (a '.' separator) in range.
bool ParsePrefsInt(const std::string& text, int& out);
bool ParsePrefsFloat(const std::string& text, float& out);

}  // namespace game
