/*
 * Turns the game thread's calls into numbered commands and feeds them to the mixer, which runs in
 * SDL's callback or in RenderOffline. Setters go through Send into queue_; Drain swaps the queue
 * out and applies it before a block is rendered. A mirror per voice answers GetTime and GetState
 * until the published sequence reaches the voice's last position-changing command; from then on
 * the mixer's own values count. Replaced clips wait in retired_ until the command that dropped
 * them has been applied, so Retire has to come directly before that Send.
 */
#include "backends/sdl/audio/SdlAudio.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/Log.h"

namespace Platform {
namespace {
// The sequence number is left for Send to fill in; SetClip and SetTime add their clip or seconds
// themselves.
MixerCommand Command(MixerCommand::Kind kind, int target, float value = 0) {
    MixerCommand c;
    c.kind = kind;
    c.target = target;
    c.value = value;
    return c;
}

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SdlAudio::SdlAudio() : core_(SAMPLE_RATE, BUFFER_FRAMES) {
    // Drain swaps the two vectors, so both get the capacity; queueing allocates only if more than
    // 256 commands gather between two drains.
    queue_.reserve(256);
    applying_.reserve(256);
}

std::shared_ptr<SdlAudio> SdlAudio::Offline() {
    return std::make_shared<SdlAudio>();
}

std::shared_ptr<SdlAudio> SdlAudio::OpenDevice() {
    auto audio = std::make_shared<SdlAudio>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio output (") + SDL_GetError() + "); sound is mixed but not heard");
        // Failure still returns a usable object: device_ stays 0 and the voices can be rendered
        // with RenderOffline.
        return audio;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudio::Callback;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the device for us, so the mixer always runs at 48 kHz.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio->device_) {
        Log::Warning(std::string("Audio device not opened (") + SDL_GetError() + "); sound is not heard");
        return audio;
    }
    // SDL opens a device paused, so the first callback comes only after device_ has been stored.
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    // Closed in the destructor body, while the mixer and queues that the callback uses still
    // exist.
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->renders_.fetch_add(1, std::memory_order_acq_rel);
    audio->Drain(false);
    // A stereo float frame is 8 bytes, so a 3840-byte buffer holds 480 frames.
    audio->core_.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
    // Stored before the releasing increment below, so a reader that sees the new even count also
    // sees this time.
    audio->renderedAtNs_.store(SteadyNs(), std::memory_order_relaxed);
    audio->renders_.fetch_add(1, std::memory_order_release);
}

void SdlAudio::Drain(bool wait) {
    // The audio thread never waits for the game thread: a busy queue is picked up next buffer.
    std::unique_lock lock(queueMutex_, std::defer_lock);
    if (wait) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return;
    }
    // Only the swap happens under the lock; applying the commands afterwards does not hold up
    // Send. applying_ is empty here because each drain ends by clearing it.
    applying_.swap(queue_);
    lock.unlock();
    for (const MixerCommand& c : applying_) core_.Apply(c);
    applying_.clear();
}

void SdlAudio::RenderOffline(float* out, int frames) {
    Drain(true);
    core_.Render(out, frames);
}

void SdlAudio::Retire(AudioClipPtr clip) {
    // Files the clip under the number the next Send will give out: with sequence_ at 41 it is kept
    // until command 42 has been applied.
    if (clip) retired_.emplace_back(sequence_ + 1, std::move(clip));
}

void SdlAudio::FreeRetired() {
    if (retired_.empty()) return;
    const uint64_t applied = core_.appliedSequence();
    std::erase_if(retired_, [applied](const auto& r) { return r.first <= applied; });
}

// changesPosition is true for commands that alter state or position, and makes the mirror answer
// until the mixer catches up. Volume, loop, rate and group changes pass false, so they don't
// interrupt the reading of published time.
void SdlAudio::Send(MixerCommand command, bool changesPosition) {
    FreeRetired();
    command.sequence = ++sequence_;
    if (changesPosition && command.target >= 0 && command.target < MixerCore::MAX_VOICES)
        mirrors_[command.target].lastSequence = command.sequence;
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(command));
}

