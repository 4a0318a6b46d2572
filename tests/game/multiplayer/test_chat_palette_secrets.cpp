// The chat line's trimming, the colour palette's parsing and the passcode's home.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/multiplayer/BrushPalette.h"
#include "game/multiplayer/GameChat.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/multiplayer/RoomText.h"
#include "game/multiplayer/SecretStore.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace game;

// World is declared before scope because scope is built from it; members are also destroyed in
// reverse, so the scope ends while its world still exists. The text is handed to chatText before
// the single frame runs, so the chat already has its text when it starts.
struct ChatFixture {
    engine::World world{nbtest::QuietOptions()};
    engine::WorldScope scope{world};
    GameChat* chat = nullptr;
    engine::Text* text = nullptr;
    ChatFixture() {
        engine::GameObject* go = world.CreateGameObject("Chat");
        chat = go->AddComponent<GameChat>();
        text = engine::ui::CreateText(*go, "Text", "", 14);
        chat->chatText = text;
        world.RunFrames(1);
    }
};

TEST(ChatLine, TrimsTheOldestHalfAtCharacterBoundariesOnly) {
    ChatFixture f;
    // The message goes in through the world, not through f.chat, so this also covers finding the
    // chat component. Each appended line is put after a newline, even the first, which is why the
    // expected text starts with one.
    GameChat::SendMessageChat(f.world, "Bob joined room.");
    EXPECT_EQ(f.text->text, "\nBob joined room.");
    EXPECT_EQ(f.text->color.a, 1.0f);

    struct Case {
        std::string before;
        std::string line;
        std::string after;
    };
    // 289 + 1 + 20 = 310 units: the first 150 go.
    const std::string ascii(289, 'a');
    // A line of emoji (two units each) whose cut would fall inside one: that one goes too.
    std::string emoji;
    for (int i = 0; i < 150; ++i) emoji += "\xF0\x9F\x98\x80";  // 300 units
    // An empty after means that only the length limit below is checked. The second case drops the
    // first emoji (4 bytes, 2 units) to leave 149 of them, and with the newline that makes 299
    // units, just under the limit.
    const std::vector<Case> cases{
        {ascii, std::string(20, 'b'), std::string(139, 'a') + "\n" + std::string(20, 'b')},
        {"", emoji.substr(4), ""},  // 1 + 298 units: no trim
    };
    for (const Case& c : cases) {
        f.text->text = c.before;
        f.chat->Append(c.line);
        if (!c.after.empty()) {
            EXPECT_EQ(f.text->text, c.after);
        }
        // 300 units is the most the text may hold after an append. Length is counted in UTF-16
        // units, so an emoji counts as 2 although it takes 4 bytes in the string.
        EXPECT_LE(roomtext::Utf16Length(f.text->text), 300u);
    }
    // The two newlines and 74 emoji make up the 150 dropped units (2 + 148), so 76 whole emoji
    // remain, which is 152 units.
    f.text->text = "\n";
    f.chat->Append(emoji);  // 2 + 300 units: drops 150 units, cut between two emoji
    EXPECT_EQ(roomtext::Utf16Length(f.text->text), 152u);
    EXPECT_EQ(f.text->text.substr(0, 4), "\xF0\x9F\x98\x80");
    // Three newlines and 73 emoji are 149 units, so the 150th is the first half of the next emoji.
    // The checks below ask that no newline and no half character is left at the front.
    f.text->text = "\n\n";  // 303 units: 150 to drop would split the 74th emoji
    f.chat->Append(emoji);
    EXPECT_EQ(f.text->text.size() % 4, 0u);  // whole emoji only
    EXPECT_EQ(roomtext::Plain(f.text->text, 1000), f.text->text);
}

// The line is fully visible for five seconds and then fades over one: 5.5 seconds gives about half
// alpha, 6.5 seconds gives exactly zero. After ToggleChat the text must stay opaque, so the wait
// of 7 seconds is longer than a whole hold and fade.
TEST(ChatLine, FadesAfterFiveSecondsAndToggles) {
    ChatFixture f;
    GameChat::SendMessageChat(f.world, "x");
    f.world.RunSeconds(5.5f);
    EXPECT_NEAR(f.text->color.a, 0.5f, 0.05f);
    f.world.RunSeconds(1.0f);
    EXPECT_EQ(f.text->color.a, 0.0f);
    f.chat->ToggleChat();
    EXPECT_EQ(f.text->color.a, 1.0f);
    f.world.RunSeconds(7.0f);
    EXPECT_EQ(f.text->color.a, 1.0f);
}

TEST(RoomText, PlainTextDropsControlsAndInvalidBytesAndCaps) {
    EXPECT_EQ(roomtext::Plain("Bob\nleft\x01", 32), "Bobleft");
    // 0xFF never occurs in UTF-8 and C0 AF is an overlong form, so all three bytes go and only the
    // readable letters stay.
    EXPECT_EQ(roomtext::Plain("\xFF\xC0\xAF"
                              "ok",
                              32),
              "ok");
    // The cap counts characters and not bytes: three two-byte letters capped at 2 leave 4 bytes.
    EXPECT_EQ(roomtext::Plain("\xD0\x91\xD0\xBE\xD0\xB1", 2), "\xD0\x91\xD0\xBE");  // Cyrillic, by characters
    EXPECT_EQ(roomtext::SplitCodeName("WrongPin"), "Wrong Pin");
}

