// Languages: the first-run language from the desktop's locale, the player's choice kept across
// menu starts, the shipped texts' glyph coverage, the tutorial pager, the link service.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/device/OpenLink.h"
#include "engine/device/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/Utf8.h"
#include "game/frontend/LocTable.h"
#include "game/frontend/Localization.h"
#include "game/frontend/Menu.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::Languages::English;
using game::Languages::Japanese;
using game::Languages::Ukrainian;

namespace {

// Follows a language from the desktop's locale name to its number, into the stored preference and
// finally into a label's text. The Loc tests imitate scene starts by building a new label and
// component in the same World, so whatever carries over comes from the world and not from the old
// label. The remaining tests stand apart: the tutorial pager, the shipped translations and their
// glyphs, the links, and the time scale at menu start.
TEST(SystemLanguage, LocaleNamesMapToLanguageNumbers) {
    // The encoding and the modifier after the name make no difference, and a bare "ko" is enough.
    // Names that state no language, such as "C", "POSIX" or an empty one, give Unknown.
    const std::pair<const char*, int> cases[] = {
        {"uk_UA.UTF-8", 38},
        {"ja_JP.utf8", 22},
        {"zh_CN.UTF-8@pinyin", 6},
        {"ko", 23},
        {"es_MX", 34},
        {"id_ID.UTF-8", 20},
        {"en_GB.UTF-8", 10},
        {"fr_FR.UTF-8", SystemLanguages::French},
        {"C", SystemLanguages::Unknown},
        {"POSIX", SystemLanguages::Unknown},
        {"", SystemLanguages::Unknown},
    };
    for (const auto& [locale, number] : cases) EXPECT_EQ(LanguageFromLocale(locale), number) << locale;
}

// Preferences and the desktop language belong to the world and so outlast Rebuild, while text and
// loc point to the newest label. Only English, Japanese and Ukrainian are filled in; the tests use
// the gaps.
struct Loc : ::testing::Test {
    nbtest::QuietWorld q;
    World& world = q.world;
    Text* text = nullptr;
    game::Localization* loc = nullptr;