SdlAudio::Mirror* SdlAudio::Get(AudioVoiceId v) {
    // An id is a plain slot index: after DestroyVoice it yields null until CreateVoice hands the
    // same slot out again.
    if (v < 0 || v >= MixerCore::MAX_VOICES || !mirrors_[v].used) return nullptr;
    return &mirrors_[v];
}

AudioGroupId SdlAudio::CreateGroup() {
    if (groups_ >= MixerCore::MAX_GROUPS) {
        Log::Warning("Too many mixer groups; the group plays unshifted");
        // The setters ignore a negative group, so callers may keep using this value.
        return -1;
    }
    return groups_++;
}

void SdlAudio::SetGroupPitch(AudioGroupId g, float pitch) {
    if (g >= 0) Send(Command(MixerCommand::Kind::GroupPitch, g, pitch), false);
}

void SdlAudio::SetGroupVolume(AudioGroupId g, float volume) {
    if (g >= 0) Send(Command(MixerCommand::Kind::GroupVolume, g, volume), false);
}

AudioVoiceId SdlAudio::CreateVoice() {
    for (int i = 0; i < MixerCore::MAX_VOICES; ++i) {
        if (mirrors_[i].used) continue;
        mirrors_[i] = Mirror{};
        mirrors_[i].used = true;
        // Raises lastSequence, so what the slot's previous voice published is not read as the new
        // voice's state.
        Send(Command(MixerCommand::Kind::ResetVoice, i), true);
        return i;
    }
    Log::Warning("All audio voices are in use");
    return -1;
}

void SdlAudio::DestroyVoice(AudioVoiceId v) {
    if (!Get(v)) return;
    Retire(std::move(mirrors_[v].clip));
    Send(Command(MixerCommand::Kind::ResetVoice, v), true);
    mirrors_[v].used = false;
}

void SdlAudio::SetClip(AudioVoiceId v, AudioClipPtr clip) {
    Mirror* m = Get(v);
    if (!m) return;
    Retire(std::move(m->clip));
    m->clip = clip;
    m->state = VoiceState::Stopped;
    m->seconds = 0;
    MixerCommand c = Command(MixerCommand::Kind::SetClip, v);
    c.clip = std::move(clip);
    Send(std::move(c), true);
}

void SdlAudio::SetVolume(AudioVoiceId v, float volume) {
    if (Get(v)) Send(Command(MixerCommand::Kind::SetVolume, v, volume), false);
}

void SdlAudio::SetLoop(AudioVoiceId v, bool loop) {
    if (Mirror* m = Get(v)) {
        m->loop = loop;
        Send(Command(MixerCommand::Kind::SetLoop, v, loop ? 1.0f : 0.0f), false);
    }
}

void SdlAudio::SetRate(AudioVoiceId v, float rate) {
    if (Get(v)) Send(Command(MixerCommand::Kind::SetRate, v, rate), false);
}

void SdlAudio::SetGroup(AudioVoiceId v, AudioGroupId g) {
    // The index travels in the command's float value, which holds such small integers exactly, -1
    // included.
    if (Get(v)) Send(Command(MixerCommand::Kind::SetGroup, v, static_cast<float>(g)), false);
}

void SdlAudio::Play(AudioVoiceId v) {
    Mirror* m = Get(v);
    if (!m || !m->clip) return;
    // A stopped voice starts from its current time, so SetTime(v, 3.5) followed by Play starts at
    // 3.5; a playing or paused one restarts at 0. Both readings must come before the state is
    // overwritten and Send makes the mirror count.
    m->seconds = GetState(v) == VoiceState::Stopped ? GetTime(v) : 0.0;
    m->state = VoiceState::Playing;
    Send(Command(MixerCommand::Kind::Play, v), true);
}

