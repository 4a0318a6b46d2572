#pragma once
// The desktop's interface language, as a language number (the numbering below, alphabetical
// by English name). Read once from the locale variables in POSIX order of precedence:
// LC_ALL, then LC_MESSAGES, then LANG; "C", "POSIX" and unknown codes give Unknown.
#include <string>
#include <string_view>

namespace engine {

class World;

namespace SystemLanguages {
enum : int {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};
}  // namespace SystemLanguages

// "uk_UA.UTF-8", "ja", "zh_CN.utf8@x" -> the language number; Unknown when not known.
int LanguageFromLocale(std::string_view locale);
// The locale text the environment gives for messages ("" when none is set).
std::string MessagesLocaleFromEnvironment();

class SystemLanguage {
public:
    explicit SystemLanguage(World&) : language(LanguageFromLocale(MessagesLocaleFromEnvironment())) {}
    int number() const { return language; }
    // Tests stand in for the desktop's setting.
    void Set(int value) { language = value; }

private:
    int language;
};

}  // namespace engine
