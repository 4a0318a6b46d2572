#pragma once
// Drives the UI by object path, as the game's script runner and tests do: "Canvas/Menu/Play"
// is a root object named "Canvas", its child "Menu" and that one's child "Play". Every
// function returns false (with a Warning line in the World's log saying why) when the path
// names no object, the object is inactive, or it has no such control or it is not interactable.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;

namespace ui {

// The object at `path`, active or not; nullptr when there is none.
GameObject* FindByPath(World& world, const std::string& path);

// Fires the Button (or flips the Toggle, or opens the Dropdown) on the object, like a tap.
bool Click(World& world, const std::string& path);
// Replaces the text of the object's InputField (keeping what its content type allows), then
// ends the edit: onValueChanged (when the text changed), then onEndEdit.
bool TypeText(World& world, const std::string& path, const std::string& text);
// The text an object shows: its InputField's text, else its Text, else the first Text below it.
std::optional<std::string> GetText(World& world, const std::string& path);
bool TextOf(GameObject& object, std::string& text);
// Sets a Slider or Scrollbar value (raises onValueChanged).
bool SetValue(World& world, const std::string& path, float value);
// Chooses option `index` of a Dropdown (raises onValueChanged).
bool SelectOption(World& world, const std::string& path, int index);

// A tap through the event system, where a finger would touch: the centre of the object's rect.
bool Tap(World& world, const std::string& path, int fingerId = 0);

}  // namespace ui
}  // namespace engine
