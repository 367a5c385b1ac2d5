#pragma once
// Sound through the page's Web Audio context (made by the page, running from the first touch): a
// clip becomes an AudioBuffer once; an effect plays as a buffer source through its own gain; music (a
// clip of LONG_CLIP_SECONDS or more: the songs and the menu's) plays through an audio element with the
// browser's pitch-keeping playback, so its rate changes its tempo and not its key, as "bgPitch" asks.
// (Every group is given a pitch when the mixer binds, so the group cannot tell music from effects.) A voice's
// time is read from the context's clock (or the element's own), so the board keeps to what is heard.
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace Platform {

class WebAudio : public AudioBackend {
public:
    static constexpr double LONG_CLIP_SECONDS = 12;
    // Null when the page has no Web Audio.
    static std::shared_ptr<WebAudio> Open();

    AudioGroupId CreateGroup() override;
    void SetGroupPitch(AudioGroupId group, float pitch) override;
    void SetGroupVolume(AudioGroupId group, float volume) override;
    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetClip(AudioVoiceId voice, AudioClipPtr clip) override;
    void SetVolume(AudioVoiceId voice, float volume) override;
    void SetLoop(AudioVoiceId voice, bool loop) override;
    void SetRate(AudioVoiceId voice, float rate) override;
    void SetGroup(AudioVoiceId voice, AudioGroupId group) override;
    void Play(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void UnPause(AudioVoiceId voice) override;
    void Stop(AudioVoiceId voice) override;
    void SetTime(AudioVoiceId voice, double seconds) override;
    double GetTime(AudioVoiceId voice) override;
    VoiceState GetState(AudioVoiceId voice) override;

    // Voices started so far, for the page's test.
    int started() const { return started_; }

private:
    struct Group {
        float pitch = 1, volume = 1;
    };
    struct Voice {
        AudioClipPtr clip;
        int clipId = 0;
        float volume = 1, rate = 1;
        bool loop = false;
        AudioGroupId group = -1;
        VoiceState state = VoiceState::Stopped;
        double offset = 0;     // seconds into the clip when the clock below was taken
        double startedAt = 0;  // the context's time then
        bool keepsKey = false;
    };
    double Position(Voice& v);
    void Start(AudioVoiceId id, Voice& v);
    void Halt(AudioVoiceId id, Voice& v);
    float Gain(const Voice& v) const;
    int ClipIdOf(const AudioClipPtr& clip);

    std::map<AudioGroupId, Group> groups_;
    std::map<AudioVoiceId, Voice> voices_;
    std::map<const AudioClip*, std::pair<std::weak_ptr<const AudioClip>, int>> clips_;
    int nextGroup_ = 1, nextVoice_ = 1, nextClip_ = 1;
    int started_ = 0;
};

}  // namespace Platform
