/*
 * Runs a one-shot choice: OnClickButton stores the index and locks every button, FixedUpdate
 * blinks the chosen caption until animTimeEnd has passed, and OnAnimateEnd hands over to
 * activateObject. The buttons stay locked after that, so ReloadAnim has to run before the next
 * choice; without it, a further OnClickButton would find the first button locked and choose that
 * one. Buttons and captions share one index throughout.
 */
#include "game/frontend/TextChoosePanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

engine::Text* TextChoosePanel::TextAt(size_t i) const {
    return i < texts.size() ? texts[i].get() : nullptr;
}

void TextChoosePanel::Start() {
    texts.clear();
    // A missing button still gets an empty slot, so texts[i] stays the caption of buttons[i].
    for (auto& b : buttons) texts.emplace_back(b ? b->GetComponent<engine::Text>() : nullptr);
    if (world().prefs().HasKey(prefsKeyName)) SwitchPanel(world().prefs().GetInt(prefsKeyName));
}

// An index outside the row, such as -1, matches no caption and leaves them all in firstColor.
void TextChoosePanel::SwitchPanel(int textIndex) {
    for (size_t i = 0; i < texts.size(); ++i)
        if (engine::Text* t = TextAt(i))
            t->color = static_cast<int>(i) == textIndex ? secondColor : firstColor;
}

void TextChoosePanel::ReloadAnim() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]) buttons[i]->interactable = true;
        if (engine::Text* t = TextAt(i)) {
            t->SetEnabled(true);
            t->color = firstColor;
        }
    }
    if (world().prefs().HasKey(prefsKeyName)) SwitchPanel(world().prefs().GetInt(prefsKeyName));
}

void TextChoosePanel::OnClickButton() {
    int tapped = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] && !buttons[i]->interactable) {
            tapped = static_cast<int>(i);
            break;
        }
    // No button marked as tapped: a stray call, which must not store or lock anything.
    if (tapped < 0) return;
    selectedButtonId = tapped;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (engine::Text* t = TextAt(i)) t->SetEnabled(static_cast<int>(i) == selectedButtonId);
        if (buttons[i]) buttons[i]->interactable = false;
    }
    world().prefs().SetInt(prefsKeyName, selectedButtonId);
    animate = true;
    if (clickSound) clickSound->Play();
}

void TextChoosePanel::FixedUpdate() {
    if (!animate) return;
    float dt = world().time().fixedDeltaTime;
    animTime += dt;
    animSpeedTime += dt;
    // Tested once a step, so the colour changes at most once per fixed step; time beyond animSpeed
    // is dropped, not carried over.
    if (animSpeedTime > animSpeed) {
        Animate();
        animSpeedTime = 0;
    }
    if (animTime > animTimeEnd) {
        OnAnimateEnd();
        animate = false;
        animTime = 0;
    }
}

void TextChoosePanel::Animate() {
    isSecondColor = !isSecondColor;
    if (selectedButtonId < 0) return;
    if (engine::Text* t = TextAt(static_cast<size_t>(selectedButtonId)))
        t->color = isSecondColor ? secondColor : firstColor;
}

void TextChoosePanel::OnAnimateEnd() {
    if (activateObject) activateObject->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace game
