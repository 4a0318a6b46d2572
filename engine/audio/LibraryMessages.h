#pragma once
// The sound libraries (OpenAL and the ALSA library under it) write their complaints straight
// to the process's stderr, with no hook to take them. While a StderrCapture lives, whatever
// is written to stderr goes to a temporary file instead; Finish() puts stderr back and
// returns those lines, for the audio service to pass to the game's log. Main thread only.
#include <string>
#include <vector>

namespace engine::audio {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores stderr and returns the non-empty lines written meanwhile (once; later calls
    // return nothing). Nothing is captured when the redirection could not be set up.
    std::vector<std::string> Finish();

private:
    int savedFd = -1;
    int fileFd = -1;
};

}  // namespace engine::audio
