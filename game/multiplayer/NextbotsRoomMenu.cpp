#include "game/multiplayer/NextbotsRoomMenu.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/RoomClient.h"
#include "engine/net/SyncComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/common/PrefKeys.h"
#include "game/multiplayer/GameChat.h"
#include "game/multiplayer/MultiplayerAvatar.h"
#include "game/multiplayer/RoomManager.h"
#include "game/multiplayer/RoomText.h"
#include "game/multiplayer/SecretStore.h"

namespace game {
namespace {

constexpr const char* kRoomNameKey = "MProomName";
constexpr const char* kPasscodeKey = "MProomPasscode";
constexpr const char* kPlayerNameKey = "MPplayerName";
constexpr const char* kColorKeys[3] = {"MPplayerColorR", "MPplayerColorG", "MPplayerColorB"};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string FieldText(const engine::Ref<engine::InputField>& field) {
    engine::InputField* f = field.get();
    return f ? f->text() : std::string();
}

// The in-game menu's panel: closed through its menu when open, left alone when closed.
void CloseSettingsPanelOf(engine::World& world) {
    engine::GameObject* panel = world.Find("Settings Panel");
    if (!panel || !panel->activeSelf()) return;
    for (engine::Transform* t = panel->transform().parent(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->CallMethod("ToggleSettings")) return;
}

// A leave asked for in this World that the server has not confirmed yet: it outlives the
// scene, whose reload starts while the client is still in the room.
struct PendingLeave {
    bool pending = false;
};

}  // namespace

void NextbotsRoomMenu::CloseSettingsPanel() {
    CloseSettingsPanelOf(world());
}

std::vector<IRoomAvatar*> NextbotsRoomMenu::UsersInRoom() const {
    std::vector<IRoomAvatar*> present;
    for (const auto& user : usersInRoom)
        if (IRoomAvatar* avatar = user.get()) present.push_back(avatar);
    return present;
}

std::string NextbotsRoomMenu::PlayerNameText() const {
    return FieldText(playerName);
}

engine::IRoomClient* NextbotsRoomMenu::client() const {
    return world().TryService<engine::IRoomClient>();
}

void NextbotsRoomMenu::SetTitle(const std::string& text) {
    if (engine::Text* title = TitleText.get()) title->text = text;
}

void NextbotsRoomMenu::ShowCode() {
    engine::IRoomClient* c = client();
    if (c && c->lastCode() != engine::net::RoomCode::Ok)
        SetTitle(roomtext::SplitCodeName(engine::net::RoomCodeName(c->lastCode())));
}

void NextbotsRoomMenu::SetInteractable(engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.get()) b->interactable = value;
}

void NextbotsRoomMenu::Start() {
    engine::IRoomClient* c = client();
    // The entries come back (and an old passcode moves to the secret store) with or without
    // the room package.
    LoadServerData();
    if (!c) {
        // A World may run without the room package (single-player builds, tests): a warning.
        world().log().Warning("Unable to find a active object of type Multiplayer.");
        SetTitle("Missing Multiplayer Component");
        SetEnabled(false);
    } else {
        c->onConnected.Subscribe(*this, [this] { Connected(); });
        c->onDisconnected.Subscribe(*this, [this] { Disconnected(); });
        c->onJoinedRoom.Subscribe(
            *this, [this](const std::string& room, const std::string& user) { JoinedRoom(room, user); });
        c->onOtherJoinedRoom.Subscribe(*this, [this](const std::string& user) { UserJoinedRoom(user); });
        c->onOtherLeftRoom.Subscribe(*this, [this](const std::string& user) { UserLeftRoom(user); });
        if (engine::Button* b = StartButton.get())
            b->onClick.Subscribe(*this, [this] { CreateRoomButton(); });
        if (engine::Button* b = JoinButton.get()) b->onClick.Subscribe(*this, [this] { JoinRoomButton(); });
        if (engine::Button* b = LeaveButton.get()) b->onClick.Subscribe(*this, [this] { LeaveRoomButton(); });
        for (engine::Ref<engine::InputField>* field : {&roomName, &roomPasscode, &playerName})
            if (engine::InputField* f = field->get())
                f->onEndEdit.Subscribe(*this, [this](const std::string&) { EndEditing(); });
        if (RoomManager* record = world().FindObjectOfType<RoomManager>())
            record->ownerName.OnChanged(
                [this](const std::string&, const std::string& owner) { OwnerChanged(owner); });
        if (c->lastCode() != engine::net::RoomCode::Ok)
            ShowCode();
        else
            SetTitle("Connecting");
        if (c->IsConnected()) {
            Connected();
            return;
        }
    }
    SetInteractable(StartButton, false);
    SetInteractable(LeaveButton, false);
    world().SetSingleton(this);
    EndEditing();
}

void NextbotsRoomMenu::LoadServerData() {
    engine::Prefs& prefs = world().prefs();
    if (engine::InputField* f = roomName.get()) f->SetTextWithoutNotify(prefs.GetString(kRoomNameKey));
    if (engine::InputField* f = playerName.get()) f->SetTextWithoutNotify(prefs.GetString(kPlayerNameKey));
    // A passcode left in the preferences by an older game moves to the secret store.
    ISecretStore& secrets = SecretsOf(world());
    std::optional<std::string> passcode = secrets.Get(kPasscodeSecret);
    if (prefs.HasKey(kPasscodeKey)) {
        if (!passcode) {
            passcode = prefs.GetString(kPasscodeKey);
            secrets.Set(kPasscodeSecret, *passcode);
        }
        prefs.DeleteKey(kPasscodeKey);
        prefs.Save();
    }
    if (engine::InputField* f = roomPasscode.get()) f->SetTextWithoutNotify(passcode.value_or(""));
    playerColor = {prefs.GetFloat(kColorKeys[0], 1.0f), prefs.GetFloat(kColorKeys[1], 1.0f),
                   prefs.GetFloat(kColorKeys[2], 1.0f), 1.0f};
}

void NextbotsRoomMenu::SaveServerData() {
    engine::Prefs& prefs = world().prefs();
    prefs.SetString(kRoomNameKey, FieldText(roomName));
    prefs.SetString(kPlayerNameKey, FieldText(playerName));
    prefs.SetFloat(kColorKeys[0], playerColor.r);
    prefs.SetFloat(kColorKeys[1], playerColor.g);
    prefs.SetFloat(kColorKeys[2], playerColor.b);
    if (prefs.HasKey(kPasscodeKey)) prefs.DeleteKey(kPasscodeKey);
    SecretsOf(world()).Set(kPasscodeSecret, FieldText(roomPasscode));
}

void NextbotsRoomMenu::EndEditing() {
    bool filled =
        !FieldText(roomName).empty() && !FieldText(roomPasscode).empty() && !FieldText(playerName).empty();
    SetInteractable(StartButton, filled);
    SetInteractable(JoinButton, filled);
}

std::optional<std::uint16_t> NextbotsRoomMenu::ParsePasscode(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(ch - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

void NextbotsRoomMenu::CreateRoomButton() {
    engine::IRoomClient* c = client();
    std::optional<std::uint16_t> pin = ParsePasscode(FieldText(roomPasscode));
    if (!c || !isActiveAndEnabled() || !pin) return;
    c->CreateRoom(sceneName + FieldText(roomName), *pin, 0);
    _refreshTime = RefreshInterval;
}

void NextbotsRoomMenu::JoinRoomButton() {
    std::optional<std::uint16_t> pin = ParsePasscode(FieldText(roomPasscode));
    if (!client() || !isActiveAndEnabled() || !pin) return;
    JoinRoom(FieldText(roomName), *pin);
    _refreshTime = RefreshInterval;
}

bool NextbotsRoomMenu::JoinRoom(const std::string& name, std::uint16_t password) {
    world().log().Info("Trying join " + name);
    engine::IRoomClient* c = client();
    if (!c) return false;
    c->RefreshRoomList();
    if (!c->IsConnected()) return false;
    const std::string wanted = Lower(sceneName + name);
    for (const engine::RoomInfo& room : c->rooms())
        if (Lower(room.name) == wanted) return c->JoinRoom(room.name, password);
    return false;
}

void NextbotsRoomMenu::LeaveRoomButton() {
    // Every client of the room, this one included, restarts the map (the scene manager on
    // "Settings" runs the restart).
    if (engine::GameObject* settings = world().Find("Settings"))
        for (engine::SyncComponent* c : settings->GetComponents<engine::SyncComponent>())
            if (c->HasRemote("SyncRestartScene")) c->BroadcastBoxed("SyncRestartScene", {});
    if (engine::IRoomClient* c = client(); c && c->InRoom()) {
        c->LeaveRoom();
        world().Statics<PendingLeave>().pending = true;
    }
    _refreshTime = RefreshInterval;
}

void NextbotsRoomMenu::Connected() {
    engine::IRoomClient* c = client();
    if (c && c->InRoom()) {
        // The scene came up inside a room: its components have not all started yet, so the
        // join handling waits for the first physics step.
        rejoinPending = true;
        return;
    }
    SetInteractable(StartButton, false);
    SetInteractable(LeaveButton, false);
    EndEditing();
    SetTitle("Rooms");
}

void NextbotsRoomMenu::Disconnected() {
    SetInteractable(StartButton, false);
    SetInteractable(LeaveButton, false);
    _connectionMessage = "Reconnecting";
    SetTitle("Reconnecting");
}

std::string NextbotsRoomMenu::DisplayName(const std::string& room) const {
    std::string shown = room;
    if (!sceneName.empty() && room.size() >= sceneName.size() &&
        room.compare(0, sceneName.size(), sceneName) == 0)
        shown = room.substr(sceneName.size());
    return Lower(shown);
}

void NextbotsRoomMenu::JoinedRoom(const std::string& room, const std::string& user) {
    isMultiplayer = true;
    joined = true;
    myUserName = user;
    // A join is made from the settings panel; close it, but never open a closed one.
    CloseSettingsPanel();
    // The owner record: claimed while empty (the server refuses a late claim and puts the
    // record right), else whoever it names owns the room.
    RoomManager* record = world().FindObjectOfType<RoomManager>();
    if (record) {
        if (record->ownerName.value().empty()) record->ownerName.Set(user);
        ownerName = record->ownerName.value();
    }
    isOwner = !ownerName.empty() && ownerName == user;
    if (engine::GameObject* badge = ownerText.get()) badge->SetActive(isOwner);
    _refreshTime = 0.8f * RefreshInterval;
    SetInteractable(StartButton, false);
    SetInteractable(JoinButton, false);
    SetInteractable(LeaveButton, true);
    if (engine::InputField* f = roomName.get()) f->interactable = false;
    if (engine::InputField* f = roomPasscode.get()) f->interactable = false;
    if (engine::GameObject* micro = mircoButton.get()) micro->SetActive(true);
    const std::string shown = DisplayName(room);
    SetTitle("In Room " + shown);
    GameChat::SendMessageChat(world(), "Room " + shown + " created.");
    onJoinRoom.Invoke(client(), room, user);
    if (engine::GameObject* palette = colorPanel.get()) palette->SetActive(false);
    Invoke("SyncUsers", 1.0f);
    SaveServerData();
}

void NextbotsRoomMenu::OwnerChanged(const std::string& owner) {
    ownerName = owner;
    if (!joined) return;
    engine::IRoomClient* c = client();
    if (!c || !c->InRoom()) return;
    // The server's record decides: exactly the member it names owns the room.
    bool mine = !owner.empty() && owner == myUserName;
    if (mine == isOwner) return;
    isOwner = mine;
    if (engine::GameObject* badge = ownerText.get()) badge->SetActive(isOwner);
}

void NextbotsRoomMenu::SyncUsers() {
    std::vector<IRoomAvatar*> users = UsersInRoom();
    if (users.size() < 2) return;
    for (IRoomAvatar* user : users)
        if (auto* avatar = dynamic_cast<MultiplayerAvatar*>(user)) avatar->BroadcastColor();
}

void NextbotsRoomMenu::UserJoinedRoom(const std::string& user) {
    if (user != myUserName) onOtherUserJoinRoom.Invoke(client(), user);
}

void NextbotsRoomMenu::UserLeftRoom(const std::string& user) {
    // The hand-over came before this event: the server passed the record to one remaining
    // member, and OwnerChanged has made that member the owner.
    if (user != myUserName) onOtherUserLeftRoom.Invoke(client(), user);
}

void NextbotsRoomMenu::UpdateRoomsList() {
    rooms.clear();
    engine::IRoomClient* c = client();
    if (!c || !c->IsConnected()) return;
    for (const engine::RoomInfo& room : c->rooms()) rooms.emplace_back(room.name, room.users);
}

void NextbotsRoomMenu::AddUser(IRoomAvatar& avatar) {
    usersInRoom.emplace_back(&avatar);
}

void NextbotsRoomMenu::RemoveUser(IRoomAvatar& avatar) {
    std::erase_if(usersInRoom, [&](const engine::Ref<IRoomAvatar>& u) { return !u || u.get() == &avatar; });
    if (!UsersInRoom().empty()) return;
    // The last avatar goes only once this client is out of the room: forget the owner here,
    // and tell the room nothing.
    engine::IRoomClient* c = client();
    if (c && c->InRoom()) return;
    if (RoomManager* record = world().FindObjectOfType<RoomManager>()) record->ownerName.SetLocally("");
}

void NextbotsRoomMenu::FixedUpdate() {
    engine::IRoomClient* c = client();
    if (!c) return;
    bool& leaving = world().Statics<PendingLeave>().pending;
    if (leaving && !c->InRoom()) leaving = false;
    // The scene came up inside a room: join handling now that every component has started;
    // a room this client is leaving is not joined again.
    if (rejoinPending && !leaving) {
        rejoinPending = false;
        if (c->InRoom())
            JoinedRoom(c->roomName(), c->userName());
        else
            Connected();  // the leave went through: the menu of a client outside a room
    }
    const float dt = world().time().fixedDeltaTime;
    if (c->IsConnected()) {
        if (!AutomaticallyRefresh) return;
        _refreshTime += dt;
        if (_refreshTime >= RefreshInterval) {
            _refreshTime -= RefreshInterval;
            c->RefreshRoomList();
        }
        ShowCode();
        return;
    }
    _statusTextTime += dt;
    if (_statusTextTime < 1.0f) return;
    _statusTextTime -= 1.0f;
    if (c->lastCode() != engine::net::RoomCode::Ok) {
        ShowCode();
        return;
    }
    static constexpr const char* kDots[3] = {".  ", ".. ", "..."};
    SetTitle(_connectionMessage + kDots[_count]);
    _count = (_count + 1) % 3;
}

}  // namespace game
