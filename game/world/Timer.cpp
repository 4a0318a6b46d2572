#include "game/world/Timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/common/RoomSession.h"

namespace game {

namespace {

constexpr float kHundredthsPerSecond = 100.0f;
// Steps of 0.02 s add 2 hundredths each; summed floats can fall a hair short of a whole
// second, which must still count as one.
constexpr float kRollOverSlack = 1e-3f;

std::string TwoDigits(int value) {
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

Timer::Timer() {
    RegisterRemote("ResetTimerSync", &Timer::ResetTimerSync);
}

void Timer::Start() {
    engine::SceneSingleton<Timer>::RegisterSingleton(world(), this);
    engine::SceneSingleton<IGameClock>::RegisterSingleton(world(), this);
}

void Timer::FixedUpdate() {
    if (!isWork) return;
    Count(world().time().fixedDeltaTime);
}

void Timer::Count(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) timeMilsec += seconds * kHundredthsPerSecond;
    // The excess over a whole second carries into the next one.
    while (timeMilsec >= kHundredthsPerSecond - kRollOverSlack) {
        timeMilsec = std::max(0.0f, timeMilsec - kHundredthsPerSecond);
        ++timeSec;
    }
    timeMin += timeSec / 60;
    timeSec %= 60;
    timeHour += timeMin / 60;
    timeMin %= 60;
    if (engine::Text* label = text.get()) label->text = Format();
}

std::string Timer::Format() const {
    // Nearest hundredth, halves to even; never "100".
    int hundredths = static_cast<int>(std::nearbyint(timeMilsec));
    hundredths = std::clamp(hundredths, 0, 99);
    std::string out;
    if (timeHour > 0) out += TwoDigits(timeHour) + ":";
    if (timeMin > 0 || timeHour > 0) out += TwoDigits(timeMin) + ":";
    out += TwoDigits(timeSec) + "." + TwoDigits(hundredths);
    return out;
}

void Timer::ResetTimer(bool remote) {
    timeMilsec = 0.0f;
    timeSec = 0;
    timeMin = 0;
    timeHour = 0;
    if (!remote) return;
    // Every member resets, the sender included; the copies do not pass it on again.
    if (session::Of(world()).IsMultiplayer()) Broadcast("ResetTimerSync", false);
}

void Timer::ResetTimerSync(bool remote) {
    ResetTimer(remote);
}

}  // namespace game
