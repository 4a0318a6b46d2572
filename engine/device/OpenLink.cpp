/*
 * Checks a web address, records it and, when launching is on, starts xdg-open on it as a separate
 * process. Open keeps the pid of a started opener in children, and ReapFinished, run after a start
 * and from the destructor, drops those that have exited.
 */
#include "engine/device/OpenLink.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/World.h"

extern char** environ;

namespace engine {

OpenLink::OpenLink(World& w) : world(w), launch(!w.options().headless) {}

bool OpenLink::IsAllowed(const std::string& address) {
    static constexpr const char* scheme = "https://";
    if (address.rfind(scheme, 0) != 0 || address.size() <= std::strlen(scheme)) return false;
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

OpenLink::~OpenLink() {
    ReapFinished();
}

// The opener hands the address to the browser and exits; its exit is collected without
// blocking a frame (only our own openers, never another child of the game).
void OpenLink::ReapFinished() {
    std::vector<int> running;
    for (int pid : children)
        if (waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
    children = std::move(running);
}

bool OpenLink::Open(const std::string& address) {
    if (!IsAllowed(address)) {
        world.log().Warning("Link not opened (only https addresses are): " + address);
        return false;
    }
    // Recorded before the launch, so opened() lists the address even when launching is off or
    // xdg-open fails to start.
    record.push_back(address);
    if (!launch) return true;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        world.log().Warning("Link not opened: xdg-open could not start (" + std::string(std::strerror(rc)) +
                            ")");
        return false;
    }
    children.push_back(pid);
    ReapFinished();
    return true;
}

}  // namespace engine
