#pragma once
// The online state and room menu of a map scene, on the object "Network": whether this
// client is in a room, whether it owns the room, the avatars present, its user name, the
// room owner's name and the player's chosen name and colour. It is the scene's room session
// (game/common/RoomSession.h): the other subsystems read it through that contract only.
//
// Every map scene starts offline: not in a room, no users, and the owner flag keeps the
// scene's value (true), so the decisions a room leaves to its owner run locally in
// single-player play. The menu reads the room client of the World (IRoomClient): it shows the
// connection in the title, creates and joins rooms named after the map, and once in a room
// sets the online values, settles the owner through the owner record (RoomManager) and
// relays the client's user events. A scene that starts while the client is already in a room
// (a reload) runs the join handling at its first physics step, once every component of the
// scene has started.
//
// The passcode is the user's secret: it lives in the secret store only, never in the
// preferences, the log or the title.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "game/common/RoomSession.h"

namespace engine {
class Button;
class GameObject;
class IRoomClient;
class IRoomTransport;
class InputField;
class Text;
class World;
}  // namespace engine

namespace game {

class NextbotsRoomMenu : public engine::Component,
                         public engine::SceneSingleton<NextbotsRoomMenu>,
                         public IRoomSession {
public:
    NB_TYPENAME(NextbotsRoomMenu)
    NB_METHODS(NextbotsRoomMenu, engine::Component, {"SyncUsers", &NextbotsRoomMenu::SyncUsers},
               {"EndEditing", &NextbotsRoomMenu::EndEditing},
               {"UpdateRoomsList", &NextbotsRoomMenu::UpdateRoomsList})

    using OnJoinRoom = game::OnJoinRoom;
    using OnOtherJoinRoom = game::OnOtherJoinRoom;
    using OnLeftRoom = game::OnLeftRoom;

    struct RoomItem {
        std::string name;
        int users = 0;
        RoomItem(std::string n, int u) : name(std::move(n)), users(u) {}
    };

    // ---- Online state ----
    // The player-name field of the room menu; its text is the player's chosen name.
    engine::Ref<engine::InputField> playerName;
    OnJoinRoom onJoinRoom;
    OnLeftRoom onLeftRoom;
    OnOtherJoinRoom onOtherUserJoinRoom;
    OnOtherJoinRoom onOtherUserLeftRoom;
    bool isOwner = true;  // scene value: single-player play needs it true
    bool isMultiplayer = false;
    std::string myUserName;
    std::string ownerName;  // the room owner's user name; "" while unknown
    engine::Color playerColor = engine::Color::white();
    // Every avatar present, this client's own included, in the order they started.
    std::vector<engine::Ref<IRoomAvatar>> usersInRoom;
    // This client's own avatar, once it has started.
    engine::Ref<IRoomAvatar> localAvatar;

    // ---- Room menu (scene values) ----
    std::string sceneName;  // the map's prefix of every room name
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Button> StartButton;
    engine::Ref<engine::Button> JoinButton;
    engine::Ref<engine::Button> LeaveButton;
    engine::Ref<engine::InputField> roomName;
    engine::Ref<engine::InputField> roomPasscode;
    bool AutomaticallyRefresh = true;
    float RefreshInterval = 5.0f;
    float _refreshTime = 0.0f;
    std::vector<RoomItem> rooms;
    int _count = 0;
    std::string _connectionMessage = "Connecting";
    float _statusTextTime = 0.0f;
    engine::Ref<engine::GameObject> ownerText;
    engine::Ref<engine::GameObject> colorPanel;
    engine::Ref<engine::GameObject> mircoButton;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Network".
    static constexpr const char* kSingletonObject = kOnlineStateObject;
    using engine::SceneSingleton<NextbotsRoomMenu>::instance;

    // The player's chosen name: the text of playerName, empty without the field.
    std::string PlayerNameText() const;

    void Start() override;
    void FixedUpdate() override;

    // ---- Controls ----
    void EndEditing();
    void CreateRoomButton();
    void JoinRoomButton();
    void LeaveRoomButton();
    // Joins the listed room whose name matches sceneName + roomName in any letter case.
    bool JoinRoom(const std::string& roomName, std::uint16_t password);
    void SaveServerData();
    void UpdateRoomsList();
    // One second after joining: every avatar sends its colour again.
    void SyncUsers();

    // ---- Room events ----
    void Connected();
    void Disconnected();
    void JoinedRoom(const std::string& room, const std::string& user);
    void UserJoinedRoom(const std::string& user);
    void UserLeftRoom(const std::string& user);

    // The passcode as the 16-bit pin, or nothing when it is not a decimal number 0..65535.
    static std::optional<std::uint16_t> ParsePasscode(const std::string& text);
    // The room's name without the map prefix, in lower case (the prefix only when it is one).
    std::string DisplayName(const std::string& room) const;

    // ---- Avatars (MultiplayerAvatar adds and removes itself) ----
    void AddUser(IRoomAvatar& avatar);
    void RemoveUser(IRoomAvatar& avatar);

    // The room session, from the fields above.
    bool IsMultiplayer() const override { return isMultiplayer; }
    bool IsOwner() const override { return isOwner; }
    std::string MyUserName() const override { return myUserName; }
    std::string OwnerName() const override { return ownerName; }
    std::vector<IRoomAvatar*> UsersInRoom() const override;
    IRoomAvatar* LocalAvatar() const override { return localAvatar.get(); }
    OnJoinRoom& JoinRoomEvent() override { return onJoinRoom; }
    OnOtherJoinRoom& OtherUserJoinRoomEvent() override { return onOtherUserJoinRoom; }
    OnLeftRoom& LeftRoomEvent() override { return onLeftRoom; }

    // The key of the passcode in the secret store.
    static constexpr const char* kPasscodeSecret = "MProomPasscode";

private:
    engine::IRoomClient* client() const;
    void SetTitle(const std::string& text);
    void ShowCode();
    void OwnerChanged(const std::string& owner);
    void SetInteractable(engine::Ref<engine::Button>& button, bool value);
    void LoadServerData();
    void CloseSettingsPanel();

    bool rejoinPending = false;  // the scene started inside a room: join handling at the first step
    bool joined = false;
};

}  // namespace game
