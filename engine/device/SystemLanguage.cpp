/*
 * Turns the locale text of the environment into a language number. MessagesLocaleFromEnvironment
 * picks the text, LanguageFromLocale looks up its leading letters in a table, and the
 * SystemLanguage constructor in the header chains the two.
 */
#include "engine/device/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {

// "zh_CN.utf8" is cut to "zh" and gives Chinese. The region is not looked at, so "zh_TW" gives the
// same number. "C" becomes "c", which is not in the table, and empty text leaves an empty code;
// both give Unknown.
int LanguageFromLocale(std::string_view locale) {
    // The language code runs up to the first '_', '.', '@' or '-'.
    size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    std::string code;
    for (size_t i = 0; i < end; ++i)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    // Several codes may share a number: nb, nn and no are all Norwegian, and sh, sr and hr are all
    // SerboCroatian. Codes must be lower case here, because the text was lowered before the
    // comparison.
    static const std::pair<const char*, int> table[] = {
        {"af", SystemLanguages::Afrikaans},     {"ar", SystemLanguages::Arabic},
        {"eu", SystemLanguages::Basque},        {"be", SystemLanguages::Belarusian},
        {"bg", SystemLanguages::Bulgarian},     {"ca", SystemLanguages::Catalan},
        {"zh", SystemLanguages::Chinese},       {"cs", SystemLanguages::Czech},
        {"da", SystemLanguages::Danish},        {"nl", SystemLanguages::Dutch},
        {"en", SystemLanguages::English},       {"et", SystemLanguages::Estonian},
        {"fo", SystemLanguages::Faroese},       {"fi", SystemLanguages::Finnish},
        {"fr", SystemLanguages::French},        {"de", SystemLanguages::German},
        {"el", SystemLanguages::Greek},         {"he", SystemLanguages::Hebrew},
        {"hu", SystemLanguages::Hungarian},     {"is", SystemLanguages::Icelandic},
        {"id", SystemLanguages::Indonesian},    {"it", SystemLanguages::Italian},
        {"ja", SystemLanguages::Japanese},      {"ko", SystemLanguages::Korean},
        {"lv", SystemLanguages::Latvian},       {"lt", SystemLanguages::Lithuanian},
        {"nb", SystemLanguages::Norwegian},     {"nn", SystemLanguages::Norwegian},
        {"no", SystemLanguages::Norwegian},     {"pl", SystemLanguages::Polish},
        {"pt", SystemLanguages::Portuguese},    {"ro", SystemLanguages::Romanian},
        {"ru", SystemLanguages::Russian},       {"sh", SystemLanguages::SerboCroatian},
        {"sr", SystemLanguages::SerboCroatian}, {"hr", SystemLanguages::SerboCroatian},
        {"sk", SystemLanguages::Slovak},        {"sl", SystemLanguages::Slovenian},
        {"es", SystemLanguages::Spanish},       {"sv", SystemLanguages::Swedish},
        {"th", SystemLanguages::Thai},          {"tr", SystemLanguages::Turkish},
        {"uk", SystemLanguages::Ukrainian},     {"vi", SystemLanguages::Vietnamese},
    };
    for (const auto& [c, number] : table)
        if (code == c) return number;
    return SystemLanguages::Unknown;
}

std::string MessagesLocaleFromEnvironment() {
    // An empty variable counts as unset: with LC_ALL empty, LC_MESSAGES missing and LANG
    // "ja_JP.UTF-8", the LANG text is returned.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

}  // namespace engine
