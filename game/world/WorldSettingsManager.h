#pragma once
// The world settings of a map scene (object "Settings"): the game mode and difficulty of the
// running game, what each mode switches on, the fog of the hardest difficulty, the owner's
// settings handed to a joining room member, and the interface settings of the world.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "engine/net/SyncComponent.h"
#include "engine/render/Material.h"
#include "game/common/IGameRules.h"

namespace game {

class ItemsController;

class WorldSettingsManager : public engine::SyncComponent,
                             public engine::SceneSingleton<WorldSettingsManager>,
                             public IGameRules {
public:
    NB_TYPENAME(WorldSettingsManager)

    // The game modes: 0 coins, 1 survival, 2 escape.
    static constexpr int kModeCoins = 0;
    static constexpr int kModeSurvival = 1;
    static constexpr int kModeEscape = 2;

    WorldSettingsManager();

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Settings".
    static constexpr const char* kSingletonObject = "Settings";
    using engine::SceneSingleton<WorldSettingsManager>::instance;

    // ---- Scene fields ----
    bool onlyStart = false;
    engine::Ref<engine::GameObject> skyObject;
    bool customFog = false;
    engine::Ref<engine::GameObject> boxLinks;  // may be absent
    engine::Ref<engine::GameObject> keyModeObject;
    engine::Ref<engine::GameObject> obstacles;  // may be absent
    engine::Ref<ItemsController> coins;
    engine::Ref<ItemsController> keys;
    engine::Ref<engine::GameObject> itemsText;
    std::shared_ptr<engine::Material> fogSkybox;  // its "_Tint" is the fog colour

    // ---- Run-time state ----
    int difficultyLevel = 0;  // 0 Nerd, 1 Medium, 2 Hard, 3 Extreme
    int gameMode = 0;

    // Reading returns the stored "GameMode" preference (the menu choice), not `gameMode`;
    // writing sets `gameMode` and applies the mode to the scene.
    int GameMode() const;
    // The mode the scene runs (`gameMode`), for the player and the nextbots.
    int RunningGameMode() const override { return gameMode; }
    void SetGameMode(int value);

    // ---- Interface settings: reads return the stored preference ----
    int GraphicsTier() const;
    void SetGraphicsTier(int value);
    int QualityLevel() const;
    void SetQualityLevel(int value);
    bool PostProccesing() const;
    void SetPostProccesing(bool value);
    bool SkyDraw() const;
    void SetSkyDraw(bool value);
    bool SkyboxDraw() const;
    void SetSkyboxDraw(bool value);
    bool playerGodMode() const;
    void SetPlayerGodMode(bool value);
    // The engine's time scale (not stored); writing it is SetTimeScale.
    float timeScale() const;
    void SetTimeScale(float _scale);

    // Handler of the online state's room join: asks the owner for its settings.
    void JoinedRoom(engine::IRoomTransport* multiplayer, const std::string& room, const std::string& user);

    // Remote methods. The owner answers "AskSettings" with the mode the room is playing
    // (`gameMode`); "ThrowSettings" is taken only from the owner and only with a mode in
    // 0..2 and a difficulty in 0..3.
    void AskSettings(std::string UName);
    void ThrowSettings(std::string UName, int gameMode, int _difficultyLevel);

    // The fog of a difficulty level (nothing when `customFog`).
    void ApplyFog(int difficulty);

    void Start() override;

    // A stored difficulty outside 0..3, clamped to the table with a warning naming `what`.
    static int ClampDifficulty(engine::World& world, int value, const char* what);

private:
    void ApplyBunnyhop(int difficulty) const;
    void FollowRoomJoins();
};

}  // namespace game
