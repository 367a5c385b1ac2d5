/*
 * Plays clips through browser audio objects while C++ keeps each voice's settings, state and
 * clock. The JavaScript functions hold buffers and nodes in tables on Module, keyed by the clip
 * and voice numbers handed out here. Setting a clip uploads its samples if needed; Play, UnPause
 * and a seek of a running voice then go through Start, which builds fresh nodes. Halt takes them
 * down but leaves the state alone, so its callers call it while the state still says Playing and
 * change the state afterwards. The end of a clip is noticed when a position or state is asked for,
 * not by a callback into C++.
 */
#include "backends/web/WebAudio.h"

#include <emscripten.h>

#include <cmath>

namespace Platform {
namespace {

// clang-format off
EM_JS(int, AudioAvailable, (), { return Module.muvraAudio ? 1 : 0; });
// clang-format on
// clang-format off
EM_JS(double, AudioNow, (), { return Module.muvraAudio.currentTime; });
// clang-format on

// The clip's samples, interleaved floats, into an AudioBuffer kept by its id.
// clang-format off
EM_JS(void, AudioUpload, (int id, int channels, int rate, int frames, const float* data), {
    var ctx = Module.muvraAudio;
    var buffer = ctx.createBuffer(channels, Math.max(1, frames), rate);
    var all = HEAPF32.subarray(data >> 2, (data >> 2) + frames * channels);
    for (var c = 0; c < channels; c++) {
        // Web Audio wants one plane per channel, so the interleaved input is split: in stereo,
        // frame 3 of channel 1 is all[3 * 2 + 1] = all[7].
        var out = buffer.getChannelData(c);
        for (var i = 0; i < frames; i++) out[i] = all[i * channels + c];
    }
    Module.muvraClips = Module.muvraClips || {};
    Module.muvraClips[id] = { buffer: buffer, url: null };
});
// clang-format on

// clang-format off
EM_JS(void, AudioForget, (int id), {
    var clip = Module.muvraClips && Module.muvraClips[id];
    if (clip && clip.url) URL.revokeObjectURL(clip.url);
    if (Module.muvraClips) delete Module.muvraClips[id];
});
// clang-format on

// Starts a voice at `offset` seconds. keepsKey: through an audio element whose pitch stays as its
// rate changes (its source a WAV of the buffer, made once per clip).
// clang-format off
EM_JS(void, AudioStart, (int voice, int clip, double offset, double rate, double gain, int loop, int keepsKey), {
    var ctx = Module.muvraAudio;
    var entry = Module.muvraClips[clip];
    Module.muvraVoices = Module.muvraVoices || {};
    var old = Module.muvraVoices[voice];
    if (old) { try { old.node.stop && old.node.stop(); } catch (e) {} old.node.disconnect(); old.gain.disconnect(); }
    var v = { gain: ctx.createGain() };
    v.gain.gain.value = gain;
    v.gain.connect(ctx.destination);
    if (keepsKey) {
        // An audio element plays from a URL, not from an AudioBuffer, so the samples are written
        // out as a 16-bit WAV blob. The URL stays with the clip for later starts and is revoked by
        // AudioForget.
        if (!entry.url) {
            var b = entry.buffer, n = b.length, ch = b.numberOfChannels;
            var bytes = new DataView(new ArrayBuffer(44 + n * ch * 2));
            var text = function (at, s) { for (var i = 0; i < s.length; i++) bytes.setUint8(at + i, s.charCodeAt(i)); };
            // The RIFF size leaves out its own 8-byte prefix: 48000 stereo frames give 192000
            // bytes of samples, 192036 here, and a file of 192044 bytes.
            text(0, "RIFF"); bytes.setUint32(4, 36 + n * ch * 2, true); text(8, "WAVEfmt ");
            bytes.setUint32(16, 16, true); bytes.setUint16(20, 1, true); bytes.setUint16(22, ch, true);
            bytes.setUint32(24, b.sampleRate, true); bytes.setUint32(28, b.sampleRate * ch * 2, true);
            bytes.setUint16(32, ch * 2, true); bytes.setUint16(34, 16, true); text(36, "data");
            bytes.setUint32(40, n * ch * 2, true);
            var data = []; for (var c = 0; c < ch; c++) data.push(b.getChannelData(c));
            var at = 44;
            for (var i = 0; i < n; i++)
                for (var c = 0; c < ch; c++, at += 2)
                    bytes.setInt16(at, Math.max(-1, Math.min(1, data[c][i])) * 32767, true);
            entry.url = URL.createObjectURL(new Blob([bytes.buffer], { type: "audio/wav" }));
        }
        var el = new Audio(entry.url);
        Module.muvraAudioStats = Module.muvraAudioStats || { elements: 0, buffers: 0, pitchKept: true };
        // The standard property and its prefixed forms are all set, so that a browser knowing just
        // one of them still keeps the pitch when the rate changes.
        el.preservesPitch = true;
        el.mozPreservesPitch = true;
        el.webkitPreservesPitch = true;
        el.loop = !!loop;
        el.playbackRate = rate;
        el.currentTime = offset;
        Module.muvraAudioStats.elements++;
        Module.muvraAudioStats.pitchKept = Module.muvraAudioStats.pitchKept && el.preservesPitch === true;
        v.element = el;
        // Routing the element into the context lets the voice's gain node control it, just as it
        // does a buffer source.
        v.node = ctx.createMediaElementSource(el);
        v.node.connect(v.gain);
        var playing = el.play();
        // play() may return a promise that rejects, for instance when the browser blocks playback
        // or the voice is halted before it gets going. The empty handler keeps that from surfacing
        // as an unhandled rejection.
        if (playing && playing.catch) playing.catch(function () {});
    } else {
        Module.muvraAudioStats = Module.muvraAudioStats || { elements: 0, buffers: 0, pitchKept: true };
        Module.muvraAudioStats.buffers++;
        var src = ctx.createBufferSource();
        src.buffer = entry.buffer;
        src.loop = !!loop;
        src.playbackRate.value = rate;
        src.connect(v.gain);
        // The offset is held between 0 and the buffer's duration: asking for 5 in a 3-second clip
        // starts at 3, its end.
        src.start(0, Math.max(0, Math.min(offset, entry.buffer.duration)));
        // An effect that has played out lets go of its nodes.
        src.onended = function () {
            // This event arrives later, also after a stop(). By then the number may belong to a
            // newer voice object, whose nodes must not be torn down.
            if (Module.muvraVoices[voice] !== v) return;
            src.disconnect();
            v.gain.disconnect();
            delete Module.muvraVoices[voice];
        };
        v.node = src;
    }
    Module.muvraVoices[voice] = v;
});
// clang-format on

// clang-format off
EM_JS(void, AudioHalt, (int voice), {
    var v = Module.muvraVoices && Module.muvraVoices[voice];
    if (!v) return;
    if (v.element) { v.element.pause(); v.element.removeAttribute("src"); v.element.load(); }
    else { try { v.node.stop(); } catch (e) {} }
    v.node.disconnect();
    v.gain.disconnect();
    delete Module.muvraVoices[voice];
});
// clang-format on

// clang-format off
EM_JS(void, AudioSetLive, (int voice, double rate, double gain), {
    var v = Module.muvraVoices && Module.muvraVoices[voice];
    if (!v) return;
    v.gain.gain.value = gain;
    if (v.element) v.element.playbackRate = rate;
    else v.node.playbackRate.value = rate;
});
// clang-format on

// The element's own position (-1: none), which is what is heard.
// clang-format off
EM_JS(double, AudioElementTime, (int voice), {
    var v = Module.muvraVoices && Module.muvraVoices[voice];
    return v && v.element ? v.element.currentTime : -1;
});
// clang-format on

}  // namespace

// The other JavaScript functions use the page's context without testing for it, so this check has
// to come before any of them runs.
std::shared_ptr<WebAudio> WebAudio::Open() {
    if (!AudioAvailable()) return nullptr;
    return std::make_shared<WebAudio>();
}

AudioGroupId WebAudio::CreateGroup() {
    const AudioGroupId id = nextGroup_++;
    // Indexing inserts a group with default values, so it plays at volume 1 until told otherwise.
    groups_[id];
    return id;
}

void WebAudio::SetGroupPitch(AudioGroupId group, float pitch) {
    groups_[group].pitch = pitch;
}

// Playing voices are adjusted at once; the others pick up the new volume when Start computes their
// gain.
void WebAudio::SetGroupVolume(AudioGroupId group, float volume) {
    groups_[group].volume = volume;
    for (auto& [id, v] : voices_)
        if (v.group == group && v.state == VoiceState::Playing) AudioSetLive(id, v.rate, Gain(v));
}

AudioVoiceId WebAudio::CreateVoice() {
    const AudioVoiceId id = nextVoice_++;
    voices_[id];
    return id;
}

// Halted before it is erased, since the browser's nodes would otherwise play on with no voice left
// to stop them. An unknown number is ignored.
void WebAudio::DestroyVoice(AudioVoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        Halt(voice, it->second);
        voices_.erase(it);
    }
}

