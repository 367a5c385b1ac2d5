/*
 * Wraps a SoundTouch stream that keeps its state from one buffer to the next, so consecutive calls
 * must carry consecutive audio.
 */
#include "backends/sdl/audio/PitchShifter.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>

namespace Platform {

PitchShifter::PitchShifter(int sampleRate, int) : touch_(std::make_unique<soundtouch::SoundTouch>()) {
    touch_->setSampleRate(static_cast<unsigned>(sampleRate));
    touch_->setChannels(2);
    touch_->setPitch(1.0);
    // Quick seek keeps the audio callback cheap; music at small pitch changes does not hear it.
    touch_->setSetting(SETTING_USE_QUICKSEEK, 1);
    touch_->setSetting(SETTING_USE_AA_FILTER, 1);
}

// Defined here because the header only forward-declares SoundTouch, and unique_ptr needs the full
// type to delete it.
PitchShifter::~PitchShifter() = default;

void PitchShifter::SetPitch(float pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    touch_->setPitch(pitch);
}

void PitchShifter::Process(float* stereo, int frames) {
    touch_->putSamples(stereo, static_cast<unsigned>(frames));
    unsigned got = touch_->receiveSamples(stereo, static_cast<unsigned>(frames));
    // If 300 of 480 frames are ready, floats 600 to 959 still hold input and must be silenced.
    if (static_cast<int>(got) < frames) std::fill(stereo + got * 2, stereo + frames * 2, 0.0f);
}

void PitchShifter::Clear() {
    touch_->clear();
}

}  // namespace Platform
