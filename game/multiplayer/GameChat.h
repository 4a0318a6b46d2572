#pragma once
// The chat line of a map scene: a text block of short room notices ("Room x created.",
// "Bob joined room.", "Bob left room."). Each new line shows the whole block for showTime
// seconds, then it fades out over hideTime. The block keeps at most maxChar 16-bit units:
// past that its oldest half is dropped, cut only between characters.
//
// SyncMessageChat sends a line to every client of the room (the sender's own included); a
// line from the room is plain text of bounded length before it is shown.
#include <string>

#include "engine/core/Ref.h"
#include "engine/net/SyncComponent.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace game {

class GameChat : public engine::SyncComponent {
public:
    NB_TYPENAME(GameChat)
    NB_METHODS(GameChat, engine::SyncComponent, {"ToggleChat", &GameChat::ToggleChat})

    float showTime = 5.0f;
    float hideTime = 1.0f;
    float time = 0.0f;
    engine::Ref<engine::Text> chatText;
    int maxChar = 300;

    GameChat();

    // The scene's chat line, once it has started; nullptr before and after.
    static GameChat* instance(engine::World& world);
    // Appends a line to the scene's chat line; dropped without one.
    static void SendMessageChat(engine::World& world, const std::string& message);
    // Sends a line to every client of the room, this one included.
    static void BroadcastMessageChat(engine::World& world, const std::string& message);

    void SyncMessageChat(std::string message);
    // Shows a hidden block or hides a shown one, without a fade.
    void ToggleChat();
    void Append(const std::string& message);

    void Start() override;
    void Update() override;
};

}  // namespace game
