/*
 * Turns script text into a list of commands, one for each line that is neither blank nor a
 * comment. A file is read whole within a size limit and then takes the same path as text passed in
 * directly. Each line is split into words to pick the command and check its numbers, while paths
 * and free text are cut from the raw line so their inner spacing survives. The first bad line
 * stops the parse and leaves an error with no commands.
 */
#include "engine/app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/FileRead.h"

namespace engine {
namespace {

// The one definition of a blank between words, used by every split below: a word split and
// a "rest of the line" that disagreed on it once read past the end of a line.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// Returns at most line.size() for a start within the line, as does SkipWord, so the result can be
// handed to substr even when nothing is left.
std::size_t SkipBlanks(const std::string& line, std::size_t pos) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    return pos;
}

std::size_t SkipWord(const std::string& line, std::size_t pos) {
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    return pos;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    // The step skips blanks after each word, so trailing blanks end the loop and no empty word is
    // ever stored.
    for (std::size_t pos = SkipBlanks(line, 0); pos < line.size(); pos = SkipBlanks(line, pos)) {
        const std::size_t end = SkipWord(line, pos);
        words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// Trailing blanks cut off.
std::string TrimEnd(std::string s) {
    while (!s.empty() && IsBlank(s.back())) s.pop_back();
    return s;
}

// Words from a script shown in a message: printable ASCII as it is, other bytes as \xNN,
// so a control byte or broken UTF-8 cannot garble the terminal or the log.
std::string Shown(const std::string& s) {
    static constexpr std::size_t kMost = 80;
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < kMost; ++i) {
        // Unsigned, since a byte above 0x7f could be negative as a plain char and would then index
        // outside the hex digits. The backslash is escaped too, so a literal \x41 in a script
        // cannot be mistaken for an escaped byte.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // The limit counts bytes read, not characters written: 80 control bytes come out as 320
    // characters before the dots.
    if (s.size() > kMost) out += "...";
    return out;
}

// Accepts a word only if strtol uses it up entirely, so "12x" and "abc" both fail. The output is
// left alone on failure.
bool ParseInt(const std::string& s, int& out, int minimum) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // The upper limit of 100 million keeps the cast to int from overflowing.
    if (errno != 0 || *end != '\0' || v < minimum || v > 100000000L) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // strtof also reads words such as "nan" and "inf", which would slip through or upset later
    // range checks.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// May already have written to out when it returns false, because the range is checked after the
// number is stored.
bool ParseCoord(const std::string& s, float& out) {
    return ParseFloat(s, out) && out >= 0.0f && out <= 1.0f;
}

// The rest of the line after the first `skip` words, with its inner spacing kept.
std::string RestAfterWords(const std::string& line, int skip) {
    std::size_t pos = SkipBlanks(line, 0);
    // Both skips stop at the end of the line, so asking for more words than there are gives an
    // empty rest.
    for (int i = 0; i < skip; ++i) pos = SkipBlanks(line, SkipWord(line, pos));
    return TrimEnd(line.substr(pos));
}

// A path written in double quotes loses them.
std::string Unquote(const std::string& s) {
    // The length check keeps a lone quote, which is both first and last character, from being
    // stripped as a pair.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

ScriptParseResult LoadScriptFile(const std::string& path) {
    ScriptParseResult result;
    std::string source, error;
    if (!ReadTextFileBounded(path, kMaxScriptBytes, source, error)) {
        result.error = error;
        return result;
    }
    return ParseScript(source);
}

ScriptParseResult ParseScript(const std::string& source) {
    ScriptParseResult result;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    // Commands parsed so far are dropped, so a caller never gets the first half of a malformed
    // script.
    auto fail = [&](const std::string& why) {
        result.commands.clear();
        result.error = "line " + std::to_string(number) + ": " + why;
        return result;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = SplitWords(line);
        // Words are never empty, so reading the first character is fine. Only a leading '#' marks
        // a comment: "frames 5 # wait" has four words and is refused.
        if (w.empty() || w[0][0] == '#') continue;
        ScriptCommand c;
        // Skipped lines are counted as well, so messages match the line numbers of the script
        // file.
        c.line = number;
        const std::string& op = w[0];
        std::size_t n = w.size();
        if (op == "frames" || op == "steps") {
            if (n != 2 || !ParseInt(w[1], c.count, 0)) return fail("'" + op + " N' needs one whole number");
            c.kind = op == "frames" ? ScriptCommand::Kind::Frames : ScriptCommand::Kind::Steps;
        } else if (op == "seconds") {
            if (n != 2 || !ParseFloat(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxScriptSeconds)
                return fail("'seconds S' needs one number of seconds from 0 to " +
                            std::to_string(static_cast<long>(kMaxScriptSeconds)));
            c.kind = ScriptCommand::Kind::Seconds;
        } else if (op == "drag" || op == "press") {
            bool drag = op == "drag";
            // The '&' must stand as its own word; "30&" would be read as FRAMES and fail. Only n
            // shrinks, the word stays in w.
            if (n > 0 && w[n - 1] == "&") {
                c.background = true;
                --n;
            }
            std::size_t coords = drag ? 4 : 2;
            // With the '&' gone, "drag 0.1 0.5 0.9 0.5 30 1 &" has n = 7, which is 4 + 3: w[5]
            // gives 30 frames and w[6] finger 1. One word fewer leaves the finger at 0.
            if (n != coords + 2 && n != coords + 3)
                return fail(drag ? "'drag X0 Y0 X1 Y1 FRAMES [FINGER] [&]' has the wrong number of words"
                                 : "'press X Y FRAMES [FINGER] [&]' has the wrong number of words");
            float* targets[4] = {&c.x0, &c.y0, &c.x1, &c.y1};
            for (std::size_t i = 0; i < coords; ++i)
                if (!ParseCoord(w[1 + i], *targets[i]))
                    return fail("a coordinate must be a number from 0 to 1");
            // Equal end points let the runner interpolate a press like a drag and still get a
            // fixed position.
            if (!drag) {
                c.x1 = c.x0;
                c.y1 = c.y0;
            }
            if (!ParseInt(w[1 + coords], c.count, 1))
                return fail("FRAMES must be a whole number of at least 1");
            if (n == coords + 3 && !ParseInt(w[2 + coords], c.finger, 0))
                return fail("FINGER must be a whole number of at least 0");
            c.kind = drag ? ScriptCommand::Kind::Drag : ScriptCommand::Kind::Press;
        } else if (op == "click" || op == "print") {
            // The path is the rest of the line, so object names may hold spaces.
            c.path = Unquote(RestAfterWords(line, 1));
            // Checked after unquoting, so a path written as "" is refused too.
            if (c.path.empty()) return fail("'" + op + " PATH' needs one object path");
            c.kind = op == "click" ? ScriptCommand::Kind::Click : ScriptCommand::Kind::Print;
        } else if (op == "text") {
            // A path with spaces is written in double quotes: text "Room Menu/Name" My Room
            std::string rest = RestAfterWords(line, 1);
            if (rest.empty()) return fail("'text PATH STRING' needs an object path");
            if (rest[0] == '"') {
                std::size_t close = rest.find('"', 1);
                if (close == std::string::npos) return fail("the quoted path has no closing '\"'");
                c.path = rest.substr(1, close - 1);
                // In the example above the closing quote is at index 15, so the path is the 14
                // characters from 1 and the text starts at 17. With nothing after the quote the
                // text is empty, which is allowed.
                c.text = rest.substr(SkipBlanks(rest, close + 1));
            } else {
                c.path = rest.substr(0, SkipWord(rest, 0));
                c.text = RestAfterWords(rest, 1);
            }
            if (c.path.empty()) return fail("'text PATH STRING' needs an object path");
            c.kind = ScriptCommand::Kind::Text;
        } else if (op == "scene" || op == "screenshot") {
            // The name is a single word here, so one with spaces is refused rather than cut short.
            if (n != 2) return fail("'" + op + "' needs one name");
            c.path = w[1];
            c.kind = op == "scene" ? ScriptCommand::Kind::Scene : ScriptCommand::Kind::Screenshot;
        } else if (op == "expect") {
            c.text = RestAfterWords(line, 1);
            if (c.text.empty()) return fail("'expect TEXT' needs a text");
            c.kind = ScriptCommand::Kind::Expect;
        } else if (op == "tree" || op == "quit") {
            if (n != 1) return fail("'" + op + "' takes no arguments");
            c.kind = op == "tree" ? ScriptCommand::Kind::Tree : ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + Shown(op) + "'");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

}  // namespace engine
