#pragma once
// Frame time. The values belong to the World that is ticking; Time:: reads the current World's.
#include <cstdint>

namespace Platform {

struct TimeState {
    float deltaTime = 0;  // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;  // smoothed, and over time exactly as long as deltaTime's sum
    double time = 0;            // scaled seconds since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    uint64_t frameCount = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double smoothTotal = 0;  // sum of smoothDeltaTime; the smoothing pays back what it lags
    double scaledTotal = 0;

    // One frame of `realSeconds`.
    void Advance(double realSeconds);
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    // How far the smoothed clock trails the frame clock (seconds; it pays this back over a few frames).
    static double smoothLag();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace Platform
