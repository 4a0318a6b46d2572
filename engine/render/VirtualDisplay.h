#pragma once
// An X virtual frame buffer (Xvfb) started for this process: tests, benches and screenshot
// tools render into a real window without a screen. Xvfb picks a free display number
// itself; the server is stopped by its process id when this object goes, and dies with
// the thread that started it.
#include <string>

namespace engine {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts `Xvfb -screen 0 WxHx24` and waits (up to `timeoutSeconds`) until it serves.
    // On success DISPLAY is set in this process's environment (and the session bus is
    // disabled, so SDL starts no dbus daemon); false with a reason in error() otherwise.
    bool Start(int width = 1280, int height = 720, double timeoutSeconds = 5.0);
    void Stop();
    bool running() const { return pid > 0; }
    const std::string& displayName() const { return name; }
    const std::string& error() const { return reason; }

private:
    int pid = -1;
    std::string name;
    std::string reason;
    std::string previousDisplay;
    bool hadDisplay = false;
};

}  // namespace engine
