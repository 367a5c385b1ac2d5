/*
 * Mixes the playing voices into interleaved stereo floats. Changes arrive as commands through
 * Apply between buffers, Render then advances the voices, and Publish copies their place and state
 * into atomics that another thread can read without a lock. A voice goes straight to the output
 * unless its group has a pitch or volume other than 1; such groups are mixed on their own, shifted
 * if needed, and added afterwards.
 */
#include "backends/sdl/audio/MixerCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

MixerCore::MixerCore(int sampleRate, int maxFrames)
    : sampleRate_(sampleRate), maxFrames_(maxFrames), groupBuffer_(static_cast<size_t>(maxFrames) * 2) {
    // Shifters are made here, on the game thread, so the audio thread never allocates one.
    for (auto& g : groups_) g.shifter = std::make_unique<PitchShifter>(sampleRate, maxFrames);
}

MixerCore::~MixerCore() = default;

// The plain values are stored first and the sequence last with release order, so a reader that
// acquires the sequence also sees the values that command led to. Sequence 0 means progress from
// rendering: the last acknowledged command stays as it is.
void MixerCore::Publish(int i, uint64_t sequence) {
    const Voice& v = voices_[i];
    // The position counts the clip's sample frames: 22050 in a clip at 44100 Hz is 0.5 s. No clip
    // gives 0.
    double seconds = v.clip && v.clip->frequency() > 0 ? v.position / v.clip->frequency() : 0.0;
    published_[i].seconds.store(seconds, std::memory_order_relaxed);
    published_[i].rate.store(v.rate, std::memory_order_relaxed);
    published_[i].state.store(static_cast<int>(v.state), std::memory_order_relaxed);
    if (sequence) published_[i].sequence.store(sequence, std::memory_order_release);
}

void MixerCore::Apply(const MixerCommand& c) {
    using K = MixerCommand::Kind;
    // Its destructor marks the command as applied on every way out, even for a target out of
    // range, and after the voice has been published.
    struct Applied {
        std::atomic<uint64_t>& to;
        uint64_t sequence;
        ~Applied() { to.store(sequence, std::memory_order_release); }
    } applied{applied_, c.sequence};
    if (c.kind == K::GroupPitch || c.kind == K::GroupVolume) {
        if (c.target < 0 || c.target >= MAX_GROUPS) return;
        Group& g = groups_[c.target];
        if (c.kind == K::GroupVolume) {
            g.volume = c.value;
        } else {
            // At pitch 1 the shifter is not run, so what it still holds would sound the next time
            // the group is shifted; it is emptied on the way back to 1.
            if (g.pitch != 1.0f && c.value == 1.0f) g.shifter->Clear();
            g.pitch = c.value;
            g.shifter->SetPitch(c.value);
        }
        return;
    }
    if (c.target < 0 || c.target >= MAX_VOICES) return;
    Voice& v = voices_[c.target];
    switch (c.kind) {
        case K::ResetVoice:
            v = Voice{};
            break;
        case K::SetClip:
            v.clip = c.clip;
            v.state = VoiceState::Stopped;
            v.position = 0;
            break;
        case K::SetVolume:
            v.volume = c.value;
            break;
        case K::SetLoop:
            v.loop = c.value != 0;
            break;
        case K::SetRate:
            v.rate = c.value;
            break;
        case K::SetGroup:
            v.group = static_cast<int>(c.value);
            break;
        case K::Play:
            if (!v.clip) break;
            // A stopped voice keeps its position, so a SetTime sent before Play decides where it
            // starts. A voice that is playing or paused starts over.
            if (v.state != VoiceState::Stopped) v.position = 0;
            v.state = VoiceState::Playing;
            break;
        case K::Pause:
            if (v.state == VoiceState::Playing) v.state = VoiceState::Paused;
            break;
        case K::UnPause:
            if (v.state == VoiceState::Paused) v.state = VoiceState::Playing;
            break;
        case K::Stop:
            v.state = VoiceState::Stopped;
            v.position = 0;
            break;
        case K::SetTime:
            if (v.clip)
                v.position = std::clamp(c.seconds * v.clip->frequency(), 0.0, double(v.clip->samples()));
            break;
        default:
            break;
    }
    Publish(c.target, c.sequence);
}

