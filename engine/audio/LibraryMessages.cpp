/*
 * Points the process's stderr at an unlinked temporary file, then restores it and returns what was
 * written as lines. A savedFd of -1 marks that no capture is running, which makes Finish
 * repeatable and lets the destructor call it too.
 */
#include "engine/audio/LibraryMessages.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine::audio {

StderrCapture::StderrCapture() {
    // Text buffered earlier is flushed to the old stderr, so it is not captured.
    std::fflush(stderr);
    char path[] = "/tmp/nextbots-audio-XXXXXX";
    fileFd = mkstemp(path);
    if (fileFd < 0) return;
    unlink(path);  // gone with its last descriptor
    savedFd = dup(STDERR_FILENO);
    if (savedFd < 0 || dup2(fileFd, STDERR_FILENO) < 0) {
        if (savedFd >= 0) close(savedFd);
        close(fileFd);
        savedFd = fileFd = -1;
    }
}

StderrCapture::~StderrCapture() {
    Finish();
}

std::vector<std::string> StderrCapture::Finish() {
    std::vector<std::string> lines;
    if (savedFd < 0) return lines;
    std::fflush(stderr);
    dup2(savedFd, STDERR_FILENO);
    close(savedFd);
    savedFd = -1;
    std::string text;
    // The duplicated descriptor shares its file offset, which stands at the end after writing, so
    // reading needs a rewind. Reading stops at about 64 KiB.
    if (lseek(fileFd, 0, SEEK_SET) == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(fileFd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 16);)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fileFd);
    fileFd = -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace engine::audio
