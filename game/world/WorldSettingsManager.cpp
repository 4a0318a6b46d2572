/*
 * Holds the mode and difficulty that the scene runs and pushes them onto the scene objects, the
 * player and the fog. Start takes both from the preferences. In a room, a join then sends out
 * AskSettings, the owner answers with ThrowSettings, and the member it names replaces its own
 * values through the same apply methods. The fields gameMode and difficultyLevel are the shared
 * state: they are what the owner hands out, while the preferences keep the menu choice. The
 * interface setters change the engine or scene where there is something to change and store the
 * value under its own key.
 */
#include "game/world/WorldSettingsManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "game/common/PrefKeys.h"
#include "game/common/RoomSession.h"
#include "game/player/Player.h"
#include "game/world/ItemsController.h"

namespace game {

namespace {

// Serves as the upper bound for stored and received difficulties and also as the one level that
// turns the fog on.
constexpr int kHardestDifficulty = 3;

// A flag is on when the stored number is exactly 1; a stored 2 reads as off.
bool ReadFlag(engine::World& world, const char* key) {
    return world.prefs().GetInt(key) == 1;
}

// A null object is skipped, so a scene without obstacles or box links can run every mode.
void Show(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    Show(object.get(), on);
}

}  // namespace

// The strings are the names Broadcast uses below, so a rename has to be made in both places.
WorldSettingsManager::WorldSettingsManager() {
    RegisterRemote("AskSettings", &WorldSettingsManager::AskSettings);
    RegisterRemote("ThrowSettings", &WorldSettingsManager::ThrowSettings);
}

// A value in range comes back unchanged and unlogged; -2 gives 0 and 7 gives 3, each with a
// warning. The preference itself is not rewritten.
int WorldSettingsManager::ClampDifficulty(engine::World& world, int value, const char* what) {
    if (value >= 0 && value <= kHardestDifficulty) return value;
    int clamped = value < 0 ? 0 : kHardestDifficulty;
    world.log().Warning(std::string("Difficulty ") + std::to_string(value) + " from " + what +
                        " is outside 0.." + std::to_string(kHardestDifficulty) + "; using " +
                        std::to_string(clamped));
    return clamped;
}

// The time scale and the rules registration come before the onlyStart exit, so they take effect in
// those scenes too. Mode, difficulty, fog and room joins are left alone there.
void WorldSettingsManager::Start() {
    world().time().timeScale = 1.0f;
    // The player's crouch, ladders and the nextbot hand-over read the running mode.
    engine::SceneSingleton<IGameRules>::RegisterSingleton(world(), this);
    if (onlyStart) return;
    SetGameMode(world().prefs().GetIntInRange(prefs::kGameMode, kModeCoins, kModeEscape, kModeCoins));
    difficultyLevel =
        ClampDifficulty(world(), world().prefs().GetInt(prefs::kDifficultyLevel), "the preferences");
    ApplyBunnyhop(difficultyLevel);
    ApplyFog(difficultyLevel);
    FollowRoomJoins();
}

// Without a room session nothing is subscribed, and the scene stays on the values Start took from
// the preferences.
void WorldSettingsManager::FollowRoomJoins() {
    IRoomSession* room = session::Find(world());
    if (!room) return;
    room->JoinRoomEvent().Subscribe(
        *this, [this](engine::IRoomTransport* multiplayer, const std::string& room, const std::string& user) {
            JoinedRoom(multiplayer, room, user);
        });
}

// ---- Game mode ----

int WorldSettingsManager::GameMode() const {
    // Can differ from RunningGameMode: a member with 0 stored who receives mode 2 from the owner
    // still reads 0 here, since ThrowSettings does not store the mode.
    return world().prefs().GetInt(prefs::kGameMode);
}

// Changes the running mode without writing the preference. It can run more than once in a scene,
// first from Start and again from ThrowSettings, so each case sets every switch both ways instead
// of relying on the mode before it.
void WorldSettingsManager::SetGameMode(int value) {
    gameMode = value;
    Player* player = Player::instance(world());
    ItemsController* coinController = coins.get();
    ItemsController* keyController = keys.get();
    // The controller may be missing, so its object is taken only after the null check; Show then
    // skips the null pointer.
    engine::GameObject* coinsObject = coinController ? &coinController->gameObject() : nullptr;
    switch (value) {
        case kModeCoins:
            Show(obstacles, true);
            Show(boxLinks, false);
            Show(coinsObject, true);
            if (coinController) coinController->Reload(true);
            Show(itemsText, true);
            Show(keyModeObject, false);
            if (player) player->infinityStamina = false;
            break;
        // Survival has no items to collect: both item objects and the counter text are hidden, and
        // neither controller is reloaded.
        case kModeSurvival:
            Show(boxLinks, true);
            Show(obstacles, false);
            if (player) player->infinityStamina = true;
            Show(coinsObject, false);
            Show(keyModeObject, false);
            Show(itemsText, false);
            break;
        case kModeEscape:
            Show(obstacles, true);
            Show(boxLinks, false);
            Show(keyModeObject, true);
            if (keyController) keyController->Reload(true);
            Show(itemsText, true);
            Show(coinsObject, false);
            if (player) player->infinityStamina = false;
            break;
        default:
            break;
    }
}

// Bunnyhop is off at difficulty 0 and on at 1, 2 and 3.
void WorldSettingsManager::ApplyBunnyhop(int difficulty) const {
    if (Player* player = Player::instance(world())) player->enableBunnyhop = difficulty != 0;
}

// Sets no density, because SetUpWorldSettings has already raised it; this only switches the fog
// and gives it its look. A map with customFog keeps its render settings untouched.
void WorldSettingsManager::ApplyFog(int difficulty) {
    if (customFog) return;
    auto& render = world().Service<engine::RenderSettings>();
    if (difficulty == kHardestDifficulty) {
        render.fog = true;
        render.skybox = fogSkybox;
        // The fog takes the tint of the skybox so that distant objects fade into the same colour
        // as the sky. Without a skybox the current fog colour stays.
        if (fogSkybox) render.fogColor = fogSkybox->GetColor("_Tint");
    } else {
        render.fog = false;
    }
}

// ---- Room exchange ----

void WorldSettingsManager::JoinedRoom(engine::IRoomTransport*, const std::string&, const std::string& user) {
    // The request carries the name of the joined user, which the owner sends back so that the
    // answer can be matched to its addressee.
    Broadcast("AskSettings", user);
}

void WorldSettingsManager::AskSettings(std::string UName) {
    if (!session::Of(world()).IsOwner()) return;
    // The mode the room is playing: an owner by hand-over keeps the room on one mode.
    Broadcast("ThrowSettings", UName, gameMode, difficultyLevel);
}

// The checks run before anything changes, so a refused message leaves the preference, the fields
// and the scene as they were.
void WorldSettingsManager::ThrowSettings(std::string UName, int _gameMode, int _difficultyLevel) {
    const IRoomSession& room = session::Of(world());
    if (room.MyUserName() != UName) return;
    const std::string& sender = remoteSender();
    if (!sender.empty() && sender != room.OwnerName()) {
        world().log().Warning("ThrowSettings from " + sender + ", who does not own the room, is ignored");
        return;
    }
    // Values out of range drop the whole message instead of being clamped: mode 1 with difficulty
    // 9 applies neither.
    if (_gameMode < kModeCoins || _gameMode > kModeEscape || _difficultyLevel < 0 ||
        _difficultyLevel > kHardestDifficulty) {
        world().log().Warning("ThrowSettings with game mode " + std::to_string(_gameMode) +
                              " and difficulty " + std::to_string(_difficultyLevel) +
                              " is out of range and ignored");
        return;
    }
    // The room's difficulty replaces the member's stored one, whereas the room's mode is kept in
    // gameMode alone.
    world().prefs().SetInt(prefs::kDifficultyLevel, _difficultyLevel);
    difficultyLevel = _difficultyLevel;
    ApplyBunnyhop(_difficultyLevel);
    ApplyFog(_difficultyLevel);
    SetGameMode(_gameMode);
}

// ---- Interface settings ----

int WorldSettingsManager::GraphicsTier() const {
    return world().prefs().GetInt("GRAPHICSTIER");
}

void WorldSettingsManager::SetGraphicsTier(int value) {
    world().Service<engine::QualitySettings>().SetGraphicsTier(value);
    world().prefs().SetInt("GRAPHICSTIER", value);
}

int WorldSettingsManager::QualityLevel() const {
    return world().prefs().GetInt("QUALITYLEVEL");
}

void WorldSettingsManager::SetQualityLevel(int value) {
    world().Service<engine::QualitySettings>().SetQualityLevel(value);
    world().prefs().SetInt("QUALITYLEVEL", value);
}

bool WorldSettingsManager::PostProccesing() const {
    return ReadFlag(world(), "POSTPROCCESSING");
}

void WorldSettingsManager::SetPostProccesing(bool value) {
    world().prefs().SetInt("POSTPROCCESSING", value ? 1 : 0);
}

bool WorldSettingsManager::SkyDraw() const {
    return ReadFlag(world(), "SKYDRAW");
}

// The choice is stored even when the scene has no sky object to switch.
void WorldSettingsManager::SetSkyDraw(bool value) {
    Show(skyObject, value);
    world().prefs().SetInt("SKYDRAW", value ? 1 : 0);
}

bool WorldSettingsManager::SkyboxDraw() const {
    return ReadFlag(world(), "SKYBOXDRAW");
}

// Without a main camera the value is still stored; with one, turning the skybox off makes it clear
// to a solid colour.
void WorldSettingsManager::SetSkyboxDraw(bool value) {
    if (engine::Camera* cam = engine::Camera::main(world()))
        cam->clearFlags = value ? engine::Camera::Skybox : engine::Camera::SolidColor;
    world().prefs().SetInt("SKYBOXDRAW", value ? 1 : 0);
}

bool WorldSettingsManager::playerGodMode() const {
    return ReadFlag(world(), "PLAYERGODMODE");
}

void WorldSettingsManager::SetPlayerGodMode(bool value) {
    if (Player* player = Player::instance(world())) player->godMode = value;
    world().prefs().SetInt("PLAYERGODMODE", value ? 1 : 0);
}

float WorldSettingsManager::timeScale() const {
    return world().time().timeScale;
}

// Lasts until the next call or the next Start, which puts the scale back to 1.
void WorldSettingsManager::SetTimeScale(float _scale) {
    world().time().timeScale = _scale;
}

}  // namespace game
