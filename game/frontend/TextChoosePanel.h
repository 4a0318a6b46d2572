#pragma once
// A row of caption buttons choosing one of several options (game mode, difficulty). The tapped
// button's index is stored as an int under `prefsKeyName`; its caption blinks between two
// colours, then the panel hides itself and switches `activateObject` on. Shown again, the
// panel highlights the remembered choice (ReloadAnim).
//
// Bindings the scene makes: every button first makes itself non-interactable, then calls
// OnClickButton, which takes the first non-interactable button as the tapped one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class TextChoosePanel : public engine::Component {
public:
    NB_TYPENAME(TextChoosePanel)
    NB_METHODS(TextChoosePanel, engine::Component, {"OnClickButton", &TextChoosePanel::OnClickButton},
               {"ReloadAnim", &TextChoosePanel::ReloadAnim})

    std::string prefsKeyName;
    engine::Ref<engine::GameObject> activateObject;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::Text>> texts;  // filled at start, one per button
    int selectedButtonId = -1;
    float animSpeed = 1.0f / 60.0f;
    float animSpeedTime = 0;
    engine::Color firstColor{1, 0, 0, 1};
    engine::Color secondColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    float animTimeEnd = 1.0f;
    engine::Ref<engine::AudioSource> clickSound;

    void Start() override;
    void FixedUpdate() override;

    void OnClickButton();
    void ReloadAnim();
    virtual void OnAnimateEnd();

    bool isAnimating() const { return animate; }
    bool isShowingSecondColor() const { return isSecondColor; }

private:
    void SwitchPanel(int textIndex);
    void Animate();
    engine::Text* TextAt(size_t i) const;

    bool isSecondColor = false;
    bool animate = false;
    float animTime = 0;
};

}  // namespace game