// Gives the clip's buffer number, uploading the samples the first time the clip is seen. The map
// is keyed by address, so expired entries must go before the lookup: a new clip allocated at an
// old one's address would otherwise get the old sound.
int WebAudio::ClipIdOf(const AudioClipPtr& clip) {
    // Buffers of clips the game let go of are dropped as new ones come.
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (it->second.first.expired()) {
            AudioForget(it->second.second);
            it = clips_.erase(it);
        } else {
            ++it;
        }
    }
    if (auto it = clips_.find(clip.get()); it != clips_.end()) return it->second.second;
    const int id = nextClip_++;
    AudioUpload(id, clip->channels(), clip->frequency(), clip->samples(), clip->data().data());
    clips_[clip.get()] = {clip, id};
    return id;
}

// Replaces the clip and leaves the voice stopped at 0. Clip number 0 stands for nothing to play,
// which covers a null clip and one without samples; Start returns early on it.
void WebAudio::SetClip(AudioVoiceId voice, AudioClipPtr clip) {
    auto& v = voices_[voice];
    Halt(voice, v);
    v.clip = std::move(clip);
    v.clipId = v.clip && v.clip->samples() > 0 ? ClipIdOf(v.clip) : 0;
    v.offset = 0;
    v.state = VoiceState::Stopped;
}

