/*
 * Links the script runner and the start options to the running game. The hooks are small functions
 * that look up the display and input services or call the UI helpers each time a script command
 * needs them. The start options are written into the world's preferences and nextbot selection,
 * either before the first scene loads or, for mode and difficulty, later when the caller asks for
 * that.
 */
#include "apps/nextbots/ScriptBindings.h"

#include <iostream>

#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTester.h"
#include "game/common/Content.h"
#include "game/common/PrefKeys.h"
#include "game/custom/CustomNextbotRecords.h"
#include "game/nextbots/NextbotContent.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/nextbots/NextbotsSetup.h"

namespace game {
namespace {
// In ID:COUNT form: one nextbot of id 1 and one of id 2.
constexpr const char* kDefaultNextbots = "1:1,2:1";
}

// The hooks hold a reference to the world, so they must not be called after it is gone.
engine::ScriptHooks MakeScriptHooks(engine::World& world) {
    engine::ScriptHooks hooks;
    hooks.touch = [&world](int finger, engine::ScriptTouchPhase phase, engine::Vector2 normalized) {
        engine::Display& display = world.Service<engine::Display>();
        // Scripts give positions from 0 to 1: on a 1280 by 720 display, (0.5, 0.25) becomes pixel
        // (640, 180). The size is read at every touch, so a resized display is followed.
        engine::Vector2 pixels{normalized.x * static_cast<float>(display.width()),
                               normalized.y * static_cast<float>(display.height())};
        engine::TouchPhase p = engine::TouchPhase::Stationary;
        switch (phase) {
            case engine::ScriptTouchPhase::Began:
                p = engine::TouchPhase::Began;
                break;
            case engine::ScriptTouchPhase::Moved:
                p = engine::TouchPhase::Moved;
                break;
            case engine::ScriptTouchPhase::Stationary:
                p = engine::TouchPhase::Stationary;
                break;
            case engine::ScriptTouchPhase::Ended:
                p = engine::TouchPhase::Ended;
                break;
        }
        world.Service<engine::Input>().InjectTouch(finger, p, pixels);
    };
    hooks.click = [&world](const std::string& path) { return engine::ui::Click(world, path); };
    hooks.typeText = [&world](const std::string& path, const std::string& text) {
        return engine::ui::TypeText(world, path, text);
    };
    hooks.textOf = [](engine::GameObject& object, std::string& text) {
        return engine::ui::TextOf(object, text);
    };
    hooks.screenshot = [&world](const std::string& file) {
        return world.Service<engine::Display>().SaveScreenshot(file);
    };
    return hooks;
}

// Zero is a real choice and -1 means "not given", hence the tests for at least 0.
void ApplyStartChoices(engine::World& world, const CommandLine& options) {
    // The same preferences the menu's choice panels write.
    if (options.gameMode >= 0) world.prefs().SetInt(prefs::kGameMode, options.gameMode);
    if (options.difficulty >= 0) world.prefs().SetInt(prefs::kDifficultyLevel, options.difficulty);
}

bool ApplyStartOptions(engine::World& world, const CommandLine& options, bool choicesLater) {
    if (!choicesLater) ApplyStartChoices(world, options);
    // Until nextbots are chosen, a game gets the default pair, so it is a chase at once.
    const bool byDefault = options.nextbots.empty() && NextbotsManager::nbsInGame(world).empty();
    const std::string chosen = byDefault ? std::string(kDefaultNextbots) : options.nextbots;
    // No list was given and the game already has nextbots, so the selection stays as it is.
    if (chosen.empty()) return true;
    // Only ids that exist: the built-in nextbots, then the custom slots that hold a record.
    std::vector<int> ids;
    const NextbotContent& content = LoadNextbotRecords(world, world.Statics<ContentSettings>().root);
    const int builtIn = static_cast<int>(content.builtIn.size());
    for (int i = 0; i < builtIn; ++i) ids.push_back(i);
    const int slots = world.prefs().GetIntInRange(kCNBCountKey, 0, 100000, 0);
    // Empty slots are skipped but still use up their number. With 10 built-in nextbots and records
    // in slots 0 and 2, the ids are 10 and 12.
    for (int i = 0; i < slots; ++i)
        if (!world.prefs().GetString(SlotKey(i)).empty()) ids.push_back(builtIn + i);
    std::string error;
    if (!ParseNextbotsOption(world, chosen, error, &ids)) {
        // The default pair is no one's input: content without those nextbots just goes without.
        if (byDefault) return true;
        // Only a list typed by the user gets here; RunGame turns the false into exit code 2.
        std::cerr << "nextbots: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace game
