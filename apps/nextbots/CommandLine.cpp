/*
 * Reads the game's arguments in one pass, from left to right, into a CommandLine and stops at the
 * first problem with an error text. Plain flags set a field; the other options pull the next
 * argument through a small local function, and numbers and sizes go through strict helpers that
 * refuse trailing text and values out of range. Nothing is opened or applied here: the caller
 * checks the error first, then acts on the options. The help text is built separately and has to
 * be kept in step with the parser by hand.
 */
#include "apps/nextbots/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace game {
namespace {

// Accepts decimal text that strtoll consumes to the end and that lies within lo and hi, both
// included. The output is written only on success.
bool ToLong(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number look bad.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a number. Each side must be from 64 to 16384. Both are parsed before either output is
// written, so a bad height can't leave a new width behind.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ToLong(s.substr(0, x), 64, 16384, a) || !ToLong(s.substr(x + 1), 64, 16384, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// On an error the result still holds the options read up to that point, so they mean nothing until
// ok() has been checked.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--scene --headless" asks for a scene
        // named "--headless". It moves the loop's index on, so the value isn't read again as an
        // option, while the option's name stays available for error texts.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the list still yields an error.
            o.help = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            // The upper limit of 1000000000 fits an int, which makes the cast below lossless.
            // Negative input is refused, so -1 can only mean that no limit was given.
            if (!ToLong(v, 0, 1000000000LL, n)) {
                r.error = "--frames needs a whole number of at least 0, not '" + v + "'";
                return r;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ToLong(v, 0, 4294967295LL, n)) {
                r.error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return r;
            }
            o.seed = static_cast<unsigned>(n);
            // The seed's default is 1, so the value alone can't show whether "--seed 1" was typed.
            // RunGame takes a seed from the clock when this is false.
            o.seedGiven = true;
        } else if (a == "--prefs") {
            if (!value(o.prefsPath)) return r;
            // An empty name would quietly mean the player's own file.
            if (o.prefsPath.empty()) {
                r.error = "--prefs needs a file name";
                return r;
            }
        } else if (a == "--server") {
            if (!value(o.server)) return r;
            // An empty server stands for "not given" and would silently fall back to the stored
            // setting.
            if (o.server.empty()) {
                r.error = "--server needs HOST or HOST:PORT";
                return r;
            }
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return r;
        } else if (a == "--nextbots") {
            if (!value(o.nextbots)) return r;
            // Only emptiness is checked here, because an empty list means "not given" later on.
            // The pairs are checked in ApplyStartOptions, once the existing ids are known.
            if (o.nextbots.empty()) {
                r.error = "--nextbots needs ID:COUNT pairs separated by commas, as 0:1,2:3";
                return r;
            }
        } else if (a == "--mode" || a == "--difficulty") {
            if (!value(v)) return r;
            // The two options share this branch and differ in their highest value: "--difficulty
            // 3" passes, "--mode 3" is refused.
            const long long top = a == "--mode" ? 2 : 3;
            if (!ToLong(v, 0, top, n)) {
                r.error = a + " needs a whole number from 0 to " + std::to_string(top) + ", not '" + v + "'";
                return r;
            }
            (a == "--mode" ? o.gameMode : o.difficulty) = static_cast<int>(n);
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height)) {
                r.error = "--size needs WIDTHxHEIGHT, as 1280x720, not '" + v + "'";
                return r;
            }
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
            return r;
        }
    }
    return r;
}

// The defaults and ranges in this text are plain words, not taken from the code above, so a
// changed limit or option has to be changed here too.
std::string CommandLineHelp(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless          no window and no sound device\n"
           "  --scene NAME        start in that scene instead of the first\n"
           "  --frames N          quit after N frames\n"
           "  --seed N            the game's random seed\n"
           "  --prefs FILE        use this preferences file instead of the user's\n"
           "  --script FILE       play a script of commands (frames, steps, seconds, drag, press,\n"
           "                      click, text, scene, screenshot, expect, print, tree, quit)\n"
           "  --screenshot FILE   write the last frame as PNG before quitting\n"
           "  --nextbots LIST     the nextbots of the next game, as ID:COUNT,ID:COUNT\n"
           "  --mode N            game mode: 0 collect coins, 1 survive, 2 escape with keys\n"
           "  --difficulty N      0 (easiest) to 3 (hardest)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --fullscreen        full-screen window\n"
           "  --server HOST:PORT  the room server (default: the \"MPserver\" setting, else\n"
           "                      127.0.0.1 and the server's default port)\n"
           "  --help              this text\n"
           "Script commands, one a line (# starts a comment):\n"
           "  frames N | steps N | seconds S     let the game run\n"
           "  drag X0 Y0 X1 Y1 FRAMES [FINGER] [&]\n"
           "  press X Y FRAMES [FINGER] [&]      a finger on the screen; X and Y from 0 to 1,\n"
           "                                     y from the bottom; FINGER 0 and up; a trailing &\n"
           "                                     runs it alongside the next commands\n"
           "  click PATH | print PATH            tap or show an object (PATH: Canvas/JumpButton);\n"
           "                                     print gives active, pos=X,Y,Z, heading (degrees), text\n"
           "  text PATH STRING                   type into a field (\"quote\" a PATH with spaces)\n"
           "  scene NAME | screenshot FILE | expect LOG TEXT | tree | quit\n"
           "Environment: NB_LOG_CONSOLE=1 shows the game's log across the top of the screen;\n"
           "NB_GIZMOS=1 draws the markers of the pick-ups; NB_JOBS sets scripts/run's build jobs.\n"
           "Exit codes: 0 done, 1 a script expectation failed, 2 bad options or script.\n";
}

}  // namespace game
