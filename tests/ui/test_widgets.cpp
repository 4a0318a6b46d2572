// Controls as the game drives them: by object path (scripts) and by touches (players).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextArea.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiTester.h"

using namespace engine;
using uitest::ExpectRect;

namespace {

// Drives each control both through helpers that take an object path and through pointer events at
// screen points, then checks its value, its notifications and what is drawn. Controls are created
// under a Menu object stretched over the canvas, so the rects given to At are also screen rects
// and Tap can aim at them directly. Callbacks record into local variables, which lets the tests
// check how often an event fired as well as the final value.
class Widgets : public uitest::UiWorld {
protected:
    // Members are initialised in the order of declaration, and menu is built from canvas, so
    // canvas has to stay first.
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    GameObject& menu = ui::CreateRect(canvas->gameObject(), "Menu")->gameObject();
    EventSystem& events = world.Service<EventSystem>();

    // Without the stretch, Menu's lower-left corner need not be the screen's, and the points used
    // in the tests would miss the controls.
    Widgets() { menu.GetComponent<RectTransform>()->Stretch(); }

    template <class T>
    T* At(T* control, UiRect r) {
        // The template keyword is required because the type of control depends on T; without it
        // the < would parse as a comparison.
        ui::Place(*control->template GetComponent<RectTransform>(), {0, 0}, {0, 0}, r.min(), r.size(),
                  {0, 0});
        return control;
    }
    // Press and release at the same point with the same finger, which is what makes a click.
    void Tap(Vector2 p, int finger = 0) {
        events.PointerDown(finger, p);
        events.PointerUp(finger, p);
    }
};

TEST_F(Widgets, ButtonClickByPathFiresOnceOnlyWhenReachableAndInteractable) {
    Button* play = ui::CreateButton(menu, "Play", "Play");
    int clicks = 0;
    auto sub1 = play->onClick.Subscribe([&] { ++clicks; });

    // A click by path returns whether it was delivered. Refusals return false, and the two cases
    // checked below also log a reason with the full path.
    EXPECT_TRUE(ui::Click(world, "Canvas/Menu/Play"));
    EXPECT_EQ(clicks, 1);

    play->interactable = false;
    EXPECT_FALSE(ui::Click(world, "Canvas/Menu/Play"));
    EXPECT_TRUE(world.log().Contains("'Canvas/Menu/Play' is not interactable"));
    play->interactable = true;

    // A CanvasGroup above can take interactivity away from everything under it.
    auto* group = menu.AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(ui::Click(world, "Canvas/Menu/Play"));
    // Each block is lifted before the next is tried, so every refusal has one cause.
    group->interactable = true;

    menu.SetActive(false);
    EXPECT_FALSE(ui::Click(world, "Canvas/Menu/Play"));
    EXPECT_TRUE(world.log().Contains("'Canvas/Menu/Play' is inactive"));
    menu.SetActive(true);

    // No object has this path, which is refused like a path whose object has no button.
    EXPECT_FALSE(ui::Click(world, "Canvas/Menu/Quit"));
    EXPECT_FALSE(ui::Click(world, "Canvas/Menu"));  // no button there
    // Still the one click from the start: none of the refused attempts reached the callback.
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(ui::GetText(world, "Canvas/Menu/Play"), "Play");  // the label below the button
}

TEST_F(Widgets, ButtonTouchClicksOnReleaseOverItAndTintsWhilePressed) {
    // Covers x 100 to 300 and y 100 to 150, so (200, 125) is its centre and (600, 500) is well
    // outside.
    Button* play = At(ui::CreateButton(menu, "Play", "Play"), {100, 100, 200, 50});
    int clicks = 0;
    auto sub2 = play->onClick.Subscribe([&] { ++clicks; });
    Graphic* target = play->targetGraphic.get();

    // The label child takes the touch; the press bubbles up to the button.
    events.PointerDown(0, {200, 125});
    // The pressed object is the one that handles the press, not the label that was hit.
    EXPECT_EQ(events.pressedObject(0), &play->gameObject());
    EXPECT_EQ(target->tint, play->colors.pressedColor);
    events.PointerUp(0, {200, 125});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(target->tint, play->colors.normalColor);

    // Down on it, up elsewhere: no click.
    events.PointerDown(0, {200, 125});
    events.PointerUp(0, {600, 500});
    EXPECT_EQ(clicks, 1);

    play->interactable = false;
    Tap({200, 125});
    EXPECT_EQ(clicks, 1);
    const UiDrawList& list = ui.BuildDrawList();
    // By picks the commands whose source is this object. The label is an object of its own, so one
    // command is expected.
    auto drawn = list.By(&play->gameObject());
    ASSERT_EQ(drawn.size(), 1u);
    // The disabled state multiplies the graphic's own alpha and does not replace it.
    EXPECT_FLOAT_EQ(drawn[0]->color.a, target->color.a * play->colors.disabledColor.a);
}

TEST_F(Widgets, InputFieldKeepsWhatItsContentTypeAllowsThenEndsTheEdit) {
    InputField* field = ui::CreateInputField(menu, "Pin");
    std::vector<std::string> log;
    auto sub3 = field->onValueChanged.Subscribe([&](const std::string& s) { log.push_back("changed " + s); });
    auto sub4 = field->onEndEdit.Subscribe([&](const std::string& s) { log.push_back("end " + s); });

    // A limit of 0 means no limit. Typed text is filtered character by character: a minus is kept
    // only at the front, so "12ab-3" gives "123" but "-42x" gives "-42", and a second decimal
    // point is dropped.
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {InputField::ContentType::IntegerNumber, 0, "12ab-3", "123"},
        {InputField::ContentType::IntegerNumber, 0, "-42x", "-42"},
        {InputField::ContentType::DecimalNumber, 0, "3.1.4", "3.14"},
        {InputField::ContentType::Alphanumeric, 0, "a b_c1", "abc1"},
        {InputField::ContentType::Standard, 3, "Привіт", "При"},  // limit counts characters, not bytes
        {InputField::ContentType::Standard, 0, "게임 시작", "게임 시작"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // Empties the field silently, so that the log holds only what TypeText causes.
        field->SetTextWithoutNotify("");
        log.clear();
        ASSERT_TRUE(ui::TypeText(world, "Canvas/Menu/Pin", c.typed));
        EXPECT_EQ(field->text(), c.kept);
        // The text arrives as one change followed by one end, however many characters were typed.
        EXPECT_EQ(log,
                  (std::vector<std::string>{std::string("changed ") + c.kept, std::string("end ") + c.kept}));
        EXPECT_EQ(ui::GetText(world, "Canvas/Menu/Pin"), c.kept);
        EXPECT_FALSE(field->isFocused());
    }

    // Letters alone change nothing, but the edit still ends.
    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetTextWithoutNotify("7");
    log.clear();
    // TypeText replaces the old text: "7abc" filters down to "7", which equals the stored value,
    // so no change is reported. Appending would have given "77".
    ASSERT_TRUE(ui::TypeText(world, "Canvas/Menu/Pin", "7abc"));
    EXPECT_EQ(log, (std::vector<std::string>{"end 7"}));

    field->interactable = false;
    log.clear();
    // A refused edit must not report an end either, so the log stays empty.
    EXPECT_FALSE(ui::TypeText(world, "Canvas/Menu/Pin", "99"));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ui::TypeText(world, "Canvas/Menu", "99"));  // no field there
}