void MixerCore::MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const int length = clip.samples();
    const int channels = clip.channels();
    const float* data = clip.data().data();
    if (length <= 0) {
        v.state = VoiceState::Stopped;
        return;
    }
    // Source frames per output frame. A clip at 22050 Hz on a 44100 Hz output at rate 1 steps by
    // 0.5, so every second output frame falls halfway between two samples: 0.2 and 0.4 give 0.3.
    const double step = double(v.rate) * clip.frequency() / sampleRate_;
    const float gain = v.volume;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        int index = static_cast<int>(pos);
        float frac = static_cast<float>(pos - index);
        int next = index + 1;
        // The last sample blends into the first when looping, otherwise into itself.
        if (next >= length) next = v.loop ? 0 : index;
        const float* a = data + static_cast<size_t>(index) * channels;
        const float* b = data + static_cast<size_t>(next) * channels;
        float left = a[0] + (b[0] - a[0]) * frac;
        // Mono goes to both sides; channels beyond the second are not heard.
        float right = channels > 1 ? a[1] + (b[1] - a[1]) * frac : left;
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        pos += step;
        if (pos >= length) {
            if (v.loop) {
                // The remainder keeps the fraction, so the loop has no jump in timing: 100.5 in a
                // clip of 100 goes on at 0.5.
                pos = std::fmod(pos, double(length));
            } else {
                // The rest of the buffer keeps what other voices put there, and the next Play
                // begins at the start.
                v.state = VoiceState::Stopped;
                pos = 0;
                break;
            }
        }
    }
    v.position = pos;
}

void MixerCore::Render(float* out, int frames) {
    // An offline caller may ask for more than one device buffer at once.
    while (frames > 0) {
        // The group buffer holds maxFrames_ at most. With 512, a request for 1200 is rendered as
        // 512, 512 and 176.
        int n = std::min(frames, maxFrames_);
        RenderBlock(out, n);
        out += n * 2;
        frames -= n;
    }
}

void MixerCore::RenderBlock(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * 2);
    for (auto& g : groups_) g.active = false;
    // Voices without a group, or whose group needs no shifting, mix straight into the output.
    for (int i = 0; i < MAX_VOICES; ++i) {
        Voice& v = voices_[i];
        if (v.state != VoiceState::Playing || !v.clip) continue;
        bool grouped = v.group >= 0 && v.group < MAX_GROUPS;
        // These voices are only marked here and mixed in the second pass, so no voice is mixed
        // twice in a block.
        if (grouped && (groups_[v.group].pitch != 1.0f || groups_[v.group].volume != 1.0f)) {
            groups_[v.group].active = true;
            continue;
        }
        MixVoice(v, out, frames);
        Publish(i, 0);
    }
    for (int gi = 0; gi < MAX_GROUPS; ++gi) {
        Group& g = groups_[gi];
        if (!g.active && g.tailFrames <= 0) continue;
        float* buf = groupBuffer_.data();
        std::memset(buf, 0, sizeof(float) * static_cast<size_t>(frames) * 2);
        if (g.active) {
            for (int i = 0; i < MAX_VOICES; ++i) {
                Voice& v = voices_[i];
                if (v.state != VoiceState::Playing || !v.clip || v.group != gi) continue;
                MixVoice(v, buf, frames);
                Publish(i, 0);
            }
            // Renewed in each block with a playing voice. Once they end, the shifter is fed
            // silence for half a second to let out what it still holds: at 48000 Hz that is 24000
            // frames, or 47 blocks of 512.
            g.tailFrames = sampleRate_ / 2;
        } else {
            g.tailFrames -= frames;
        }
        if (g.pitch != 1.0f) g.shifter->Process(buf, frames);
        // Group volume comes after the shifter, so a change also reaches sound already inside it.
        for (int s = 0; s < frames * 2; ++s) out[s] += buf[s] * g.volume;
    }
    // Voices simply add up, so 0.8 and 0.7 make 1.5, which is cut to 1.
    for (int s = 0; s < frames * 2; ++s) out[s] = std::clamp(out[s], -1.0f, 1.0f);
}

}  // namespace Platform
