/*
 * Builds in code the objects a map needs for online play, then gives its synchronised components
 * their network ids. SetUpNetwork must come first: SetUpRoomMenu looks up the NextbotsRoomMenu it
 * created and fills that menu's references with widgets. Room logic stays in the menu, whose Start
 * reads those references to hook up button clicks and field edits, so the widgets have to exist
 * before it runs. Spawning goes through one NetworkSpawner, shared by avatars and nextbots.
 */
#include "game/multiplayer/NetworkSetup.h"

#include <cstdint>
#include <string>

#include "engine/core/Layers.h"
#include "engine/net/NetworkSpawner.h"
#include "engine/net/RoomClient.h"
#include "engine/net/SyncComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/multiplayer/AvatarTemplate.h"
#include "game/multiplayer/BrushPalette.h"
#include "game/multiplayer/GameChat.h"
#include "game/multiplayer/MaskedField.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/multiplayer/RoomAvatars.h"
#include "game/multiplayer/RoomManager.h"
#include "game/multiplayer/RoomText.h"
#include "game/multiplayer/RoomVoice.h"
#include "game/nextbots/NextbotsController.h"

namespace game {
namespace {

namespace ui = engine::ui;

// Pins a widget by its top-left corner to the parent's top-left corner, so y is negative going
// down: {20, -70} is 20 right and 70 below. The object must already carry a RectTransform, since
// the lookup result is dereferenced unchecked.
engine::RectTransform& At(engine::Component& c, engine::Vector2 pos, engine::Vector2 size) {
    return ui::Place(*c.gameObject().GetComponent<engine::RectTransform>(), {0, 1}, {0, 1}, pos, size,
                     {0, 1});
}

engine::InputField* Field(engine::GameObject& panel, const std::string& name, const std::string& hint,
                          float y) {
    engine::InputField* f = ui::CreateInputField(panel, name, hint);
    At(*f, {20, y}, {300, 44});
    return f;
}

// The name doubles as the label the player reads, so renaming the object also changes the button's
// text.
engine::Button* RoomButton(engine::GameObject& panel, const std::string& name, float x, float y) {
    engine::Button* b = ui::CreateButton(panel, name, name);
    At(*b, {x, y}, {140, 48});
    return b;
}

// Sliders, hex field and preview all start at white, so the three views agree before any input.
// The box is handed to the menu, which hides it once a room is joined.
void BuildPalette(engine::GameObject& panel, NextbotsRoomMenu& menu) {
    engine::Image* box = ui::CreateImage(panel, "Color Panel", {0.1f, 0.1f, 0.14f, 1});
    At(*box, {350, -70}, {380, 300});
    auto* palette = box->gameObject().AddComponent<BrushPalette>();
    const char* names[3] = {"Red", "Green", "Blue"};
    // Pointers to the palette's own references let one loop fill the red, green and blue members.
    engine::Ref<engine::Slider>* sliders[3] = {&palette->rSlider, &palette->gSlider, &palette->bSlider};
    engine::Ref<engine::Text>* texts[3] = {&palette->rValueText, &palette->gValueText, &palette->bValueText};
    for (int i = 0; i < 3; ++i) {
        engine::Slider* s = ui::CreateSlider(box->gameObject(), names[i], 0, 255, 255);
        s->wholeNumbers = true;
        // Rows are 50 apart: y is -20, -70 and -120 for red, green and blue.
        At(*s, {20, -20.0f - 50.0f * static_cast<float>(i)}, {250, 30});
        // Moving a slider drives the colour; typing a hex colour stops that until the next move.
        s->onValueChanged.Subscribe(*palette, [palette](float) { palette->ToggleInput(true); });
        *sliders[i] = s;
        engine::Text* t = ui::CreateText(box->gameObject(), std::string(names[i]) + " Value", "255", 20);
        At(*t, {290, -20.0f - 50.0f * static_cast<float>(i)}, {70, 30});
        *texts[i] = t;
    }
    engine::Image* preview = ui::CreateImage(box->gameObject(), "Preview", engine::Color::white());
    At(*preview, {20, -170}, {60, 60});
    palette->color = preview;
    engine::InputField* hex = ui::CreateInputField(box->gameObject(), "Hexadecimal", "#FFFFFF");
    hex->characterLimit = 9;
    At(*hex, {100, -170}, {160, 44});
    // Each edit only switches the palette away from the sliders; the text is converted once, when
    // editing ends, so a half-typed value is not parsed.
    hex->onValueChanged.Subscribe(*palette, [palette](const std::string&) { palette->ToggleInput(false); });
    hex->onEndEdit.Subscribe(*palette, [palette](const std::string&) { palette->ToHexadecimal(); });
    palette->colorHexadecimal = hex;
    engine::Button* grey = ui::CreateButton(box->gameObject(), "Grey", "Grey");
    At(*grey, {20, -240}, {120, 44});
    grey->onClick.Subscribe(*palette, [palette] { palette->FlatColorToRed(); });
    menu.colorPanel = &box->gameObject();
}

}  // namespace

void SetUpNetwork(MapSceneContext& ctx) {
    engine::World& world = ctx.world;
    engine::GameObject* network = world.CreateGameObject(kOnlineStateObject);
    auto* menu = network->AddComponent<NextbotsRoomMenu>();
    // Single-player play: this client decides everything a room leaves to its owner.
    menu->isOwner = true;
    // Offline defaults: JoinedRoom later sets this to true and works out isOwner afresh from the
    // owner record.
    menu->isMultiplayer = false;
    // Prefixed to room names, which keeps maps apart: with scene "Map", typing "den" creates
    // "Mapden", and the title shows "den".
    menu->sceneName = ctx.sceneName;
    // The menu's Start looks for this record once to follow owner changes, so it has to exist by
    // then.
    world.CreateGameObject("Room Manager")->AddComponent<RoomManager>();

    engine::GameObject* chatObject = world.CreateGameObject("Chat");
    auto* chat = chatObject->AddComponent<GameChat>();
    if (ctx.canvas) {
        engine::Text* text = ui::CreateText(*ctx.canvas, "Chat Text", "", 20);
        ui::Place(*text->rectTransform(), {0, 0}, {0, 0}, {20, 140}, {520, 220}, {0, 0});
        text->alignment = engine::TextAnchor::LowerLeft;
        // Keeps the chat area from catching clicks meant for what lies beneath it.
        text->raycastTarget = false;
        text->color = {1, 1, 1, 0};
        chat->chatText = text;
    }

    engine::GameObject* spawnerObject = world.CreateGameObject("Network Spawner");
    auto* spawner = spawnerObject->AddComponent<engine::NetworkSpawner>();
    spawner->AddTemplate(MakeAvatarTemplate(world));
    spawnerObject->AddComponent<RoomAvatars>()->spawner = spawner;
    world.CreateGameObject("Room Voice")->AddComponent<RoomVoice>();

    // The owner's nextbots are room objects: every member gets copies of them.
    if (NextbotsController* nextbots = NextbotsController::instance(world)) {
        // Without a prefab no template is added, yet the spawn function and the handler below are
        // still installed.
        if (nextbots->nextbotMultiplayerPrefab) spawner->AddTemplate(nextbots->nextbotMultiplayerPrefab);
        // The stored function holds a reference and checks it on each call, returning 0 if the
        // spawner is gone.
        engine::Ref<engine::NetworkSpawner> room(spawner);
        nextbots->spawner = [room](const std::string& name, engine::Vector3 position) -> std::uint32_t {
            engine::NetworkSpawner* s = room.get();
            return s ? s->Spawn(name, position, engine::Quaternion::identity()) : 0;
        };
        // The spawner also announces avatars, hence the template name check. A request id means
        // something only to the client that made it, so a copy from another client with id 7 is
        // adopted with 0.
        spawner->onObjectSpawned.Subscribe(
            *nextbots, [nextbots](engine::GameObject& go, const engine::SpawnedObject& object) {
                if (object.templateName == NextbotsController::kMultiplayerPrefabName)
                    nextbots->Adopt(go, object.mine ? object.requestId : 0);
            });
    }
}

void SetUpRoomMenu(MapSceneContext& ctx) {
    engine::World& world = ctx.world;
    NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world);
    // The panel starts closed: found under its canvas, which is open.
    engine::GameObject* canvas = world.Find("Menu Canvas");
    engine::Transform* panelTransform = canvas ? canvas->transform().Find("Settings Panel") : nullptr;
    // Leaves the menu without widgets; its methods test their references before using them.
    if (!menu || !panelTransform) return;
    engine::GameObject* settings = &panelTransform->gameObject();
    // The room menu covers the settings screen while its "Rooms" tab is open.
    engine::Image* panelImage = ui::CreateImage(*settings, "Room Menu", {0.07f, 0.08f, 0.12f, 1});
    engine::GameObject& panel = panelImage->gameObject();
    ui::Place(*panelImage->rectTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Insets the stretched panel by 40 at each side, 120 below and 90 above: in a 1000 by 700
    // parent it measures 920 by 490. The top gap leaves room for the tab, which ends 66 down.
    panelImage->rectTransform()->SetOffsetMin({40, 120});
    panelImage->rectTransform()->SetOffsetMax({-40, -90});
    // A child of the settings panel, not of the room menu, so it stays visible to reopen the menu
    // after closing it.
    engine::Button* tab = ui::CreateButton(*settings, "Rooms", "Rooms");
    At(*tab, {20, -16}, {140, 50});
    engine::GameObject* panelObject = &panel;
    tab->onClick.Subscribe(panel, [panelObject] { panelObject->SetActive(!panelObject->activeSelf()); });

    engine::Text* title = ui::CreateText(panel, "Title", "Connecting", 26);
    At(*title, {20, -16}, {520, 40});
    title->raycastTarget = false;
    menu->TitleText = title;
    // The player's microphone button shows once this client is in a room.
    if (engine::GameObject* hud = world.Find("Canvas"))
        if (engine::Transform* micro = hud->transform().Find("MicrophoneButton"))
            menu->mircoButton = &micro->gameObject();
    engine::Text* owner = ui::CreateText(panel, "Owner", "Owner", 22);
    At(*owner, {560, -16}, {200, 40});
    owner->color = {1.0f, 0.85f, 0.2f, 1};
    owner->gameObject().SetActive(false);
    menu->ownerText = &owner->gameObject();

    menu->roomName = Field(panel, "Room Name", "Room name", -70);
    engine::InputField* pass = Field(panel, "Room Passcode", "Passcode (0-65535)", -124);
    pass->contentType = engine::InputField::ContentType::IntegerNumber;
    // Five digits fit 65535 but also 99999; ParsePasscode rejects the excess when Create or Join
    // is pressed.
    pass->characterLimit = 5;
    MaskedField::Mask(*pass);
    menu->roomPasscode = pass;
    engine::InputField* name = Field(panel, "Player Name", "Player name", -178);
    name->characterLimit = static_cast<int>(roomtext::kMaxNameChars);
    menu->playerName = name;
    menu->StartButton = RoomButton(panel, "Create", 20, -240);
    menu->JoinButton = RoomButton(panel, "Join", 170, -240);
    menu->LeaveButton = RoomButton(panel, "Leave", 20, -300);
    BuildPalette(panel, *menu);
    panel.SetActive(false);
}

// Does nothing when the world offers neither a transport nor a room client.
void RegisterSceneSync(engine::World& world) {
    engine::IRoomTransport* transport = world.TryService<engine::IRoomTransport>();
    if (!transport) transport = world.TryService<engine::IRoomClient>();
    if (!transport) return;
    for (engine::GameObject* object : world.AllGameObjects()) {
        std::uint32_t index = 0;
        for (engine::SyncComponent* c : object->GetComponents<engine::SyncComponent>()) {
            // Skipped components do not advance the index, which counts across types on one
            // object: the first two hashed get 0 and 1.
            if (c->IsRegistered()) continue;
            // The same scene is built the same way everywhere: its path names the component.
            std::uint32_t h = 2166136261u;
            // FNV-1a hash in 32-bit unsigned arithmetic, where overflow wraps identically
            // everywhere. Reading bytes as unsigned keeps non-ASCII names from hashing differently
            // between platforms. Renaming or moving an object changes its id.
            for (unsigned char ch : object->Path() + "#" + c->TypeName() + "#" + std::to_string(index++))
                h = (h ^ ch) * 16777619u;
            // Keeps scene ids from 2 up to just below the spawned range: were that to begin at
            // 1000, the largest remainder, 997, would give 999.
            const engine::NetworkId id = 2 + h % (engine::kFirstSpawnedNetworkId - 2);
            transport->Register(*c, id, true);
        }
    }
}

}  // namespace game
