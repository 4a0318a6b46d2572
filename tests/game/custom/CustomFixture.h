#pragma once
// A menu for the custom nextbot tests: a quiet headless World on the shipped content, a canvas
// with the nextbot screens built on it, the scripted file picker, and files made on the fly.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/FilePicker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiTester.h"
#include "game/common/Content.h"
#include "game/custom/MenuNextbotPanel.h"
#include "game/custom/NextbotFileLoader.h"
#include "game/custom/NextbotPanel.h"
#include "game/nextbots/NextbotsManager.h"
#include "tests/support/TestWorld.h"

namespace nbtest {

// A folder of its own under the temporary folder, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int serial = 0;
        path = std::filesystem::temp_directory_path() /
               ("nb_custom_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

// A w x h RGBA PNG filled with one colour.
inline std::string WritePng(const std::string& path, int w, int h, std::uint8_t r, std::uint8_t g,
                            std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    EXPECT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4));
    return path;
}

// A short mono tone as a WAV file.
inline std::string WriteWav(engine::World& world, const std::string& path, float seconds = 0.25f) {
    const int rate = 22050;
    const int n = static_cast<int>(seconds * rate);
    auto clip = engine::AudioClip::Create("tone", n, 1, rate);
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] = 0.3f * std::sin(6.2831853f * 440.0f * i / rate);
    clip->SetData(s.data(), n, 0);
    EXPECT_TRUE(clip->SaveFile(path, world.log()));
    return path;
}

inline int CountLog(engine::World& world, const std::string& text) {
    int n = 0;
    for (const std::string& line : world.log().History()) n += line.find(text) != std::string::npos;
    return n;
}

// Frames until `done` holds (threaded loads finish in their own time, slowly under the
// sanitizers); false after `maxSeconds` of wall time.
inline bool RunUntil(engine::World& world, const std::function<bool()>& done, double maxSeconds = 60.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        world.RunFrames(1);
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The nextbot screens on a canvas of their own, as the menu builds them.
struct MenuWorld {
    explicit MenuWorld(const std::string& prefsPath = {}) : world(Options(prefsPath)), scope(world) {
        game::SetContentRoot(world, NB_CONTENT_DIR);
        engine::Canvas* canvas = engine::ui::CreateCanvas(world, "Canvas", 0, {1280.0f, 720.0f});
        game::BuildMenuNextbotPanel(world, canvas->gameObject());
        world.RunFrames(1);
    }
    static engine::WorldOptions Options(const std::string& prefsPath) {
        engine::WorldOptions o = QuietOptions();
        o.prefsPath = prefsPath;
        return o;
    }
    engine::GameObject* Find(const std::string& path) { return engine::ui::FindByPath(world, kRoot + path); }
    bool Click(const std::string& path) { return engine::ui::Click(world, kRoot + path); }
    bool Type(const std::string& path, const std::string& text) {
        return engine::ui::TypeText(world, kRoot + path, text);
    }
    std::string TextOf(const std::string& path) {
        return engine::ui::GetText(world, kRoot + path).value_or("<none>");
    }
    game::NextbotFileLoader& loader() { return *Find("")->GetComponent<game::NextbotFileLoader>(); }
    game::NextbotPanel& panel() { return *Find("/NextbotPanel")->GetComponent<game::NextbotPanel>(); }
    game::ChooseNextbotLoader& chooser() { return *Find("")->GetComponent<game::ChooseNextbotLoader>(); }
    engine::ScriptedFilePickerBackend& picker() { return *world.Service<engine::FilePicker>().scripted(); }
    std::vector<game::NBInGame>& chosen() { return game::NextbotsManager::nbsInGame(world); }
    std::vector<std::shared_ptr<game::NextbotAttribute>>& customs() {
        return game::NextbotsManager::customNexbotAttributes(world);
    }
    int builtIn() { return static_cast<int>(panel().nextbotsManager->nextbotAttributes.size()); }
    // Opens the choice panel and waits for the start-up loading to end.
    void OpenPanel() {
        ASSERT_TRUE(Click("/OpenNextbots"));
        ASSERT_TRUE(RunUntil(world, [&] { return panel().isInitialized; }));
    }
    // Builds one custom nextbot through the builder, with the scripted picker's answers.
    void BuildNextbot(const std::string& name, const std::string& picture, const std::string& sound) {
        ASSERT_TRUE(Click("/NextbotPanel/Scroll/Viewport/Content/Create"));
        if (!picture.empty()) {
            picker().Answer(picture);
            ASSERT_TRUE(Click("/AddNextbotPanel/PickImage"));
        }
        if (!sound.empty()) {
            picker().Answer(sound);
            ASSERT_TRUE(Click("/AddNextbotPanel/PickSound"));
        }
        world.RunFrames(2);
        ASSERT_TRUE(Type("/AddNextbotPanel/Name", name));
        ASSERT_TRUE(Click("/AddNextbotPanel/Create"));
        ASSERT_TRUE(RunUntil(world, [&] { return !loader().isCreating(); }));
    }

    static inline const std::string kRoot = "Canvas/NextbotsMenu";
    engine::World world;
    engine::WorldScope scope;
};

}  // namespace nbtest
