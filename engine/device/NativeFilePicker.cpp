/*
 * Runs zenity, or kdialog when zenity is not on the PATH, as a child process and reads the chosen
 * path from its standard output. Start builds the arguments from the MIME types, spawns the
 * program and keeps its process id and the read end of a pipe. Poll collects output without
 * blocking and gives the result once the child has exited, while Abort ends a dialog that is still
 * showing. A `child` below zero means no process is left to wait for, and an `output` below zero
 * means no pipe is open.
 */
#include "engine/device/NativeFilePicker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

struct MimePatterns {
    const char* mime;
    const char* label;
    std::vector<const char*> extensions;
};

const std::vector<MimePatterns>& KnownTypes() {
    static const std::vector<MimePatterns> table{
        {"image/*", "Pictures", {"png", "jpg", "jpeg", "gif", "bmp", "tga"}},
        {"image/png", "PNG pictures", {"png"}},
        {"image/jpeg", "JPEG pictures", {"jpg", "jpeg"}},
        {"image/gif", "GIF pictures", {"gif"}},
        {"audio/*", "Sounds", {"wav", "ogg", "oga", "mp3", "flac", "opus"}},
        {"audio/wav", "WAV sounds", {"wav"}},
        {"audio/ogg", "Ogg sounds", {"ogg", "oga"}},
        {"audio/mpeg", "MP3 sounds", {"mp3"}},
        {"video/*", "Videos", {"mp4", "m4v", "webm", "mkv", "avi", "mov", "ogv", "3gp", "gif"}},
    };
    return table;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The first type alone names the filter, even when the patterns cover several types.
std::string Label(const std::vector<std::string>& mimeTypes) {
    for (const MimePatterns& t : KnownTypes())
        if (!mimeTypes.empty() && mimeTypes.front() == t.mime) return t.label;
    return "Files";
}

std::string JoinedPatterns(const std::vector<std::string>& mimeTypes) {
    std::string out;
    for (const std::string& mime : mimeTypes)
        for (const std::string& p : FilePatternsForMimeType(mime)) {
            if (!out.empty()) out += ' ';
            out += p;
        }
    // Each type yields at least one pattern, so this falls back to "*" only for an empty list of
    // types.
    return out.empty() ? "*" : out;
}

}  // namespace

// The patterns are listed in lower and upper case so that they also match where the dialog
// compares case: "image/jpeg" gives *.jpg *.jpeg *.JPG *.JPEG. An unknown type matches every file.
std::vector<std::string> FilePatternsForMimeType(const std::string& mimeType) {
    for (const MimePatterns& t : KnownTypes())
        if (mimeType == t.mime) {
            std::vector<std::string> out;
            for (const char* e : t.extensions) out.push_back(std::string("*.") + e);
            for (const char* e : t.extensions) out.push_back("*." + Upper(e));
            return out;
        }
    return {"*"};
}

// Zenity wants the label before the patterns, as in "PNG pictures | *.png *.PNG". The second
// filter lets the player reach files with other extensions.
std::vector<std::string> ZenityArguments(const std::vector<std::string>& mimeTypes) {
    return {"zenity", "--file-selection", "--title=Choose a file",
            "--file-filter=" + Label(mimeTypes) + " | " + JoinedPatterns(mimeTypes),
            "--file-filter=All files | *"};
}

std::vector<std::string> KdialogArguments(const std::vector<std::string>& mimeTypes,
                                          const std::string& startFolder) {
    // Here the patterns come first: "*.png *.PNG|PNG pictures".
    return {"kdialog",           "--title",   "Choose a file",
            "--getopenfilename", startFolder, JoinedPatterns(mimeTypes) + "|" + Label(mimeTypes)};
}

std::string FindProgramOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // Empty entries are skipped, so "/a::/b" looks in /a and /b only.
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            struct stat st {};
            // Directories can pass the X_OK test too, hence the check for a regular file.
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