// Voice volume times group volume: 0.5 in a group at 0.4 gives 0.2. A voice whose group is not in
// the map, such as the initial -1, counts as in a group at 1.
float WebAudio::Gain(const Voice& v) const {
    auto g = groups_.find(v.group);
    return v.volume * (g != groups_.end() ? g->second.volume : 1.0f);
}

void WebAudio::SetVolume(AudioVoiceId voice, float volume) {
    auto& v = voices_[voice];
    v.volume = volume;
    if (v.state == VoiceState::Playing) AudioSetLive(voice, v.rate, Gain(v));
}

void WebAudio::SetLoop(AudioVoiceId voice, bool loop) {
    voices_[voice].loop = loop;
}

// Time already played ran at the old rate, so it is banked in `offset` and the clock restarted.
// After 10 seconds at rate 1, a change to 2 reads 16 three seconds later; without the banking it
// would read 26.
void WebAudio::SetRate(AudioVoiceId voice, float rate) {
    auto& v = voices_[voice];
    if (v.state == VoiceState::Playing) {
        v.offset = Position(v);
        v.startedAt = AudioNow();
    }
    v.rate = rate;
    // Tested again because Position may just have found that the clip ended.
    if (v.state == VoiceState::Playing) AudioSetLive(voice, v.rate, Gain(v));
}

void WebAudio::SetGroup(AudioVoiceId voice, AudioGroupId group) {
    voices_[voice].group = group;
}