    void SetUp() override { Rebuild(); }
    // A scene start: a fresh text showing its scene wording and a fresh component.
    void Rebuild() {
        GameObject* g = world.CreateGameObject("Label");
        text = g->AddComponent<Text>();
        text->text = "scene";
        loc = g->AddComponent<game::Localization>();
        game::LocText t;
        t.text = text;
        t.translateEN = "Play";
        t.translateJP = "プレイ";
        t.translateUKR = "Грати";
        loc->locTexts.push_back(t);
    }
    void MenuStart() {
        Rebuild();
        // The language has to be settled first, because the next call fills the texts in whatever
        // language is current.
        loc->InitLocalization();
        loc->Setlocalization();
    }
};

TEST_F(Loc, TheFirstRunTakesTheDesktopLanguageAndStoresIt) {
    world.Service<SystemLanguage>().Set(Japanese);
    MenuStart();
    EXPECT_EQ(world.prefs().GetInt("InitLocalization"), Japanese);
    EXPECT_EQ(text->text, "プレイ");
    // Later desktop changes do not matter: the stored language holds.
    world.Service<SystemLanguage>().Set(English);
    // The label is new and reads "scene" again, so the Japanese text must come from the stored
    // language and cannot be left over from the first start.
    MenuStart();
    EXPECT_EQ(text->text, "プレイ");
}

TEST_F(Loc, ALanguageWithoutTranslationsOrAnEmptyOneKeepsTheSceneText) {
    // French is a known language with no translation in the game. It is stored all the same, and
    // the label keeps its scene wording.
    world.Service<SystemLanguage>().Set(SystemLanguages::French);
    MenuStart();
    EXPECT_EQ(world.prefs().GetInt("InitLocalization"), SystemLanguages::French);
    EXPECT_EQ(text->text, "scene");
    // Korean is one of the game's languages, but this label has no text for it. An empty
    // translation must not blank the label.
    game::Localization::SetSystemLanguage(world, game::Languages::Korean);
    loc->Setlocalization();
    EXPECT_EQ(text->text, "scene");
}

TEST_F(Loc, ThePlayersChoiceHoldsForMapsAndForTheNextMenuStart) {
    world.Service<SystemLanguage>().Set(English);
    MenuStart();
    loc->SetLanguageId(Ukrainian);
    // InitLocalization is not called here: a map relies on the language already chosen.
    Rebuild();  // a map scene fills its texts in the current language
    loc->Setlocalization();
    EXPECT_EQ(text->text, "Грати");
    MenuStart();  // back to the menu: the choice is kept, not the first-run language
    EXPECT_EQ(text->text, "Грати");
    EXPECT_EQ(world.prefs().GetInt("InitLocalization"), Ukrainian);
}

TEST_F(Loc, TheTutorialPagesOnAndStopsAtBothEnds) {
    GameObject* root = world.CreateGameObject("Tutorial");
    auto* pager = root->AddComponent<game::Vestamor::Tutorial>();
    for (int i = 0; i < 3; ++i) {
        pager->tutorialPanels.emplace_back(world.CreateGameObject("Page" + std::to_string(i)));
        // The pager is handed its starting state, with page 0 shown and the back button hidden
        // below, so that index 0 matches what is visible.
        pager->tutorialPanels.back()->SetActive(i == 0);
    }
    pager->nextButton = world.CreateGameObject("Next");
    pager->prewButton = world.CreateGameObject("Prew");
    pager->prewButton->SetActive(false);
    // Writes the state as one string: a digit per page, then p and n for the visible buttons.
    // "010pn" means the second of three pages with both buttons showing.
    auto shown = [&] {
        std::string s;
        for (auto& p : pager->tutorialPanels) s += p->activeSelf() ? '1' : '0';
        return s + (pager->prewButton->activeSelf() ? 'p' : '-') +
               (pager->nextButton->activeSelf() ? 'n' : '-');
    };
    pager->Next();
    EXPECT_EQ(shown(), "010pn");
    pager->Next();
    EXPECT_EQ(shown(), "001p-");
    // Already on the last page, so neither the page nor the index may move past 2.
    pager->Next();
    EXPECT_EQ(shown(), "001p-");
    EXPECT_EQ(pager->index, 2);
    pager->Prew();
    EXPECT_EQ(shown(), "010pn");
    pager->Prew();
    EXPECT_EQ(shown(), "100-n");
}

TEST(ShippedTexts, EveryLabelHasAllSevenLanguagesWithGlyphsInTheShippedFonts) {
    nbtest::QuietWorld q;
    game::LocTable table;
    ASSERT_TRUE(table.Load(std::string(NB_CONTENT_DIR) + "/texts/menu.json", q.world.log()));
    ASSERT_FALSE(table.all().empty());
    // Without both font files on the machine the glyph check is skipped, and only the presence of
    // each translation is tested.
    const bool fonts =
        std::filesystem::exists(UiFonts::LatinFontPath) && std::filesystem::exists(UiFonts::CjkFontPath);
    UiFonts set;
    for (const auto& [key, t] : table.all())
        for (int language : game::Languages::Translated) {
            const std::string* s = t.For(language);
            // Stops the test at the first missing text, before the pointer is dereferenced below.
            ASSERT_TRUE(s && !s->empty()) << key << " in " << language;
            if (!fonts) continue;
            // Goes by code points and not bytes, since a Japanese or Cyrillic letter takes several
            // bytes in UTF-8 but needs one glyph.
            for (char32_t c : utf8::Decode(*s))
                EXPECT_TRUE(set.HasGlyph(c)) << key << " U+" << std::hex << static_cast<unsigned>(c);
        }
}

TEST(Links, OnlyHttpsAddressesAreOpenedAndTheMenuOpensItsSettings) {
    nbtest::QuietWorld q;
    auto* menu = q.world.CreateGameObject("Menu")->AddComponent<game::Menu>();
    menu->links["DonateIdea"] = "https://example.org/donate";
    menu->links["Drennick"] = "javascript:alert(1)";
    // The scheme is right, but the space makes the address unacceptable, so one of the three set
    // links is opened.
    menu->links["Skarrow2"] = "https://example.org/a b";
    menu->DonateIdea();
    menu->Drennick();
    menu->Skarrow2();
    menu->QuellarSimulator();  // no address set: a warning, nothing opened
    const auto& opened = q.world.Service<OpenLink>().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/donate");
    EXPECT_FALSE(q.world.Service<OpenLink>().launches());  // a headless World only records
    // Each entry fails differently: another scheme, nothing after the scheme, a local file, a
    // character before the scheme, and a line break inside the address.
    for (const char* bad :
         {"http://example.org", "https://", "file:///etc/passwd", "-https://x", "https://x\ny"})
        EXPECT_FALSE(OpenLink::IsAllowed(bad)) << bad;
}

TEST(MenuStart, ResetsTheTimeScale) {
    // Zero is the harder case: the reset must work even while game time stands still.
    for (float scale : {0.0f, 0.5f}) {
        nbtest::QuietWorld q;
        q.world.time().timeScale = scale;
        q.world.CreateGameObject("Menu")->AddComponent<game::Menu>();
        q.world.RunFrames(1);
        EXPECT_FLOAT_EQ(q.world.time().timeScale, 1.0f);
    }
}

}  // namespace

namespace {

// On the desktop the system opener gets the address as its one argument, with no shell between.
TEST(Links, TheDesktopOpenerGetsTheAddressAsOneArgument) {
    const std::string dir = ::testing::TempDir() + "/fake-opener";
    std::filesystem::create_directories(dir);
    const std::string out = dir + "/args";
    // The wait below ends as soon as this file exists, so one left by an earlier run would end it
    // too early.
    std::filesystem::remove(out);
    {
        std::ofstream script(dir + "/xdg-open");
        // The script writes the number of its arguments and then each argument, with a bar after
        // every item, so an address split in two would start with "2|".
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << out << "\n";
    }
    std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    // Put in front of the old path, so this xdg-open is found before an installed one. The
    // variable belongs to the whole process and is put back below.
    setenv("PATH", (dir + ":" + saved).c_str(), 1);
    nbtest::QuietWorld q;
    OpenLink& link = q.world.Service<OpenLink>();
    // A headless World only records links, so launching has to be switched on for this test.
    link.SetLaunches(true);
    // A shell would act on the $(...) and the semicolon; arriving unchanged proves that none came
    // between.
    EXPECT_TRUE(link.Open("https://example.org/?q=$(touch%20x);echo"));
    // The opener runs as a separate process, so this waits up to 2 s, in 200 steps of 10 ms.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file before printf fills it, so its existence alone does not mean that
    // the text is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    setenv("PATH", saved.c_str(), 1);
    std::ifstream in(out);
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "1|https://example.org/?q=$(touch%20x);echo|");
}

}  // namespace