NativeFilePickerBackend::~NativeFilePickerBackend() {
    Abort();
}

bool NativeFilePickerBackend::Start(const std::vector<std::string>& mimeTypes) {
    Close();
    std::vector<std::string> args;
    std::string program = FindProgramOnPath("zenity");
    if (!program.empty()) {
        args = ZenityArguments(mimeTypes);
    } else if (!(program = FindProgramOnPath("kdialog")).empty()) {
        const char* home = std::getenv("HOME");
        args = KdialogArguments(mimeTypes, home && *home ? home : ".");
    } else {
        log.Error("No file dialog program found (zenity or kdialog); the pick is cancelled");
        return false;
    }

    int pipeFds[2];
    // Both ends close themselves when the dialog program is executed. The copy that dup2 puts on
    // its standard output does not inherit the flag and stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        log.Error(std::string("File dialog not started: ") + std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn
    // has returned. The same holds for `env` and `envp`.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The dialog's accessibility bridge would start helpers that outlive it.
    std::vector<std::string> env;
    // An inherited setting is left out, so the one added below is the only one; 13 is the length
    // of "NO_AT_BRIDGE=".
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "NO_AT_BRIDGE=", 13) != 0) env.emplace_back(*e);
    env.emplace_back("NO_AT_BRIDGE=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // posix_spawn returns its error code, so the message uses `rc` and not errno.
    if (rc != 0) {
        ::close(pipeFds[0]);
        log.Error("File dialog " + program + " not started: " + std::strerror(rc));
        return false;
    }
    ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    child = pid;
    output = pipeFds[0];
    printed.clear();
    return true;
}

bool NativeFilePickerBackend::Poll(std::optional<std::string>& path) {
    // With no running dialog the pick ends at once with no file.
    if (child < 0) {
        path.reset();
        return true;
    }
    char buf[4096];
    // The pipe is non-blocking, so read returns at once when nothing is waiting. Output beyond the
    // limit is still read but thrown away, which keeps a talkative program from stalling on a full
    // pipe.
    for (;;) {
        const ssize_t n = ::read(output, buf, sizeof buf);
        if (n > 0) {
            // A path is short; a program that prints without end is cut off.
            if (printed.size() < 64 * 1024) printed.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        break;
    }
    int status = 0;
    // The program may write and exit between the last read and this call, which is why the pipe is
    // read once more below.
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) return false;
    // Drain what is left now that the program has ended.
    for (ssize_t n; (n = ::read(output, buf, sizeof buf)) > 0;)
        if (printed.size() < 64 * 1024) printed.append(buf, static_cast<std::size_t>(n));
    // The process has been reaped and its id may be reused, so Abort must not signal it any more.
    child = -1;
    Close();
    while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r')) printed.pop_back();
    // A failed wait, a signal, a non-zero exit code, no output or more than one line all count as
    // no file. "/tmp/x.png\n" with exit code 0 gives "/tmp/x.png".
    const bool chosen = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !printed.empty() &&
                        printed.find('\n') == std::string::npos;
    if (chosen)
        path = printed;
    else
        path.reset();
    return true;
}

void NativeFilePickerBackend::Abort() {
    if (child > 0) {
        // Asked to close first; a dialog that has not gone after a moment is killed.
        ::kill(child, SIGTERM);
        bool gone = false;
        // Waits at most about 50 × 4 ms = 200 ms, blocking the caller meanwhile.
        for (int i = 0; i < 50 && !gone; ++i) {
            gone = ::waitpid(child, nullptr, WNOHANG) == child;
            if (!gone) ::usleep(4000);
        }
        if (!gone) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        // Makes a second call harmless, such as the destructor's after an explicit Abort.
        child = -1;
    }
    Close();
}

void NativeFilePickerBackend::Close() {
    if (output >= 0) ::close(output);
    // Reset so that a repeated Close cannot close a descriptor number that has since been given to
    // something else.
    output = -1;
}

}  // namespace engine
