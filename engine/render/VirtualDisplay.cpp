/*
 * Runs an Xvfb server as a child process, learns its display number through a pipe and points
 * DISPLAY at it until Stop. Start first stops a server this object already runs, so it holds at
 * most one. A positive `pid` marks a child to end, and a non-empty `name` marks that DISPLAY was
 * changed and must be put back.
 */
#include "engine/render/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {

bool VirtualDisplay::Start(int width, int height, double timeoutSeconds) {
    Stop();
    reason.clear();
    int fds[2];
    if (pipe(fds) != 0) {
        reason = "cannot make a pipe";
        return false;
    }
    // Only the read end closes on exec; Xvfb must inherit the write end, whose number it gets as
    // an argument.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    // Forked by hand so that the server dies with this process even when it is killed
    // before it can stop the server itself (a test's time-out).
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would come; a changed parent id
        // reveals that.
        if (getppid() != parent) _exit(127);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp("Xvfb", const_cast<char* const*>(argv));
        _exit(127);
    }
    // With our copy of the write end closed, read returns 0 as soon as the child exits, instead of
    // the loop waiting out the deadline.
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        reason = "cannot start Xvfb";
        return false;
    }
    pid = child;

    // Xvfb writes its display number once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most 50 ms at a time so that the deadline is checked again.
        if (poll(&p, 1, 50) <= 0) continue;
        char c;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;  // Xvfb went away (or is not installed)
        if (c == '\n')
            done = true;
        else
            number += c;
    }
    close(fds[0]);
    if (!done || number.empty()) {
        reason = "Xvfb did not start (is it installed?)";
        // `name` is still empty here, so this ends the child and leaves DISPLAY alone.
        Stop();
        return false;
    }
    name = ":" + number;
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay = true;
        previousDisplay = old;
    }
    setenv("DISPLAY", name.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return true;
}

void VirtualDisplay::Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Allows about two seconds (100 waits of 20 ms) for a normal exit before SIGKILL; waitpid also
    // reaps the child, so no zombie remains.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    if (!name.empty()) {
        if (hadDisplay)
            setenv("DISPLAY", previousDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    name.clear();
    hadDisplay = false;
}

}  // namespace engine