TEST_F(Widgets, InputFieldTypingByKeysAndLosingFocusToAPressElsewhere) {
    InputField* field = At(ui::CreateInputField(menu, "Name", "Your name"), {100, 100, 200, 40});
    std::vector<std::string> ended;
    auto sub5 = field->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
    Tap({150, 120});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ui.focusedField(), field);
    field->Append("Ab");
    // This letter takes two bytes in UTF-8. Backspace has to remove both, or the text would be
    // left with half a character.
    field->Append("ц");
    field->Backspace();
    EXPECT_EQ(field->text(), "Ab");
    // text() is already right before this; what the player sees is checked after a draw list
    // build.
    ui.BuildDrawList();
    EXPECT_EQ(field->textComponent->text, "Ab");
    EXPECT_EQ(field->placeholder->visibleAlpha, 0.0f);
    // Only a press, with no release: focus is lost, and the edit ends, on the way down.
    events.PointerDown(0, {600, 500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ab"}));
}

TEST_F(Widgets, SliderClampsRoundsAndFollowsThePointer) {
    Slider* slider = At(ui::CreateSlider(menu, "Volume", 0, 10, 5), {100, 100, 400, 20});
    std::vector<float> seen;
    auto sub6 = slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    // Set before the values, so that they are rounded. 7.6 becomes 8 and notifies, 8.2 and 8.4
    // also round to 8 and stay silent, and 99 is clamped to 10. Four calls thus give two events.
    slider->wholeNumbers = true;
    slider->SetValue(7.6f);
    slider->SetValue(8.2f);  // rounds to 8: changed
    slider->SetValue(8.4f);  // still 8: no event
    slider->SetValue(99);
    EXPECT_EQ(seen, (std::vector<float>{8, 10}));
    EXPECT_EQ(slider->fillRect->anchorMax.x, 1.0f);

    // Pressing a quarter of the way along sets a quarter of the range.
    events.PointerDown(0, {200, 110});
    EXPECT_FLOAT_EQ(slider->value(), 3);  // 2.5 rounds up
    events.PointerMove(0, {450, 110});    // dragging past the threshold moves it on
    EXPECT_FLOAT_EQ(slider->value(), 9);
    events.PointerUp(0, {450, 110});
    EXPECT_TRUE(ui::SetValue(world, "Canvas/Menu/Volume", 4));
    EXPECT_FLOAT_EQ(slider->value(), 4);
    // The fill's right anchor is the value's share of the range, here 4 / 10.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.4f);
}

TEST_F(Widgets, ScrollbarStepsAndHandle) {
    Scrollbar* bar = ui::CreateScrollbar(menu, "Sensitivity");
    float last = -1;
    auto sub7 = bar->onValueChanged.Subscribe([&](float v) { last = v; });
    // The handle takes 0.2 of the track and travels over the other 0.8. At value 0.5 it starts at
    // 0.5 * 0.8 = 0.4 and ends at 0.6.
    bar->SetSize(0.2f);
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(last, 0.5f);
    EXPECT_FLOAT_EQ(bar->handleRect->anchorMin.x, 0.4f);
    EXPECT_FLOAT_EQ(bar->handleRect->anchorMax.x, 0.6f);
    // Five steps include both ends: 0, 0.25, 0.5, 0.75 and 1. The nearest to 0.3 is 0.25.
    bar->numberOfSteps = 5;
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    bar->SetValue(-3);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
}

TEST_F(Widgets, ToggleFlipsAndShowsItsCheckMark) {
    Toggle* toggle = ui::CreateToggle(menu, "Sound", "Sound", true);
    std::vector<bool> seen;
    auto sub8 = toggle->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    // The toggle starts on, so the first click turns it off and the second turns it on again.
    EXPECT_TRUE(ui::Click(world, "Canvas/Menu/Sound"));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggle->graphic->visibleAlpha, 0.0f);
    EXPECT_TRUE(ui::Click(world, "Canvas/Menu/Sound"));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(toggle->graphic->visibleAlpha, 1.0f);
}

