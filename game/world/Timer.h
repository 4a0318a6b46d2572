#pragma once
// The running clock of a map scene: counts hours, minutes, seconds and hundredths on every
// physics step while `isWork` is set and the component is enabled, and shows them as
// [hh:][mm:]ss.cc. The player controller stops it at death and resets it at respawn; in a
// room a reset reaches every member.
//
// Remote method: "ResetTimerSync" (bool remote), run on every client, the sender included.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "engine/net/SyncComponent.h"
#include "game/common/IGameClock.h"

namespace engine {
class Text;
}

namespace game {

class Timer : public engine::SyncComponent, public engine::SceneSingleton<Timer>, public IGameClock {
public:
    NB_TYPENAME(Timer)

    Timer();

    engine::Ref<engine::Text> text;  // shows the time
    float timeMilsec = 0.0f;         // hundredths of the current second, below 100
    int timeSec = 0;
    int timeMin = 0;
    int timeHour = 0;
    bool isWork = true;  // scene value: every map starts it counting

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the one
    // that registered itself when it started; nullptr before.
    static constexpr const char* kSingletonObject = "";
    using engine::SceneSingleton<Timer>::instance;

    void Start() override;
    void FixedUpdate() override;

    // Zeroes the counters (the text follows at the next counting step). With `remote` set in
    // a room every member resets too.
    void ResetTimer(bool remote) override;
    // Sets `isWork`.
    void SetRunning(bool running) override { isWork = running; }
    void ResetTimerSync(bool remote);  // remote

    // Advances the clock by `seconds` and rebuilds the text.
    void Count(float seconds);
    // The text for the current counters.
    std::string Format() const;
};

}  // namespace game
