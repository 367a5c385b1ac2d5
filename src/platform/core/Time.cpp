/*
 * Advances a World's clocks once per frame and serves them through static getters on the current
 * World. Real time counts in full, the unscaled clock caps each frame at maximumDeltaTime, and the
 * scaled one multiplies that by timeScale. The smoothed delta comes last, from the scaled total.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/World.h"

namespace Platform {

void TimeState::Advance(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++frameCount;
    realtimeSinceStartup += realSeconds;
    unscaledDeltaTime = static_cast<float>(std::min<double>(realSeconds, maximumDeltaTime));
    unscaledTime += unscaledDeltaTime;
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    scaledTotal += deltaTime;

    // Exponential smoothing hides frame-time jitter; the debt term feeds back what the average lags
    // behind, so the board moved by smoothDeltaTime never drifts from the clock over a long song.
    float average = frameCount == 1 ? deltaTime : smoothDeltaTime * 0.8f + deltaTime * 0.2f;
    // With both clocks level and frames of 0.01 s, a 0.02 s frame averages 0.012, owes 0.008 and
    // yields 0.016; the other 0.004 is left for later frames.
    double debt = scaledTotal - smoothTotal - average;
    float smooth = static_cast<float>(average + debt * 0.5);
    // Time must not run backwards; a lead cut off here stays in the totals and shortens later
    // frames.
    if (smooth < 0) smooth = 0;
    smoothDeltaTime = smooth;
    smoothTotal += smooth;
}

namespace {
TimeState& Current() {
    return World::Current().time();
}
}  // namespace

float Time::deltaTime() {
    return Current().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return Current().smoothDeltaTime;
}
double Time::smoothLag() {
    const TimeState& t = Current();
    return t.scaledTotal - t.smoothTotal;
}
float Time::time() {
    // Past 16384 seconds a float moves in steps of about 2 ms; timeAsDouble keeps the precision.
    return static_cast<float>(Current().time);
}
double Time::timeAsDouble() {
    return Current().time;
}
float Time::unscaledTime() {
    return static_cast<float>(Current().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Current().realtimeSinceStartup);
}
double Time::realtimeSinceStartupAsDouble() {
    return Current().realtimeSinceStartup;
}
uint64_t Time::frameCount() {
    return Current().frameCount;
}
float Time::timeScale() {
    return Current().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Takes effect at the next Advance; this frame's deltas stay.
    Current().timeScale = scale < 0 ? 0 : scale;
}

}  // namespace Platform