TEST(Palette, HexColoursParseWithSixOrEightDigitsOnly) {
    // The last pair is alpha: 0x80 is 128, and 128 / 255 is 0.50196. The result is tested before
    // it is dereferenced, since a failed parse gives an empty one.
    auto c = BrushPalette::ParseHtmlColor("#00FF0080");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->g, 1.0f);
    EXPECT_NEAR(c->a, 0.50196f, 1e-4f);
    EXPECT_TRUE(BrushPalette::ParseHtmlColor("#ff8000"));
    // In order: digits outside the hex range, no leading hash, four digits, and nothing at all.
    for (const char* bad : {"#GGHHII", "FF8000", "#FF80", ""})
        EXPECT_FALSE(BrushPalette::ParseHtmlColor(bad)) << bad;
}

TEST(Palette, SlidersDriveTheColourAndTheHexField) {
    engine::World world(nbtest::QuietOptions());
    engine::WorldScope scope(world);
    auto* menu = world.CreateGameObject("Network")->AddComponent<NextbotsRoomMenu>();
    engine::GameObject* panel = world.CreateGameObject("Palette");
    auto* p = panel->AddComponent<BrushPalette>();
    p->rSlider = engine::ui::CreateSlider(*panel, "R", 0, 255, 0);
    p->gSlider = engine::ui::CreateSlider(*panel, "G", 0, 255, 0);
    p->bSlider = engine::ui::CreateSlider(*panel, "B", 0, 255, 0);
    p->colorHexadecimal = engine::ui::CreateInputField(*panel, "Hex");
    world.RunFrames(1);
    // 255, 128 and 0 become FF, 80 and 00 in the hex field, and the green value reaches the menu's
    // playerColor as 128 / 255.
    p->rSlider->SetValue(255);
    p->gSlider->SetValue(128);
    p->bSlider->SetValue(0);
    p->ToggleInput(true);
    world.RunFrames(1);
    EXPECT_EQ(p->colorHexadecimal->text(), "#FF8000");
    EXPECT_NEAR(menu->playerColor.g, 0.50196f, 1e-4f);
    p->ToggleInput(false);
    // The other direction: the typed text moves the sliders (FF gives 255 on green). Its alpha has
    // no slider here, yet it must still reach the menu's colour.
    p->colorHexadecimal->SetText("#00FF0080");
    p->ToHexadecimal();
    EXPECT_EQ(p->gSlider->value(), 255.0f);
    EXPECT_NEAR(menu->playerColor.a, 0.5f, 0.01f);
    // Text that doesn't parse leaves the last good colour in place, so the alpha is still the one
    // from the step before.
    p->colorHexadecimal->SetText("#zzzzzz");
    p->ToHexadecimal();
    EXPECT_NEAR(menu->playerColor.a, 0.5f, 0.01f);
}

TEST(RoomMenu, APasscodeInThePreferencesMovesToTheSecretStore) {
    engine::World world(nbtest::QuietOptions());
    engine::WorldScope scope(world);
    // The preference is written before the menu's first frame, because the move happens when the
    // menu starts. Afterwards the key must be gone, not just copied, and the input field must show
    // the value.
    world.prefs().SetString("MProomPasscode", "4321");
    engine::GameObject* network = world.CreateGameObject("Network");
    auto* menu = network->AddComponent<NextbotsRoomMenu>();
    menu->roomPasscode = engine::ui::CreateInputField(*network, "Pass");
    world.RunFrames(1);
    EXPECT_FALSE(world.prefs().HasKey("MProomPasscode"));
    EXPECT_EQ(SecretsOf(world).Get(NextbotsRoomMenu::kPasscodeSecret), "4321");
    EXPECT_EQ(menu->roomPasscode->text(), "4321");
    menu->roomPasscode->SetText("77");
    menu->SaveServerData();
    EXPECT_FALSE(world.prefs().HasKey("MProomPasscode"));
    EXPECT_EQ(SecretsOf(world).Get(NextbotsRoomMenu::kPasscodeSecret), "77");
    // Without a room client the menu says so and stays off.
    EXPECT_TRUE(world.log().Contains("Unable to find a active object of type Multiplayer."));
    // 65535 is the largest passcode accepted and one more is refused. A sign, a trailing letter
    // and empty text are refused as a whole, with no digits salvaged from them.
    EXPECT_EQ(NextbotsRoomMenu::ParsePasscode("65535"), 65535);
    for (const char* bad : {"65536", "-1", "12a", ""})
        EXPECT_FALSE(NextbotsRoomMenu::ParsePasscode(bad)) << bad;
}

}  // namespace
