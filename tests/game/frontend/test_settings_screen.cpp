// The settings screen: the arithmetic and text of scrollbars, what is stored under which
// key, what a start puts back, and which entry a name reaches.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/SettingsController.h"
#include "tests/support/TestWorld.h"

namespace {

using game::SettingsController;

// Records every call a receiver gets, as "kind id value".
class Recorder : public engine::Component,
                 public SettingsController::ISettingsScrollbar,
                 public SettingsController::ISettingsButton,
                 public SettingsController::ISettingsCheckBox,
                 public SettingsController::ISettingsChooseOption {
public:
    std::vector<std::string> calls;
    // Kept apart from the text log so that the numbers can be compared with a float tolerance.
    std::vector<float> values;
    void SetVal(int id, float v) override {
        calls.push_back("val " + std::to_string(id));
        values.push_back(v);
    }
    void SetButton(int id) override { calls.push_back("button " + std::to_string(id)); }
    void SetCheckBox(int id, bool on) override {
        calls.push_back("check " + std::to_string(id) + (on ? " on" : " off"));
    }
    void SetOption(int id, int option) override {
        calls.push_back("option " + std::to_string(id) + " " + std::to_string(option));
    }
};

// A screen with one entry of each kind (and a second scrollbar) on one receiver; Start()
// starts it as a scene would, after the test has stored what it wants.
struct Screen : nbtest::QuietWorld {
    engine::GameObject* root = nullptr;
    Recorder* receiver = nullptr;
    SettingsController* controller = nullptr;
    engine::Scrollbar* bar = nullptr;
    engine::Text* barText = nullptr;
    engine::Image* tick = nullptr;
    std::vector<engine::Text*> labels;