TEST_F(Widgets, DropdownOpensChoosesByTouchAndClosesOnAPressElsewhere) {
    Dropdown* quality =
        At(ui::CreateDropdown(menu, "Quality", {"Low", "Medium", "High"}), {100, 400, 200, 30});
    std::vector<int> seen;
    auto sub9 = quality->onValueChanged.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(ui::GetText(world, "Canvas/Menu/Quality"), "Low");

    Tap({150, 415});
    ASSERT_TRUE(quality->IsExpanded());
    // The control's bottom edge is at 400 and each row is 30 high, so the third row, index 2,
    // starts at 400 - 3 * 30 = 310.
    UiRect high = quality->ItemRect(2, ui.screenSize());
    ExpectRect(high, 100, 310, 200, 30);  // the list opens below: Low, Medium, High
    const UiDrawList& list = ui.BuildDrawList();
    EXPECT_EQ(list.commands.back().text, "High");  // drawn over everything

    Tap(high.center());
    EXPECT_FALSE(quality->IsExpanded());
    EXPECT_EQ(quality->value(), 2);
    EXPECT_EQ(quality->captionText->text, "High");

    Tap({150, 415});
    // The list is open again with value 2, and closing it this way must leave that value and raise
    // no event.
    Tap({700, 100});  // outside the list: closes it, chooses nothing, reaches nothing else
    EXPECT_FALSE(quality->IsExpanded());
    EXPECT_EQ(seen, (std::vector<int>{2}));

    EXPECT_TRUE(ui::SelectOption(world, "Canvas/Menu/Quality", 1));
    // Three options have indexes 0 to 2, so 3 is refused without changing the value or notifying.
    EXPECT_FALSE(ui::SelectOption(world, "Canvas/Menu/Quality", 3));
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    quality->options = {"A", "B"};
    // The selected index stays 1 when the options are replaced; this call brings the caption in
    // line with the new list.
    quality->RefreshShownValue();
    EXPECT_EQ(quality->captionText->text, "B");
}

TEST_F(Widgets, FilledImageDrawsOnlyItsFilledPart) {
    Image* bar = ui::CreateImage(menu, "Stamina", Color::green());
    ui::Place(*bar->rectTransform(), {0, 0}, {0, 0}, {10, 10}, {200, 20}, {0, 0});
    bar->type = Image::Type::Filled;
    // With the default method and origin the fill grows from the left: 0.25 * 200 = 50 wide,
    // starting at x = 10.
    bar->fillAmount = 0.25f;
    auto drawn = ui.BuildDrawList().By(&bar->gameObject());
    ASSERT_EQ(drawn.size(), 1u);
    ExpectRect(drawn[0]->rect, 10, 10, 50, 20);
    // From the right, the same 50 starts at 10 + 200 - 50 = 160.
    bar->fillOrigin = Image::Right;
    ExpectRect(ui.BuildDrawList().By(&bar->gameObject())[0]->rect, 160, 10, 50, 20);
    bar->fillMethod = Image::FillMethod::Vertical;
    // The origin is set along with the method, since Right names an edge of a horizontal fill. The
    // upper half of a 20-high bar at y = 10 starts at y = 20.
    bar->fillOrigin = Image::Top;
    bar->fillAmount = 0.5f;
    ExpectRect(ui.BuildDrawList().By(&bar->gameObject())[0]->rect, 10, 20, 200, 10);
    bar->fillAmount = 0;
    // An empty fill gives no command at all, not one of zero width.
    EXPECT_TRUE(ui.BuildDrawList().By(&bar->gameObject()).empty());
}

TEST_F(Widgets, ScrollViewScrollsItsContentByDragAndPosition) {
    ScrollRect* view = At(ui::CreateScrollView(menu, "Log"), {100, 100, 300, 200});
    ui.BuildDrawList();
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);  // the content's top in view
    view->SetVerticalNormalizedPosition(0);
    // Position 0 lines up the bottom of the content with the bottom of the view. The content is
    // 400 high in a 200-high view, so 200 is hidden.
    ExpectRect(view->content->ScreenRect(), 100, 100, 300, 400);
    // Dragging down by 50 shows what lies above.
    events.PointerDown(0, {200, 200});
    // The drag is made in two moves, and the distance counts from the press: all 50 pixels show in
    // the result, 50 / 200 = 0.25, including the first 20.
    events.PointerMove(0, {200, 180});
    events.PointerMove(0, {200, 150});
    events.PointerUp(0, {200, 150});
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.25f, 1e-4f);  // moved 50 of the hidden 200
    events.PointerDown(0, {200, 200});
    events.PointerMove(0, {200, -500});
    events.PointerUp(0, {200, -500});
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);  // clamped at the top
}

TEST_F(Widgets, TextAreaIsPlacedFromTheTopLeftAndDrawnLast) {
    // Created without a parent, outside the canvas, so the text area needs no canvas to be drawn.
    GameObject* console = world.CreateGameObject("Console");
    auto* area = console->AddComponent<TextArea>();
    // The rect and text are set from the onGui callback, so the checks below also prove that it
    // runs before the list is finished.
    auto sub10 = ui.onGui.Subscribe([&] {
        area->rect = {10, 10, ui.screenSize().x - 10, ui.screenSize().y / 5};
        area->text = "Error : boom";
    });
    // Gives the list an ordinary image that the text area must follow. It also keeps the list from
    // being empty once the console is off, as back() needs an element.
    ui::CreateImage(menu, "Over", Color::red());
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_FALSE(list.commands.empty());
    const UiDrawCommand& c = list.commands.back();
    EXPECT_EQ(c.kind, UiDrawCommand::Kind::TextArea);
    EXPECT_EQ(c.text, "Error : boom");
    // The area's y counts down from the top and draw rects count up from the bottom: 10 down with
    // a height of 600 / 5 = 120 puts the lower edge at 470.
    ExpectRect(c.rect, 10, 600 - 10 - 120, 790, 120);
    console->SetActive(false);
    EXPECT_NE(ui.BuildDrawList().commands.back().kind, UiDrawCommand::Kind::TextArea);
}

}  // namespace