void SdlAudio::Pause(AudioVoiceId v) {
    Mirror* m = Get(v);
    if (!m || GetState(v) != VoiceState::Playing) return;
    m->seconds = GetTime(v);
    m->state = VoiceState::Paused;
    Send(Command(MixerCommand::Kind::Pause, v), true);
}

void SdlAudio::UnPause(AudioVoiceId v) {
    Mirror* m = Get(v);
    if (!m || GetState(v) != VoiceState::Paused) return;
    m->seconds = GetTime(v);
    m->state = VoiceState::Playing;
    Send(Command(MixerCommand::Kind::UnPause, v), true);
}

void SdlAudio::Stop(AudioVoiceId v) {
    Mirror* m = Get(v);
    if (!m) return;
    m->seconds = 0;
    m->state = VoiceState::Stopped;
    Send(Command(MixerCommand::Kind::Stop, v), true);
}

void SdlAudio::SetTime(AudioVoiceId v, double seconds) {
    Mirror* m = Get(v);
    if (!m || !m->clip) return;
    // Send makes the mirror answer for GetState again, so the state in force is copied into it
    // first.
    m->state = GetState(v);
    // On a 4-second clip, 9 becomes 4 and -1 becomes 0.
    m->seconds = std::clamp(seconds, 0.0, double(m->clip->length()));
    MixerCommand c = Command(MixerCommand::Kind::SetTime, v);
    c.seconds = m->seconds;
    Send(std::move(c), true);
}

double SdlAudio::GetTime(AudioVoiceId v) {
    Mirror* m = Get(v);
    if (!m) return 0;
    const auto& p = core_.published(v);
    if (p.sequence.load(std::memory_order_acquire) >= m->lastSequence) return Extrapolated(p, *m);
    return m->seconds;
}

double SdlAudio::Extrapolated(const MixerCore::Published& p, const Mirror& m) const {
    // The mixer publishes once per block, so a bare reading would stand still for up to a block and
    // then leap; read with the time since the block, it moves on smoothly between blocks.
    // The position and the time of its block must come from the same callback: one running while they
    // are read (a fraction of a millisecond) is waited out, briefly: a callback held up longer gives
    // the bare position of its block.
    int64_t stamp = 0;
    double seconds = p.seconds.load(std::memory_order_relaxed);
    bool consistent = false;
    for (int tries = 0; device_ && !consistent && tries < 200; ++tries) {
        const uint64_t before = renders_.load(std::memory_order_acquire);
        if (before % 2 == 0) {
            seconds = p.seconds.load(std::memory_order_relaxed);
            stamp = renderedAtNs_.load(std::memory_order_relaxed);
            // Keeps the second read of renders_ from moving ahead of the two reads it checks.
            std::atomic_thread_fence(std::memory_order_acquire);
            consistent = renders_.load(std::memory_order_relaxed) == before;
        }
        if (!consistent) std::this_thread::yield();
    }
    // Without a device the loop never runs and the bare position is returned; a zero stamp means
    // no callback has finished yet.
    if (!consistent || stamp == 0 ||
        p.state.load(std::memory_order_relaxed) != static_cast<int>(VoiceState::Playing))
        return seconds;
    constexpr double block = double(BUFFER_FRAMES) / SAMPLE_RATE;
    // Example: a block published at 2.000 s, read 4 ms later at rate 1.5, gives 2.006 s. The lead
    // is capped at 20 ms of output and the result at the clip's end.
    const double since = std::clamp(static_cast<double>(SteadyNs() - stamp) * 1e-9, 0.0, 2 * block);
    const double length = m.clip ? double(m.clip->length()) : seconds;
    return std::min(seconds + since * p.rate.load(std::memory_order_relaxed), length);
}

VoiceState SdlAudio::GetState(AudioVoiceId v) {
    Mirror* m = Get(v);
    if (!m) return VoiceState::Stopped;
    const auto& p = core_.published(v);
    if (p.sequence.load(std::memory_order_acquire) >= m->lastSequence)
        return static_cast<VoiceState>(p.state.load(std::memory_order_relaxed));
    return m->state;
}

}  // namespace Platform
