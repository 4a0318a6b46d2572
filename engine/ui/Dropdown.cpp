/*
 * Keeps a chosen index within a list of options and lays out, hit-tests and paints the open list.
 * Show and Hide keep the expanded flag in step with the UiSystem's open dropdown. ItemAt and
 * PaintList both take their rows from ItemRect, so what is drawn and what is pressed agree.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Dropdown::SetValue(int index) {
    int old = current;
    SetValueWithoutNotify(index);
    // Compared after clamping: with three options and the last one chosen, SetValue(9) raises
    // nothing.
    if (current != old) onValueChanged.Invoke(current);
}

void Dropdown::SetValueWithoutNotify(int index) {
    int n = static_cast<int>(options.size());
    current = n == 0 ? 0 : Mathf::Clamp(index, 0, n - 1);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    current = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get())
        caption->text =
            current >= 0 && current < static_cast<int>(options.size()) ? options[current] : std::string();
}

void Dropdown::Show() {
    if (!IsInteractable() || options.empty()) return;
    expanded = true;
    world().Service<UiSystem>().SetOpenDropdown(this);
}

void Dropdown::Hide() {
    if (!expanded) return;
    expanded = false;
    // Another dropdown may have become the open one since, and its entry must stay.
    if (auto* ui = world().TryService<UiSystem>(); ui && ui->openDropdown() == this)
        ui->SetOpenDropdown(nullptr);
}

UiRect Dropdown::ItemRect(int index, Vector2 screenSize) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    UiRect r = rt->ScreenRect();
    float h = r.height;
    float n = static_cast<float>(options.size());
    // The list also goes below when neither side has room. With a 40 high control at y = 100 and
    // three options on a 720 high screen, 100 - 120 is negative and 140 + 120 fits, so the list
    // opens above with its top at 260 and row 0 at y = 220.
    bool below = r.y - n * h >= 0 || r.yMax() + n * h > screenSize.y;
    float top = below ? r.y : r.yMax() + n * h;
    return {r.x, top - static_cast<float>(index + 1) * h, r.width, h};
}

int Dropdown::ItemAt(Vector2 p, Vector2 screenSize) const {
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (ItemRect(i, screenSize).Contains(p)) return i;
    return -1;
}

void Dropdown::PaintList(UiDrawList& list, Vector2 screenSize) const {
    int n = static_cast<int>(options.size());
    if (n == 0) return;
    list.clip.reset();
    // Rows run downwards, so the last row holds the list's lower left corner and the first its
    // upper right.
    UiRect first = ItemRect(0, screenSize), last = ItemRect(n - 1, screenSize);
    list.FillRect(UiRect::MinMax(last.min(), first.max()), listColor, &gameObject());
    for (int i = 0; i < n; ++i) {
        UiRect r = ItemRect(i, screenSize);
        if (i == current) list.FillRect(r, selectedItemColor, &gameObject());
        UiDrawCommand c;
        c.kind = UiDrawCommand::Kind::Text;
        c.rect = {r.x + r.height * 0.3f, r.y, r.width - r.height * 0.6f, r.height};
        c.text = options[i];
        c.color = itemTextColor;
        c.fontSize = r.height * 0.55f;
        c.alignment = TextAnchor::MiddleLeft;
        c.wrap = false;
        c.source = &gameObject();
        list.Add(std::move(c));
    }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (expanded)
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine
