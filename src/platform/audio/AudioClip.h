#pragma once
// Decoded sound: interleaved float samples, shared by every voice that plays it.
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    int samples() const { return frames_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }

    // A sine tone, for tests and for the fallback beep of a missing clip.
    static std::shared_ptr<AudioClip> Tone(std::string name, float hertz, float seconds,
                                           int frequency = 44100, int channels = 1, float amplitude = 0.5f);

private:
    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Platform
