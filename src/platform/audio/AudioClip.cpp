/*
 * Builds clips whose buffer holds whole frames, and synthesises sine tones that go through the
 * same constructor.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace Platform {

// frames_ must be declared ahead of data_: members initialise in declaration order, and its size
// is read before the vector is moved away.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
    : name_(std::move(name)),
      channels_(channels < 1 ? 1 : channels),
      frequency_(frequency),
      frames_(static_cast<int>(interleaved.size() / static_cast<size_t>(channels < 1 ? 1 : channels))),
      data_(std::move(interleaved)) {
    // Cuts a trailing partial frame: 7 samples in 2 channels give 3 frames, so 6 stay.
    data_.resize(static_cast<size_t>(frames_) * channels_);
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hertz, float seconds, int frequency,
                                           int channels, float amplitude) {
    int frames = static_cast<int>(std::lround(seconds * frequency));
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    const double step = 2.0 * M_PI * hertz / frequency;
    for (int i = 0; i < frames; ++i) {
        float v = amplitude * static_cast<float>(std::sin(step * i));
        for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i) * channels + c] = v;
    }
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(data));
}

}  // namespace Platform