// Works out the place in the clip from the context's clock: offset 2, started at 100, now 103,
// rate 1.5 gives 2 + 3 * 1.5 = 6.5, or 2.5 in a looping clip of 4 seconds. It also changes the
// voice: one past its end and not looping becomes Stopped with offset 0, and the clip's length is
// returned that once.
double WebAudio::Position(Voice& v) {
    if (!v.clip) return 0;
    const double length = v.clip->length();
    if (v.state != VoiceState::Playing) return v.offset;
    double at = v.offset + (AudioNow() - v.startedAt) * v.rate;
    if (v.loop && length > 0) return std::fmod(at, length);
    if (at >= length) {
        v.state = VoiceState::Stopped;
        v.offset = 0;
        return length;
    }
    return at;
}

// Begins playing at v.offset, which the caller must have set. Without a playable clip it returns
// with the state untouched, which is why Play sets Stopped beforehand.
void WebAudio::Start(AudioVoiceId id, Voice& v) {
    if (!v.clip || !v.clipId) return;
    // Decided anew at each start; GetTime later relies on it to know whether an element exists to
    // ask.
    v.keepsKey = v.clip->length() >= LONG_CLIP_SECONDS;
    v.startedAt = AudioNow();
    v.state = VoiceState::Playing;
    AudioStart(id, v.clipId, v.offset, v.rate, Gain(v), v.loop ? 1 : 0, v.keepsKey ? 1 : 0);
    ++started_;
}

void WebAudio::Halt(AudioVoiceId id, Voice& v) {
    if (v.state == VoiceState::Playing) AudioHalt(id);
}

// Continues a paused voice from where it was and starts any other from 0, including one that is
// already playing.
void WebAudio::Play(AudioVoiceId voice) {
    auto& v = voices_[voice];
    Halt(voice, v);
    v.offset = v.state == VoiceState::Paused ? v.offset : 0;
    v.state = VoiceState::Stopped;
    Start(voice, v);
}

void WebAudio::Pause(AudioVoiceId voice) {
    auto& v = voices_[voice];
    if (v.state != VoiceState::Playing) return;
    // Read before halting, while the state is still Playing. Position may find that the clip has
    // ended; the voice then stays Stopped, and UnPause will not revive it.
    v.offset = Position(v);
    Halt(voice, v);
    if (v.state == VoiceState::Playing) v.state = VoiceState::Paused;
}

void WebAudio::UnPause(AudioVoiceId voice) {
    auto& v = voices_[voice];
    if (v.state == VoiceState::Paused) Start(voice, v);
}

void WebAudio::Stop(AudioVoiceId voice) {
    auto& v = voices_[voice];
    Halt(voice, v);
    v.state = VoiceState::Stopped;
    v.offset = 0;
}

// A running voice is rebuilt at the new place, because a buffer source can be started just once. A
// paused one keeps its state and resumes from the new offset on UnPause. Negative times become 0.
void WebAudio::SetTime(AudioVoiceId voice, double seconds) {
    auto& v = voices_[voice];
    const bool playing = v.state == VoiceState::Playing;
    if (playing) Halt(voice, v);
    v.offset = std::max(0.0, seconds);
    if (playing) {
        v.state = VoiceState::Stopped;
        Start(voice, v);
    }
}

// Long clips report the element's own position; the rest, and a voice with no element, fall back
// to Position.
double WebAudio::GetTime(AudioVoiceId voice) {
    auto& v = voices_[voice];
    if (v.state == VoiceState::Playing && v.keepsKey) {
        // What the element has played: it starts when it has data, not when asked.
        const double heard = AudioElementTime(voice);
        if (heard >= 0) {
            // The element's time may stop slightly short of the clip's length, so the last
            // millisecond counts as the end: for a 180-second clip, from 179.999 on.
            if (!v.loop && v.clip && heard >= v.clip->length() - 1e-3) {
                Halt(voice, v);
                v.state = VoiceState::Stopped;
                v.offset = 0;
                return v.clip->length();
            }
            return heard;
        }
    }
    return Position(v);
}

VoiceState WebAudio::GetState(AudioVoiceId voice) {
    auto& v = voices_[voice];
    if (v.state == VoiceState::Playing) Position(v);  // a clip that ran out has stopped
    // Called for its side effect: it stops the voice when the element has reached the end.
    if (v.state == VoiceState::Playing && v.keepsKey) GetTime(voice);
    return v.state;
}

}  // namespace Platform
