#pragma once
// Changes the key of a stereo stream without changing its tempo (SoundTouch), one buffer at a time,
// output always as long as input; the stretcher's start-up latency comes out as silence.
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace Platform {

class PitchShifter {
public:
    explicit PitchShifter(int sampleRate, int maxFrames);
    ~PitchShifter();
    void SetPitch(float pitch);
    float pitch() const { return pitch_; }
    // In place on `frames` interleaved stereo frames.
    void Process(float* stereo, int frames);
    void Clear();

private:
    std::unique_ptr<soundtouch::SoundTouch> touch_;
    float pitch_ = 1;
};

}  // namespace Platform
