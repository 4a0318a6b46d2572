/*
 * Keeps three things in step: the list of chosen nextbots held by NextbotsManager, the cells that
 * show it, and the custom descriptors held by NextbotFileLoader. ChooseNextbotLoader waits for the
 * stored records, then calls ReloadCustomPanels, which drops the old custom cells, sizes the
 * scroll area, builds new cells and empties the choice. From then on, taps add or remove records
 * in the chosen list and repaint the cell. Two numberings are in use: taps pass a grid position,
 * while records, count buttons, edit and delete use a nextbot id, smaller by buttonsCount.
 */
#include "game/custom/NextbotPanel.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/custom/NextbotFileLoader.h"

namespace game {
namespace {

// Returns nullptr for a null parent or an index out of range, so callers can chain lookups through
// cells that lack some children.
engine::GameObject* ChildOf(engine::GameObject* parent, int index) {
    if (!parent || index < 0 || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().GetChild(index)->gameObject();
}

// The count group of a cell, when it has one (a cell with fewer than three children has none).
engine::GameObject* CountGroup(engine::GameObject* cell) {
    if (!cell || cell->transform().childCount() <= 2) return nullptr;
    return ChildOf(cell, 2);
}

engine::Text* CountText(engine::GameObject* group) {
    if (!group || group->transform().childCount() <= 2) return nullptr;
    return ChildOf(group, 2)->GetComponent<engine::Text>();
}

engine::Button* GroupButton(engine::GameObject* group, int index) {
    engine::GameObject* b = ChildOf(group, index);
    return b ? b->GetComponent<engine::Button>() : nullptr;
}

// The pointer leads into the vector itself, so it holds only until the next record is added or
// erased; callers use it at once and don't store it.
NBInGame* FindRecord(std::vector<NBInGame>& list, int id) {
    for (NBInGame& r : list)
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace

// ReloadCustomPanels empties the choice too and sets isInitialized, so a Start that comes after it
// leaves alone whatever has been chosen since.
void NextbotPanel::Start() {
    if (!isInitialized) NextbotsManager::nbsInGame(world()) = {};
}

int NextbotPanel::BuiltInCount() const {
    const NextbotsManager* m = nextbotsManager.get();
    return m ? static_cast<int>(m->nextbotAttributes.size()) : 0;
}

float NextbotPanel::CellAlpha(engine::GameObject* cell) const {
    engine::Image* bg = cell ? cell->GetComponent<engine::Image>() : nullptr;
    return bg ? bg->color.a : 1.0f;
}

// Overwrites the whole colour including alpha, so callers must pass the alpha they want to keep.
void NextbotPanel::SetCellColor(engine::GameObject* cell, float red, float alpha) {
    if (engine::Image* bg = cell ? cell->GetComponent<engine::Image>() : nullptr)
        bg->color = {red, 0.0f, 0.0f, alpha};
}

// Hiding goes with resetCount: the record is erased along with its count, so the text returns to 1
// for the next time the cell is chosen. Showing relies on that earlier reset and leaves the text
// as it is.
void NextbotPanel::ShowCountGroup(engine::GameObject* cell, bool shown, bool resetCount) {
    engine::GameObject* group = CountGroup(cell);
    if (!group) return;
    group->SetActive(shown);
    if (resetCount)
        if (engine::Text* t = CountText(group)) t->text = "1";
}

void NextbotPanel::PlayClick() {
    if (engine::AudioSource* s = clickSound.get()) s->Play();
}

bool NextbotPanel::HasNBInGame(int id) const {
    for (const NBInGame& r : NextbotsManager::nbsInGame(world()))
        if (r.id == id) return true;
    return false;
}

void NextbotPanel::DeleteNBInGame(int id) {
    auto& list = NextbotsManager::nbsInGame(world());
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            // Erasing invalidates the iterator, so the loop must end here; one call removes at
            // most one record.
            list.erase(it);
            return;
        }
}

engine::GameObject* NextbotPanel::FindPanel(int nbIndex) {
    world().log().Info("nbIndex " + std::to_string(nbIndex));
    // panels and customPanels are searched as one continuous row. With one button cell and 10
    // built-in nextbots, panels holds 11 cells: id 0 gives j = 1, the first built-in cell, and id
    // 10 gives j = 11, past the end, so c = 0 picks the first custom cell. The sum is done in long
    // long so that a large id can't overflow int.
    const long long j = static_cast<long long>(buttonsCount) + nbIndex;
    if (j < 0) return nullptr;
    const long long n = static_cast<long long>(panels.size());
    if (j < n) return panels[static_cast<std::size_t>(j)].get();
    const long long c = j - n;
    if (c < static_cast<long long>(customPanels.size()))
        return customPanels[static_cast<std::size_t>(c)].get();
    return nullptr;
}

void NextbotPanel::ChooseNextbot(int panelIndex) {
    // Negative for button cells, which therefore skip the choice below and are painted black.
    const int p = panelIndex - buttonsCount;
    const float a = CellAlpha(nextbotPanel.get());
    const char* mark = "+";
    float red = 0.0f;
    if (p >= 0) {
        const bool chosen = HasNBInGame(p);
        engine::GameObject* cell = FindPanel(p);
        if (chosen) {
            DeleteNBInGame(p);
            ShowCountGroup(cell, false, true);
            mark = "-";
        } else {
            NextbotsManager::nbsInGame(world()).push_back(NBInGame::New(p));
            ShowCountGroup(cell, true, false);
            red = 1.0f;
        }
    }
    if (panelIndex == 0) {
        if (engine::GameObject* builder = addNextbotPanel.get()) builder->SetActive(true);
        gameObject().SetActive(false);
        PlayClick();
        if (NextbotFileLoader* loader = nextbotFileLoader.get()) loader->ReloadFileLoader();
    }
    world().log().Info(std::to_string(p) + mark);
    if (panelIndex >= 0 && panelIndex < static_cast<int>(panels.size()))
        SetCellColor(panels[static_cast<std::size_t>(panelIndex)].get(), red, a);
    // Written on every tap that gets here, including one that takes the nextbot out;
    // ChooseNextbotCustom doesn't write it.
    world().prefs().SetInt("NextbotID", p);
    PlayClick();
}

void NextbotPanel::ChooseNextbotCustom(int panelIndex) {
    const int id = panelIndex - buttonsCount;
    const bool chosen = HasNBInGame(id);
    engine::GameObject* cell = FindPanel(id);
    if (chosen) {
        DeleteNBInGame(id);
        ShowCountGroup(cell, false, true);
    } else {
        NextbotsManager::nbsInGame(world()).push_back(NBInGame::New(id));
        ShowCountGroup(cell, true, false);
    }
    world().log().Info(std::to_string(id) + (chosen ? "-" : "+"));
    // Turns the id into a position in customPanels: with 10 built-in nextbots, id 12 is
    // customPanels[2].
    const int c = id - BuiltInCount();
    if (c >= 0 && c < static_cast<int>(customPanels.size()))
        SetCellColor(customPanels[static_cast<std::size_t>(c)].get(), chosen ? 0.0f : 1.0f,
                     nextbotPanelCustomAlpha);
    PlayClick();
}

void NextbotPanel::AddNBToGame(int id) {
    engine::GameObject* cell = FindPanel(id);
    NBInGame* record = FindRecord(NextbotsManager::nbsInGame(world()), id);
    // Plus works only on a nextbot already chosen; it raises an existing count and never adds a
    // record.
    if (!record) return;
    record->count += 1;
    if (engine::GameObject* group = CountGroup(cell)) {
        if (engine::Text* t = CountText(group)) t->text = std::to_string(record->count);
        // Minus has something to take away only from 2 upwards, so the button is switched on as
        // the count passes from 1 to 2; SubNBToGame switches it off on the way back.
        if (record->count == 2)
            if (engine::Button* minus = GroupButton(group, 1)) minus->interactable = true;
    }
    PlayClick();
}

void NextbotPanel::SubNBToGame(int id) {
    engine::GameObject* cell = FindPanel(id);
    if (!cell) return;
    NBInGame* record = FindRecord(NextbotsManager::nbsInGame(world()), id);
    // The count stops at 1 here. Taking a nextbot out altogether is done by tapping its cell,
    // which erases the record.
    if (!record || record->count <= 1) return;
    record->count -= 1;
    if (engine::GameObject* group = CountGroup(cell)) {
        if (engine::Text* t = CountText(group)) t->text = std::to_string(record->count);
        if (record->count == 1)
            if (engine::Button* minus = GroupButton(group, 1)) minus->interactable = false;
    }
    PlayClick();
}

void NextbotPanel::OpenEditCNBPanel(int nbIndex) {
    auto& list = NextbotFileLoader::customNexbotAttributes(world());
    const int c = nbIndex - BuiltInCount();
    // Ids of built-in nextbots give a negative c and are ignored, so only custom ones can be
    // opened for editing.
    if (c < 0 || c >= static_cast<int>(list.size())) return;
    if (engine::GameObject* builder = addNextbotPanel.get()) builder->SetActive(true);
    gameObject().SetActive(false);
    PlayClick();
    if (NextbotFileLoader* loader = nextbotFileLoader.get())
        loader->LoadNBPanel(list[static_cast<std::size_t>(c)]);
}

// Only remembers the id and shows the dialog; DeleteCNB checks the range when the deletion is
// confirmed.
void NextbotPanel::OpenDeleteCNBPanel(int nbIndex) {
    _deletingCustomNB = nbIndex;
    if (engine::GameObject* dialog = deleteCustomNBPanel.get()) dialog->SetActive(true);
    PlayClick();
}

void NextbotPanel::DeleteCNB() {
    const int pending = _deletingCustomNB;
    // One confirmation deletes one nextbot: a second press finds nothing pending.
    _deletingCustomNB = -1;
    auto& list = NextbotFileLoader::customNexbotAttributes(world());
    const int c = pending - BuiltInCount();
    if (pending < 0 || c < 0 || c >= static_cast<int>(list.size())) return;
    if (NextbotFileLoader* loader = nextbotFileLoader.get()) {
        loader->DeleteCustomNextbot(list[static_cast<std::size_t>(c)]);
        // Custom ids follow list positions, so a removal shifts the later ones down: with 10
        // built-in nextbots, deleting id 11 turns id 12 into 11. The cells have their ids bound in
        // their handlers and must be rebuilt.
        ReloadCustomPanels();
    }
}

void NextbotPanel::ReloadCustomPanels() {
    for (auto& cell : customPanels)
        if (engine::GameObject* g = cell.get()) world().Destroy(g);
    // Built-in cells survive the reload, so their chosen look is undone by hand to match the
    // choice emptied at the end.
    for (auto& cell : panels) {
        engine::GameObject* g = cell.get();
        if (!g) continue;
        SetCellColor(g, 0.0f, CellAlpha(g));
        ShowCountGroup(g, false, true);
    }
    customPanels.clear();
    // Must run before InstantiateCustomNB, which places cells using the _panelPosOffset computed
    // here.
    InitViewport();
    InstantiateCustomNB();
    isInitialized = true;
    NextbotsManager::nbsInGame(world()) = {};
}

void NextbotPanel::InitViewport() {
    engine::RectTransform* templ =
        nextbotPanel ? nextbotPanel->GetComponent<engine::RectTransform>() : nullptr;
    engine::RectTransform* content = charactersContent.get();
    if (!templ || !content) return;
    const engine::Vector2 size = templ->rect().size();
    const float w0 = size.x, h0 = size.y;
    const float sx = panelPosScale.x, sy = panelPosScale.y;
    // The offset is the gap that scaling adds to one cell. A 200 by 100 template with both scales
    // at 1.1 gives (20, -10); y is negative because rows go downwards.
    _panelPosOffset = {w0 * sx - w0, -(h0 * sy - h0)};
    const int cells = BuiltInCount() + buttonsCount +
                      static_cast<int>(NextbotFileLoader::customNexbotAttributes(world()).size());
    // Two cells share a column and an odd last cell still needs its own: 13 cells take 7 columns,
    // so with the sizes above the width is 20 + 7 * 220 = 1560.
    const float columns = std::ceil(static_cast<float>(cells) / 2.0f);
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                       _panelPosOffset.x + columns * w0 * sx);
    content->anchoredPosition = {0.0f, 0.0f};
}

void NextbotPanel::InstantiateCustomNB() {
    engine::RectTransform* content = charactersContent.get();
    if (!content || !nextbotPanelCustom) return;
    auto& list = NextbotFileLoader::customNexbotAttributes(world());
    const int k = buttonsCount, b = BuiltInCount();
    const int c = static_cast<int>(list.size());
    const NextbotsManager* manager = nextbotsManager.get();
    // s is the grid position, continuing after the button and built-in cells. With k = 1 and b =
    // 10 the first custom cell has s = 11, id 10 and list index 0.
    for (int s = k + b; s < k + b + c; ++s) {
        engine::GameObject* cell =
            world().Instantiate(nextbotPanelCustom, &content->gameObject().transform());
        if (!cell) continue;
        cell->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        const std::shared_ptr<NextbotAttribute>& d = list[static_cast<std::size_t>(s - k - b)];
        const bool missing = d && NextbotFileLoader::HasMissingFile(world(), *d);
        if (engine::GameObject* picture = ChildOf(cell, 0))
            if (auto* raw = picture->GetComponent<engine::RawImage>()) {
                // A vanished picture shows the look the nextbot will spawn with.
                raw->texture = d ? d->texture2d : nullptr;
                if (!raw->texture && manager && manager->referenceAttribute)
                    raw->texture = manager->referenceAttribute->Picture();
            }
        const std::string name = d ? d->name : std::string();
        if (engine::GameObject* label = ChildOf(cell, 1))
            if (auto* t = label->GetComponent<engine::Text>()) t->text = name;
        cell->SetName(name);
        if (engine::GameObject* mark = ChildOf(cell, 3)) mark->SetActive(missing);

        if (auto* rt = cell->GetComponent<engine::RectTransform>()) {
            const engine::Vector2 size = rt->rect().size();
            // Integer division picks the column and the remainder the row. For a 200 by 100 cell,
            // scales of 1.1 and offset (20, -10), s = 5 lands in column 2, row 1, at x = 460, y =
            // -120.
            rt->anchoredPosition = {panelPosScale.x * size.x * static_cast<float>(s / 2) + _panelPosOffset.x,
                                    _panelPosOffset.y - static_cast<float>(s % 2) * size.y * panelPosScale.y};
        }

        if (auto* tap = cell->GetComponent<engine::Button>())
            tap->onClick.Subscribe(*this, [this, s] { ChooseNextbotCustom(s); });
        engine::GameObject* group = CountGroup(cell);
        const int id = s - k;
        const auto bind = [&](int index, void (NextbotPanel::*method)(int)) {
            // Handlers outlive this loop, so id and method are captured by value. Index 2 is
            // skipped in the calls below because that child is the count text.
            if (engine::Button* button = GroupButton(group, index))
                button->onClick.Subscribe(*this, [this, id, method] { (this->*method)(id); });
        };
        bind(0, &NextbotPanel::AddNBToGame);
        bind(1, &NextbotPanel::SubNBToGame);
        bind(3, &NextbotPanel::OpenEditCNBPanel);
        bind(4, &NextbotPanel::OpenDeleteCNBPanel);
        customPanels.emplace_back(cell);
    }
}

// ---------------------------------------------------------------- ChooseNextbotLoader

void ChooseNextbotLoader::InitPanel() {
    NextbotPanel* panel = nextbotPanel.get();
    // Once the panel is built, or while a wait is running, further calls do nothing, so the
    // records aren't loaded twice.
    if (!panel || panel->isInitialized || waiting) return;
    if (engine::GameObject* overlay = loadCNBPanel.get()) overlay->SetActive(true);
    if (NextbotFileLoader* loader = nextbotFileLoader.get()) loader->LoadCustomNextbots();
    StartCoroutine(WaitInitPanel());
}

engine::Routine ChooseNextbotLoader::WaitInitPanel() {
    waiting = true;
    while (nextbotFileLoader && nextbotFileLoader->loadNextbots) co_await engine::NextFrame{};
    waiting = false;
    if (NextbotPanel* panel = nextbotPanel.get()) panel->ReloadCustomPanels();
    if (engine::GameObject* overlay = loadCNBPanel.get()) overlay->SetActive(false);
}

}  // namespace game
