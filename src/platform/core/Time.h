#pragma once

#include <cstdint>

namespace platform {

// The clock of the current engine.
struct TimeState {
    double time = 0.0;            // game seconds since start
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;       // this frame's game time: real time (capped) x time scale
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 0.1f;
    uint64_t frameCount = 0;
    int targetFrameRate = -1;     // -1: as fast as the display allows
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    // 0 stops physics, sequences, delayed calls, animation and navigation; UI and input go on.
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace platform
