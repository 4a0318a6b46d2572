/*
 * Appends notices to one text block and times its fade. `time` is the shared countdown: Append
 * sets it, Update runs it down and derives the alpha from it, and ToggleChat clears it.
 * SendMessageChat stays on this client, while BroadcastMessageChat goes through SyncMessageChat on
 * the room's clients, which ends in Append too.
 */
#include "game/multiplayer/GameChat.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/RoomText.h"

namespace game {

GameChat::GameChat() {
    RegisterRemote("SyncMessageChat", &GameChat::SyncMessageChat);
}

GameChat* GameChat::instance(engine::World& world) {
    return world.Singleton<GameChat>();
}

void GameChat::SendMessageChat(engine::World& world, const std::string& message) {
    if (GameChat* chat = instance(world)) chat->Append(message);
}

void GameChat::BroadcastMessageChat(engine::World& world, const std::string& message) {
    if (GameChat* chat = instance(world)) chat->Broadcast("SyncMessageChat", message);
}

void GameChat::SyncMessageChat(std::string message) {
    // A line from another client is theirs to word, not to shape: one plain line, bounded.
    if (!remoteSender().empty()) message = roomtext::Plain(message, roomtext::kMaxMessageChars);
    Append(message);
}

void GameChat::Append(const std::string& message) {
    engine::Text* text = chatText.get();
    if (!text) return;
    // The notices go to the log too, where scripted runs and the log console read them.
    world().log().Info("Chat: " + message);
    text->text += "\n" + message;
    // With maxChar 300, a block of 310 units loses about its first 150; a maxChar of 0 or less
    // turns the limit off.
    if (maxChar > 0 && roomtext::Utf16Length(text->text) > static_cast<std::size_t>(maxChar))
        text->text = roomtext::DropLeadingUtf16(text->text, static_cast<std::size_t>(maxChar / 2));
    time = showTime + hideTime;
    text->color.a = 1.0f;
}

void GameChat::ToggleChat() {
    if (engine::Text* text = chatText.get()) text->color.a = text->color.a != 1.0f ? 1.0f : 0.0f;
    // Stops the countdown, so Update leaves the chosen alpha alone.
    time = 0.0f;
}

void GameChat::Start() {
    world().SetSingleton(this);
}

void GameChat::Update() {
    if (time <= 0.0f) return;
    time -= world().time().deltaTime();
    engine::Text* text = chatText.get();
    // With the defaults the countdown starts at 6 and the block stays opaque until 1 is left; at
    // 0.25 left, alpha is 0.25.
    if (text && time < hideTime) text->color.a = hideTime > 0.0f ? std::max(time, 0.0f) / hideTime : 0.0f;
}

}  // namespace game
