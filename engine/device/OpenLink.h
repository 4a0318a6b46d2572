#pragma once
// Opens a web address in the desktop's browser. Only "https:" addresses are opened; anything
// else (another scheme, spaces, control characters, an address that could pass for an option)
// is refused with a Warning line. On a real desktop the system opener `xdg-open` is started
// directly (no shell), the address as its one argument, and not waited for. A headless World
// only records what it would have opened, which is what tests read.
#include <string>
#include <vector>

namespace engine {

class World;

class OpenLink {
public:
    explicit OpenLink(World& world);
    ~OpenLink();
    OpenLink(const OpenLink&) = delete;
    OpenLink& operator=(const OpenLink&) = delete;
    // True when the address was accepted (and, on the desktop, the opener started).
    bool Open(const std::string& address);
    // Every accepted address, in order.
    const std::vector<std::string>& opened() const { return record; }
    // Whether addresses go to the system opener (true for a World with a display).
    bool launches() const { return launch; }
    void SetLaunches(bool value) { launch = value; }

    static bool IsAllowed(const std::string& address);

private:
    void ReapFinished();

    World& world;
    std::vector<std::string> record;
    std::vector<int> children;  // openers started and not yet collected
    bool launch;
};

}  // namespace engine
