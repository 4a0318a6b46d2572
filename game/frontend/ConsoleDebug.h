#pragma once
// An on-screen log console: every line of the engine log, newest first, in a text area
// across the top of the screen that the user may edit or clear. It works only while the
// World's console switch is on; the switch starts off and the game never turns it on (the
// game binary does when NB_LOG_CONSOLE=1 is set), so normally it collects and draws nothing.
// The text keeps at most 5000 characters: past that it is cut to its first 4000, always
// between two characters. Lengths count 16-bit text units.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {
class TextArea;
class World;
}  // namespace engine

namespace game {

class ConsoleDebug : public engine::Component {
public:
    NB_TYPENAME(ConsoleDebug)

    static constexpr std::size_t kLimit = 5000;
    static constexpr std::size_t kKept = 4000;

    // The World's console switch.
    static bool isEnabled(engine::World& world);
    static void SetIsEnabled(engine::World& world, bool on);

    std::string myLog;   // newest entry first; also the text area's content
    std::string output;  // the newest entry's line
    std::string stack;   // the newest entry's stack trace

    void OnEnable() override;
    void OnDisable() override;

    // The engine log's handler.
    void Log(const std::string& logString, const std::string& stackTrace, engine::LogType type);

    // Length in 16-bit text units of UTF-8 text.
    static std::size_t Utf16Length(const std::string& utf8);
    // The longest start of `utf8` of at most `units` 16-bit units that ends between two
    // characters.
    static std::string CutToUnits(const std::string& utf8, std::size_t units);

private:
    void OnGui();
    engine::TextArea* Area();
    int handlerId = 0;
    engine::Connection gui;
    engine::Ref<engine::TextArea> area;
};

}  // namespace game
