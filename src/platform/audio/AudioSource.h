#pragma once
// An audio voice on a scene object: a clip, its volume, looping and playback rate, and the mixer
// group it plays into. Position and state live in the World's audio output; without one the voice
// stays silent and stopped.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"

namespace Platform {

class AudioSource : public Behaviour {
public:
    // Scene settings without effect on our mixer (there are no 3D sound or effect sends).
    int priority = 128;
    float dopplerLevel = 0;
    bool bypassEffects = true;
    bool bypassListenerEffects = true;
    bool bypassReverbZones = true;
    bool playOnAwake = false;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float pitch() const { return pitch_; }
    void SetPitch(float rate);
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // Recreates the voice on a new output, keeping its settings (not its position).
    void Bind(AudioBackend* backend);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PushVolume() const;
    AudioBackend* backend_ = nullptr;
    AudioVoiceId voice_ = -1;
    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    float pitch_ = 1;
    AudioMixerGroup* group_ = nullptr;
};

}  // namespace Platform
