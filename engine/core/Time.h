#pragma once
// Game time of one World. Physics steps have a fixed length; their count per frame follows the
// scaled frame time (a time scale of 0 stops them), capped by maximumDeltaTime.

namespace engine {

struct Time {
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // most scaled time a single frame may catch up

    float time = 0;               // scaled seconds since the World started
    float unscaledTime = 0;
    float fixedTime = 0;          // scaled time of the last physics step
    float frameDeltaTime = 0;     // scaled length of the current frame
    float unscaledDeltaTime = 0;  // real length of the current frame
    int frameCount = 0;
    long long fixedStepCount = 0;
    bool inFixedStep = false;

    // The time step of the current call: the fixed step inside a physics step, the scaled
    // frame time otherwise.
    float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDeltaTime; }
};

}  // namespace engine
