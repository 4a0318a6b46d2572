#pragma once
// The desktop's keyboard and mouse played on the game's own on-screen controls, so that the
// game sees only the touches it already knows: held direction keys push a finger on the
// stick as far as a full drag, the captured mouse drags a finger over the look field, and
// keys press buttons (a press on key down, and for hold keys another on key up, as the
// toggling buttons expect). The mouse is captured while the look field is on screen and
// the window has focus; the back key (Escape) lets it go until the next click. Touch and
// the mouse as a finger keep working beside it.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

class World;
class Input;

class DesktopControls {
public:
    struct KeyButton {
        std::vector<Key> keys;
        std::string button;  // path of the button object
        bool hold = false;   // pressed again when the last of its keys comes up
    };
    struct Bindings {
        std::string stick;      // path of the stick's rest object (its centre is where the finger goes down)
        std::string lookField;  // path of the drag area that turns the view
        std::vector<KeyButton> buttons;
    };

    // Fingers of these ids are the keyboard's and the mouse's, never a real touch (the
    // buttons' count down from kButtonFinger).
    static constexpr int kStickFinger = -100, kLookFinger = -101, kButtonFinger = -102;

    explicit DesktopControls(World& world);
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // Replaces the bindings (a new map scene binds its controls); empty paths bind nothing.
    void Bind(Bindings bindings);

    // The direction the keys push the stick, x right and y forward (length 0 or 1).
    Vector2 StickDirection() const;

private:
    World& world;
    Input& input;
    Connection frameLink;
    Bindings bound;
    bool stickDown = false;
    Vector2 stickCentre, stickAt;
    bool lookDown = false;
    Vector2 lookAt;
    bool releasedByBackKey = false;
    std::vector<bool> buttonHeld;

    void Step();
    void StepStick();
    void StepLook();
    void StepButtons();
    // A tap on the button at `path` by `finger` (one per binding: two in a frame both count).
    void Click(const std::string& path, int finger);
};

}  // namespace engine
