/*
 * Collects log lines into one text and shows it in an editable text area. OnEnable connects Log to
 * the engine log and OnGui to the interface pass, but only if the switch is already on; OnDisable
 * undoes both. The text is held twice: Log changes myLog and copies it to the area, and OnGui
 * copies the area back, so the user's edits survive.
 */
#include "game/frontend/ConsoleDebug.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/TextArea.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {
struct ConsoleSwitch {
    bool isEnabled = false;
};

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // Tested from the highest lead byte down: 0xE2 gives 3, 0xC3 gives 2, and ASCII falls through
    // to 1.
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

bool ConsoleDebug::isEnabled(engine::World& world) {
    return world.Statics<ConsoleSwitch>().isEnabled;
}

void ConsoleDebug::SetIsEnabled(engine::World& world, bool on) {
    world.Statics<ConsoleSwitch>().isEnabled = on;
}

std::size_t ConsoleDebug::Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
        units += n == 4 ? 2 : 1;  // characters beyond 16 bits take a surrogate pair
        i += n;
    }
    return units;
}

std::string ConsoleDebug::CutToUnits(const std::string& utf8, std::size_t units) {
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
        const std::size_t cost = n == 4 ? 2 : 1;
        // Stops before a character that would pass the limit or whose bytes run past the end of
        // the text. With `units` 3 and two four-byte characters, the first costs 2 and the second
        // would make 4, so 4 bytes are kept.
        if (used + cost > units || i + n > utf8.size()) break;
        used += cost;
        i += n;
    }
    return utf8.substr(0, i);
}

void ConsoleDebug::OnEnable() {
    if (!isEnabled(world())) return;
    engine::Ref<ConsoleDebug> self(this);
    handlerId = world().log().AddHandler(
        [self](const std::string& message, const std::string& stackTrace, engine::LogType type) {
            if (ConsoleDebug* console = self.get()) console->Log(message, stackTrace, type);
        });
    gui = world().Service<engine::UiSystem>().onGui.Subscribe([this] { OnGui(); });
}

void ConsoleDebug::OnDisable() {
    // Zero means that no handler was added, as when the switch was off in OnEnable.
    if (handlerId) world().log().RemoveHandler(handlerId);
    handlerId = 0;
    gui.Disconnect();
    if (engine::TextArea* a = area.get()) a->SetEnabled(false);
}

void ConsoleDebug::Log(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
    if (!isEnabled(world())) return;
    output = std::string(engine::LogTypeName(type)) + " : " + logString;
    stack = stackTrace;
    // The new entry goes in front, so the cut below drops the oldest text.
    myLog = output + "\n\n" + myLog;
    if (Utf16Length(myLog) > kLimit) myLog = CutToUnits(myLog, kKept);
    if (engine::TextArea* a = area.get()) a->text = myLog;
}

engine::TextArea* ConsoleDebug::Area() {
    if (!area) {
        area = gameObject().GetComponent<engine::TextArea>();
        if (!area) area = gameObject().AddComponent<engine::TextArea>();
        area->readOnly = false;
        area->text = myLog;
    }
    // OnDisable switches the area off but keeps it, so the first pass after enabling again has to
    // switch it on.
    if (!area->enabled()) area->SetEnabled(true);
    return area.get();
}

void ConsoleDebug::OnGui() {
    if (!isEnabled(world())) return;
    engine::TextArea* a = Area();
    // What the user typed or cleared in the last pass is the log from now on.
    myLog = a->text;
    const engine::Vector2 screen = world().Service<engine::UiSystem>().screenSize();
    const int width = static_cast<int>(screen.x);
    const int height = static_cast<int>(screen.y);
    // The division is between integers: a screen of 1280 by 724 gives {10, 10, 1270, 144}.
    a->rect = {10.0f, 10.0f, static_cast<float>(width - 10), static_cast<float>(height / 5)};
}

}  // namespace game
