#pragma once
// The scripted-input language of the game's --script option: one command a line, played in
// order against the running World. Blank lines and lines starting with '#' are skipped.
//
//   frames N | steps N | seconds S          let the game run
//   drag X0 Y0 X1 Y1 FRAMES [FINGER] [&]    a finger moved over FRAMES frames
//   press X Y FRAMES [FINGER] [&]           a finger held still for FRAMES frames
//   click PATH | text PATH STRING           press a button / type into an input field
//                                           (click and print take the rest of the line as
//                                           the path; text takes a "quoted path" with spaces)
//   scene NAME | screenshot FILE | print PATH | tree | quit
//   expect TEXT                             fail (exit 1) unless a log line so far has TEXT
//
// Touch coordinates run from 0 to 1 across the screen, x to the right and y upwards from the
// bottom-left corner. A gesture ending with '&' runs on while the next commands start, so two
// fingers can move at once.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum class Kind {
        Frames,
        Steps,
        Seconds,
        Drag,
        Press,
        Click,
        Text,
        Scene,
        Screenshot,
        Expect,
        Print,
        Tree,
        Quit
    };
    Kind kind = Kind::Frames;
    int line = 0;
    int count = 0;  // frames, steps, gesture frames
    float seconds = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int finger = 0;
    bool background = false;  // ended with '&'
    std::string path;         // click, text, print; scene name; screenshot file
    std::string text;         // text, expect
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when the script is malformed
    bool ok() const { return error.empty(); }
};

// Words are split at spaces, tabs, vertical tabs, form feeds and carriage returns alike.
ScriptParseResult ParseScript(const std::string& source);

// A script file is read only when it is a regular file of at most kMaxScriptBytes; otherwise
// the result's error names the file and says why (a folder, a device, too large).
inline constexpr std::size_t kMaxScriptBytes = 1u << 20;
// The longest `seconds` wait a script may ask for.
inline constexpr float kMaxScriptSeconds = 100000.0f;
ScriptParseResult LoadScriptFile(const std::string& path);

}  // namespace engine
