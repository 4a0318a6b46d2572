#include "apps/nextbots/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "apps/nextbots/ScriptBindings.h"
#include "engine/ads/PlaceholderAdService.h"
#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/EnetRoomClient.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/custom/MenuNextbotPanel.h"
#include "game/frontend/ConsoleDebug.h"
#include "game/multiplayer/SecretStore.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/MapScene.h"
#include "game/scenes/Scenes.h"
#include "game/world/DrawGizmosShape.h"

namespace game {
namespace {

// The room client against the server the command line or the "MPserver" setting names
// ("host" or "host:port"; 127.0.0.1 and the server's default port otherwise), and the
// user's secrets in a file of their own beside the preferences, readable by the user alone.
void InstallRoom(engine::World& world, const std::string& prefsPath, const std::string& server) {
    world.SetService<ISecretStore>(std::make_unique<FileSecretStore>(prefsPath + ".secrets"));
    engine::RoomClientOptions options;
    const std::string setting = server.empty() ? world.prefs().GetString("MPserver") : server;
    if (!engine::ParseServerAddress(setting, options))
        world.log().Warning("Room server setting \"" + setting + "\" is not HOST or HOST:PORT; using " +
                            options.host + ":" + std::to_string(options.port));
    engine::InstallRoomClient(world, options);
}

}  // namespace
namespace {

std::string ContentRoot() {
    if (const char* env = std::getenv("NB_CONTENT_DIR"); env && *env) return env;
    return NB_CONTENT_DIR;
}

}  // namespace

int RunGame(const CommandLine& o, const std::function<bool()>& stopRequested) {
    bool headless = o.headless;
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cout << "Info: no display found, running headless" << std::endl;
        headless = true;
    }

    // The script is checked before anything starts, so a bad one costs nothing.
    std::vector<engine::ScriptCommand> script;
    if (!o.scriptPath.empty()) {
        engine::ScriptParseResult parsed = engine::LoadScriptFile(o.scriptPath);
        if (!parsed.ok()) {
            // A file that cannot be read says so with its name; a bad line names the script.
            if (parsed.error.rfind("line ", 0) == 0)
                std::cerr << "nextbots: script " << o.scriptPath << " " << parsed.error << "\n";
            else
                std::cerr << "nextbots: script " << parsed.error << "\n";
            return 2;
        }
        script = std::move(parsed.commands);
    }

    // A preferences path that is not a file we may replace stops the game before it starts,
    // so nothing at that path is ever written over.
    engine::WorldOptions wo;
    wo.appFolder = "nextbots";
    std::string prefsError;
    const std::string prefsPath =
        o.prefsPath.empty() ? engine::Prefs::DefaultPath(wo.appFolder) : o.prefsPath;
    if (!engine::Prefs::CheckPath(prefsPath, o.prefsPath.empty(), prefsError)) {
        std::cerr << "nextbots: " << prefsError << "\n";
        return 2;
    }

    wo.seed = o.seedGiven
                  ? o.seed
                  : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    wo.prefsPath = prefsPath;
    wo.headless = headless;
    wo.echoLogToStderr = false;
    engine::World world(wo);
    engine::WorldScope scope(world);
    world.log().SetEchoToStderr(false);
    world.log().AddHandler([](const std::string& message, const std::string&, engine::LogType type) {
        std::cout << engine::LogTypeName(type) << ": " << message << std::endl;
    });
    engine::DisplayOptions dopts;
    dopts.title = "Nextbots";
    dopts.width = o.width;
    dopts.height = o.height;
    dopts.fullscreen = o.fullscreen;
    dopts.vsync = script.empty();
    StartGameServices(world, ContentRoot(), dopts);
    engine::Display& display = world.Service<engine::Display>();
    // Nothing reads the record of what a headless frame would draw; building it costs steps.
    if (headless) display.recordHeadlessFrames = false;
    // Adverts are drawn locally; the game never contacts an advertising network.
    world.SetService<engine::AdService>(std::make_unique<engine::PlaceholderAdService>(world));
    if (const char* console = std::getenv("NB_LOG_CONSOLE"); console && std::string(console) == "1")
        ConsoleDebug::SetIsEnabled(world, true);

    InstallRoom(world, prefsPath, o.server);
    RegisterScenes(world);
    // NB_GIZMOS=1: a map maker's view, with the markers of the pick-ups drawn in the window.
    engine::Connection gizmoLink;
    if (const char* gizmos = std::getenv("NB_GIZMOS"); gizmos && std::string(gizmos) == "1")
        gizmoLink = world.onSceneLoaded.Subscribe([&world] {
            const int shapes = ShowGizmos(world, true);
            world.log().Info("Gizmos: " + std::to_string(shapes) + " marker shapes shown");
        });
    // Until the main menu holds them, the nextbot screens have a scene of their own.
    world.scenes().RegisterScene("Nextbots Menu", [](engine::World& w) {
        engine::Canvas* canvas = engine::ui::CreateCanvas(w, "Canvas", 0, {1280.0f, 720.0f});
        BuildMenuNextbotPanel(w, canvas->gameObject());
    });
    std::string first = o.scene.empty() ? FirstSceneName() : o.scene;
    if (!world.scenes().HasScene(first)) {
        std::cerr << "nextbots: no scene named '" << first << "'\n";
        return 2;
    }
    // The menu's first-run loader may clear the store in the first frame: choices from the
    // command line are written after it.
    bool choicesPending = first == FirstSceneName();
    if (!ApplyStartOptions(world, o, choicesPending)) return 2;
    world.scenes().LoadScene(first);

    std::unique_ptr<engine::ScriptRunner> runner;
    if (!o.scriptPath.empty())
        runner = std::make_unique<engine::ScriptRunner>(world, std::move(script), MakeScriptHooks(world),
                                                        std::cout);

    // Scripts and headless runs step fixed frames so a seed replays the same game; a player
    // at the desktop gets real time.
    const bool fixedFrames = runner || headless;
    const float fixedFrame = world.time().fixedDeltaTime;
    auto last = std::chrono::steady_clock::now();
    int frames = 0;
    bool mapFailed = false;
    while (!world.IsQuitting() && !stopRequested()) {
        if (o.frames >= 0 && frames >= o.frames) break;
        if (runner && !runner->BeforeFrame()) break;
        float dt = fixedFrame;
        auto now = std::chrono::steady_clock::now();
        if (!fixedFrames) dt = std::chrono::duration<float>(now - last).count();
        last = now;
        world.Frame(dt);
        ++frames;
        if (choicesPending) {
            ApplyStartChoices(world, o);
            choicesPending = false;
        }
        // Headless, a map that failed to load ends the run (its error line is out already);
        // in a window the error stays on screen.
        if (headless && LastMapLoadFailure(world).failed) {
            mapFailed = true;
            break;
        }
        if (headless && !runner && o.frames < 0) {
            // A headless game with no end runs in real time until a signal stops it.
            std::this_thread::sleep_until(now + std::chrono::milliseconds(20));
        }
    }
    if (!o.screenshotPath.empty() && !display.SaveScreenshot(o.screenshotPath))
        world.log().Info("screenshot not written: " + o.screenshotPath);
    // A Quit() already raised onQuit at the end of its frame.
    if (!world.IsQuitting()) world.onQuit.Invoke();
    world.prefs().Save();
    if (mapFailed) return 1;
    return runner ? runner->exitCode() : 0;
}

}  // namespace game