    // The defaults map positions 0 to 1 onto 0 to 5, so position 0.7 stands for 3.5. A test may
    // still change entries or preferences before it starts the screen.
    explicit Screen(float from = 0, float to = 5, float multiplier = 1) {
        world.Service<engine::UiSystem>();
        engine::ui::CreateCanvas(world, "Canvas");
        root = world.CreateGameObject("Screen");
        receiver = root->AddComponent<Recorder>();
        controller = root->AddComponent<SettingsController>();
        engine::GameObject& canvas = *world.Find("Canvas");
        bar = engine::ui::CreateScrollbar(canvas, "Bar");
        barText = engine::ui::CreateText(canvas, "BarText", "", 14);
        tick = engine::ui::CreateImage(canvas, "Tick");
        for (int i = 0; i < 3; ++i)
            labels.push_back(engine::ui::CreateText(canvas, "Option" + std::to_string(i), "", 14));
        controller->scrollbar.push_back({"VOLUME", root, bar, barText, from, to, multiplier});
        controller->button.push_back({"RESET", root});
        controller->checkBox.push_back({"SHADOWS", root, false, tick});
        // The empty second slot makes label numbers and slot numbers differ: labels 0, 1 and 2 sit
        // in slots 0, 2 and 3. Slots are what gets stored and sent.
        controller->chooseField.push_back({"QUALITY", root, {labels[0], nullptr, labels[1], labels[2]}});
        // Kept inactive so that the controller does not restore anything before the test has
        // filled the preferences.
        root->SetActive(false);  // starts when the test says
    }
    // Drops the calls made while starting, such as the default option, so that a test sees only
    // its own. Tests about the start itself activate root by hand.
    void Start() {
        root->SetActive(true);
        world.RunFrames(1);
        receiver->calls.clear();
        receiver->values.clear();
    }
    engine::Prefs& prefs() { return world.prefs(); }
    // Takes a label number, not a slot. The label switched off is how the controller finds the
    // choice, so this comes before OnSettings.
    void Choose(int label) {
        labels[static_cast<std::size_t>(label)]->SetEnabled(false);
        controller->OnSettings("QUALITY");
    }
};

TEST(SettingsScreen, AScrollbarShowsItsValueRoundedHalfToEvenAndStoresItsPosition) {
    struct Case {
        float from, to, multiplier, position;
        float received;
        const char* text;
    };
    // The value is from + (to - from) * position; the receiver gets it times the multiplier, the
    // text shows it without. In the last case position 1 gives 20, so "20" is shown and 40 is
    // sent.
    const Case cases[] = {
        {0, 100, 0.01f, 0.25f, 0.25f, "25"}, {0, 5, 1, 0.5f, 2.5f, "2"},     {0, 5, 1, 0.7f, 3.5f, "4"},
        {-5, 0, 1, 0.5f, -2.5f, "-2"},       {10, 20, 2, 1.0f, 40.0f, "20"},
    };
    for (const Case& c : cases) {
        Screen s(c.from, c.to, c.multiplier);
        s.Start();
        // Moves the bar silently, so the call below is the only one and exactly one value arrives.
        s.bar->SetValueWithoutNotify(c.position);
        s.controller->OnSettings("VOLUME");
        ASSERT_EQ(s.receiver->values.size(), 1u) << c.text;
        EXPECT_FLOAT_EQ(s.receiver->values[0], c.received) << c.text;
        EXPECT_EQ(s.barText->text, c.text);
        // What is stored is the bar's position, not the value it stands for.
        EXPECT_FLOAT_EQ(s.prefs().GetFloat("VOLUME_SETTINGS"), c.position) << c.text;
    }
    // 3.5 and -3.5 lie halfway and go to the even neighbour, here away from zero, while 2.5 above
    // went down to 2.
    EXPECT_EQ(SettingsController::ValueText(3.5f), "4");
    EXPECT_EQ(SettingsController::ValueText(-3.5f), "-4");
}

TEST(SettingsScreen, AFirstStartLeavesScrollbarsAndCheckBoxesAndPicksOptionZero) {
    Screen s;
    s.root->SetActive(true);
    s.world.RunFrames(1);
    // Nothing is stored yet, so the bar and the check box send nothing; only the choice falls back
    // to slot 0.
    EXPECT_EQ(s.receiver->calls, std::vector<std::string>{"option 0 0"});
    EXPECT_EQ(s.barText->text, "");
    // The chosen label has alpha 0.7, the others 0.3.
    EXPECT_FLOAT_EQ(s.labels[0]->color.a, 0.7f);
    EXPECT_FLOAT_EQ(s.labels[1]->color.a, 0.3f);
    EXPECT_FLOAT_EQ(s.labels[2]->color.a, 0.3f);
    // The fallback is applied but not stored, so the preferences still show that the player has
    // not chosen.
    EXPECT_FALSE(s.prefs().HasKey("QUALITY_SETTINGS"));
}

TEST(SettingsScreen, AStartPutsTheStoredValuesBack) {
    Screen s;
    s.prefs().SetFloat("VOLUME_SETTINGS", 0.7f);
    s.prefs().SetInt("SHADOWS_SETTINGS", 1);
    s.prefs().SetInt("QUALITY_SETTINGS", 3);  // slot 3: the third label, after the empty slot
    s.root->SetActive(true);
    s.world.RunFrames(1);
    // Scrollbars are restored first, then check boxes, then choices, and each receiver call
    // carries the restored value.
    EXPECT_EQ(s.receiver->calls, (std::vector<std::string>{"val 0", "check 0 on", "option 0 3"}));
    EXPECT_FLOAT_EQ(s.bar->value(), 0.7f);
    // Position 0.7 on the range 0 to 5 is 3.5, shown as "4".
    EXPECT_EQ(s.barText->text, "4");
    EXPECT_TRUE(s.controller->checkBox[0].status);
    EXPECT_TRUE(s.tick->enabled());
    EXPECT_FLOAT_EQ(s.labels[2]->color.a, 0.7f);
    EXPECT_FLOAT_EQ(s.labels[0]->color.a, 0.3f);
}

TEST(SettingsScreen, StoredValuesOutsideTheirRangeRestoreAsOffOrNothing) {
    Screen s;
    // Starts as on, so that the change to off can be seen.
    s.controller->checkBox[0].status = true;
    // Only 1 restores as on; 2 counts as off and is still sent to the receiver.
    s.prefs().SetInt("SHADOWS_SETTINGS", 2);
    // The slots run from 0 to 3, so 7 names none: no option is sent and every label is dimmed.
    s.prefs().SetInt("QUALITY_SETTINGS", 7);
    s.root->SetActive(true);
    s.world.RunFrames(1);
    EXPECT_EQ(s.receiver->calls, std::vector<std::string>{"check 0 off"});
    EXPECT_FALSE(s.tick->enabled());
    for (engine::Text* label : s.labels) EXPECT_FLOAT_EQ(label->color.a, 0.3f);
}

TEST(SettingsScreen, ACheckBoxFlipsAtEachClickAndItsStoredValueFollows) {
    Screen s;
    s.Start();
    s.controller->OnSettings("SHADOWS");
    EXPECT_TRUE(s.tick->enabled());
    EXPECT_EQ(s.prefs().GetInt("SHADOWS_SETTINGS"), 1);
    s.controller->OnSettings("SHADOWS");
    EXPECT_FALSE(s.tick->enabled());
    EXPECT_EQ(s.prefs().GetInt("SHADOWS_SETTINGS"), 0);
    // Off is stored as 0 and the key stays, so the next start can tell it from a box never
    // clicked.
    EXPECT_TRUE(s.prefs().HasKey("SHADOWS_SETTINGS"));
    EXPECT_EQ(s.receiver->calls, (std::vector<std::string>{"check 0 on", "check 0 off"}));
}

TEST(SettingsScreen, TheOptionWhoseLabelIsOffIsChosenAndStored) {
    Screen s;
    s.Start();
    s.Choose(2);  // slot 3
    EXPECT_EQ(s.receiver->calls, std::vector<std::string>{"option 0 3"});
    EXPECT_EQ(s.prefs().GetInt("QUALITY_SETTINGS"), 3);
    EXPECT_FLOAT_EQ(s.labels[2]->color.a, 0.7f);
    EXPECT_FLOAT_EQ(s.labels[0]->color.a, 0.3f);
    // The label switched off to mark the choice is switched on again, ready for the next one.
    for (engine::Text* label : s.labels) EXPECT_TRUE(label->enabled());
    // With no label off, every one dims and nothing is stored.
    s.controller->OnSettings("QUALITY");
    // The earlier choice stays stored although no label shows it any more.
    EXPECT_EQ(s.prefs().GetInt("QUALITY_SETTINGS"), 3);
    for (engine::Text* label : s.labels) EXPECT_FLOAT_EQ(label->color.a, 0.3f);
}

TEST(SettingsScreen, ANameReachesOnlyTheFirstEntryOfThatNameInListOrder) {
    Screen s;
    // Scrollbars are searched before check boxes, so this entry can no longer be reached by its
    // name.
    s.controller->checkBox[0].name = "VOLUME";  // hidden behind the scrollbar of that name
    s.Start();
    s.controller->OnSettings("VOLUME");
    EXPECT_EQ(s.receiver->calls, std::vector<std::string>{"val 0"});
    EXPECT_FALSE(s.controller->checkBox[0].status);
    // A button only calls its receiver and stores nothing; the two names after it match no entry
    // and do nothing.
    s.controller->OnSettings("RESET");
    s.controller->OnSettings("NO SUCH ENTRY");
    s.controller->OnSettings("volume");  // names match exactly
    EXPECT_EQ(s.receiver->calls, (std::vector<std::string>{"val 0", "button 0"}));
    EXPECT_FALSE(s.prefs().HasKey("RESET_SETTINGS"));
}

TEST(SettingsScreen, WithoutAReceiverTheControlsAndStoreStillFollow) {
    Screen s;
    // An object without any settings component, so there is nobody to call for the two entries
    // moved to it.
    engine::GameObject* bare = s.world.CreateGameObject("No receiver");
    s.controller->checkBox[0].settingsObject = bare;
    s.controller->chooseField[0].settingsObject = bare;
    s.Start();
    s.controller->OnSettings("SHADOWS");
    EXPECT_TRUE(s.tick->enabled());
    EXPECT_EQ(s.prefs().GetInt("SHADOWS_SETTINGS"), 1);
    // Label 1 sits in slot 2, which is the number stored below.
    s.Choose(1);
    EXPECT_EQ(s.prefs().GetInt("QUALITY_SETTINGS"), 2);
    EXPECT_FLOAT_EQ(s.labels[1]->color.a, 0.7f);
    // The recorder on root must not be called in place of the receiver the entries name.
    EXPECT_TRUE(s.receiver->calls.empty());
}

}  // namespace
