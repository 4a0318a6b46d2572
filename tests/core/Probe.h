#pragma once
// A component that writes each hook it receives into a shared trace, for lifecycle tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

struct Trace {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    // Lines that contain `part`, in order.
    std::vector<std::string> With(const std::string& part) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }
};

class Probe : public Component {
public:
    Probe(Trace& trace, std::string id) : trace(&trace), id(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    NB_TYPENAME(Probe)

    std::function<void(const std::string& hook)> onHook;  // runs after the hook is noted

private:
    void Note(const char* hook) {
        trace->Add(id + "." + hook);
        if (onHook) onHook(hook);
    }
    Trace* trace;
    std::string id;
};

}  // namespace engine::testing
