// muvra-content sounds [--out DIR] [--soundfont SF2]
// The game's built-in sounds, made here: the four sound effects are synthesised sample by sample;
// the menu tune is written as a MIDI file (also the note player's background MIDI) and rendered with
// FluidSynth. Same inputs, same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BuildAudio.h"
#include "Command.h"
#include "PrepareSong.h"
#include "content/audio/SoundResources.h"
#include "platform/midi/MidiFileWriter.h"

namespace MuvraContent {
namespace {
namespace fs = std::filesystem;
using Platform::MidiFileWriter;

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;

int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-content sounds: %s\n", message.c_str());
    return 2;
}

// Builds a mono 16-bit WAV in memory: a 44-byte header, then the samples. The numbers are put
// together byte by byte, lowest first, as WAV wants, whatever the byte order of the machine.
std::string Wav(const std::vector<double>& samples) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += char(v & 0xFF);
        s += char(v >> 8);
    };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::string out = "RIFF";
    // This size counts everything after itself: the 36 header bytes still to come plus the data.
    // One second is 44100 samples, so 88200 data bytes and 88236 here.
    u32(out, 36 + bytes);
    out += "WAVEfmt ";
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, 1);  // mono
    u32(out, RATE);
    // Bytes per second, two for each sample; the next two fields, 2 bytes per frame and 16 bits
    // per sample, must agree with it.
    u32(out, RATE * 2);
    u16(out, 2);
    u16(out, 16);
    out += "data";
    u32(out, bytes);
    // Clamped first, so a mix that is too loud flattens instead of wrapping round to the other
    // sign. -1.0 becomes -32767, stored as 0x8001.
    for (double s : samples) u16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
    return out;
}

// Equal temperament from note 69 at 440 Hz: twelve notes up doubles it, so 81 gives 880 Hz.
double Frequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A soft bell: a few partials under an exponential decay, with a short attack against clicks.
void Bell(std::vector<double>& out, double start, int note, double length, double loudness) {
    const size_t from = size_t(start * RATE), count = size_t(length * RATE);
    // Only ever grows the buffer, and the loop adds to what is there, so bells may overlap and
    // come in any order.
    if (out.size() < from + count) out.resize(from + count, 0.0);
    const double f = Frequency(note);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / RATE;
        // Rises over 4 ms, then decays in proportion to the length: whatever the length, about
        // exp(-6), or 0.25 percent, is left at the end, so the cut is not heard.
        const double envelope = std::min(1.0, t / 0.004) * std::exp(-t * 6.0 / length);
        const double s = std::sin(2 * PI * f * t) + 0.4 * std::sin(2 * PI * 2 * f * t) +
                         0.15 * std::sin(2 * PI * 3.01 * f * t);
        // 1.55 is the sum of the three partials' weights (1 + 0.4 + 0.15), so a single bell never
        // exceeds its loudness.
        out[from + i] += loudness * envelope * s / 1.55;
    }
}

// Two overlapping bells, 0.37 seconds in all. Their loudness adds up to 0.95, which stays below
// the clamp in Wav.
std::vector<double> PlaySong() {
    std::vector<double> s;
    Bell(s, 0.0, 76, 0.18, 0.5);
    Bell(s, 0.07, 83, 0.3, 0.45);
    return s;
}

std::vector<double> Lose() {
    // A falling tone with a little grit: the run is over.
    std::vector<double> s(size_t(0.7 * RATE));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / RATE;
        // Falls an octave every half second: 330 Hz at the start, 165 at 0.5 s and about 125 at
        // the end.
        const double f = 330.0 * std::pow(0.5, t / 0.5);
        // The phase is summed step by step because the pitch changes; sin(2 * PI * f * t) with a
        // moving f would give a different, wrong pitch.
        phase += 2 * PI * f / RATE;
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * 4.0);
        s[i] = 0.55 * envelope * (std::sin(phase) + 0.3 * std::sin(3 * phase));
    }
    return s;
}

std::vector<double> Results() {
    std::vector<double> s;
    const int notes[] = {72, 76, 79, 84};
    // Starts a bell every 0.11 s and lets the last ring for 0.9 s, 1.23 s in all. When the next
    // bell starts, the one before is down to about 15 percent, so the sum stays well below 1.
    for (int i = 0; i < 4; ++i) Bell(s, 0.11 * i, notes[i], i == 3 ? 0.9 : 0.35, 0.4);
    return s;
}

std::vector<double> Countdown() {
    // Eight seconds, one tick a second, every other one lower (tick, tock).
    std::vector<double> s(size_t(8 * RATE), 0.0);
    for (int k = 0; k < 8; ++k) {
        // k = 0 is the higher tick at 1900 Hz, k = 1 the lower at 1400 Hz, and so on.
        const double f = k % 2 ? 1400.0 : 1900.0;
        const size_t from = size_t(k * RATE);
        // Each tick fills only the first 50 ms of its second and has decayed to about 1 percent by
        // then; the rest keeps the silence the buffer started with.
        for (size_t i = 0; i < size_t(0.05 * RATE); ++i) {
            const double t = double(i) / RATE;
            s[from + i] = 0.5 * std::exp(-t * 90) * std::sin(2 * PI * f * t);
        }
    }
    return s;
}

// The menu tune: a calm C major progression, arpeggiated by a piano over soft strings; eight bars.
Platform::MidiFile MenuTune() {
    constexpr int Q = 96;
    Platform::MidiFile file;
    file.format = 0;
    file.ticksPerQuarterNote = Q;
    Platform::MidiTrack track;
    track.events.push_back(MidiFileWriter::TrackName(0, "Muvra menu"));
    // The tempo is in microseconds per quarter note: 60000000 / 84 is 714285, so the eight bars
    // last about 23 seconds.
    track.events.push_back(MidiFileWriter::Tempo(0, 60000000 / 84));
    track.events.push_back(MidiFileWriter::TimeSignature(0, 4, 2));
    // Channel 0 is the piano and channel 1 the strings; the channel numbers given to the notes
    // below must match.
    track.events.push_back(MidiFileWriter::ProgramChange(0, 0, 0));
    track.events.push_back(MidiFileWriter::ProgramChange(0, 1, 48));
    const std::vector<std::vector<int>> chords{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                               {60, 64, 67}, {52, 55, 60}, {53, 57, 62}, {55, 59, 65}};
    struct Note {
        int64_t tick, length;
        int channel, note, velocity;
    };
    std::vector<Note> notes;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const int64_t start = int64_t(bar) * 4 * Q;
        // The strings hold the chord an octave down for 380 of the bar's 384 ticks. The gap of 4
        // releases a note before the next bar strikes it again.
        for (int n : chords[bar]) notes.push_back({start, 4 * Q - 4, 1, n - 12, 48});
        const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        // Eight eighth notes of 48 ticks, the second half an octave higher: the first bar plays
        // 60, 64, 67, 64, 72, 79, 76, 79. Each lasts 72 ticks and so rings into the next; the
        // first is struck harder to mark the bar.
        for (int i = 0; i < 8; ++i) {
            const int note = chords[bar][pattern[i]] + (i >= 4 ? 12 : 0);
            notes.push_back({start + i * Q / 2, Q / 2 + Q / 4, 0, note, i == 0 ? 80 : 64});
        }
    }
    std::vector<Platform::MidiEvent> events;
    for (const Note& n : notes) {
        events.push_back(MidiFileWriter::NoteOn(n.tick, n.channel, n.note, n.velocity));
        events.push_back(MidiFileWriter::NoteOff(n.tick + n.length, n.channel, n.note));
    }
    // Offs before ons at the same tick, so a repeated note is struck again.
    std::stable_sort(events.begin(), events.end(), [](const Platform::MidiEvent& a, const Platform::MidiEvent& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        // False for two offs or two ons at the same tick, as a strict order requires; the stable
        // sort then keeps them as they were added, which keeps the file's bytes the same on each
        // run.
        return a.IsNoteOff() && !b.IsNoteOff();
    });
    track.events.insert(track.events.end(), events.begin(), events.end());
    file.tracks.push_back(std::move(track));
    return file;
}

int RunSounds(const std::vector<std::string>& args) {
    std::string outDir = std::string(MUVRA_SOURCE_DIR) + "/assets";
    std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return Fail(args[i] + " needs a value");
        if (args[i] == "--out") outDir = args[++i];
        else if (args[i] == "--soundfont") soundFont = args[++i];
        else return Fail("unknown argument " + args[i]);
    }
    using Vantu::Utils::SoundResources::SFX;
    // The order must match SFX: effects[id] is written under the name SFX[id], so swapping two
    // entries here would swap the sounds.
    const std::vector<std::function<std::vector<double>()>> effects{PlaySong, Lose, Results, Countdown};
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "sounds", ec);
    fs::create_directories(fs::path(outDir) / "midi", ec);
    if (ec) return Fail("cannot create " + outDir);
    std::string error;
    for (size_t id = 0; id < effects.size(); ++id)
        if (!WriteWholeFile(outDir + "/" + SFX[id] + ".wav", Wav(effects[id]()), &error)) return Fail(error);

    // The MIDI file is written before the tools are looked for, because RenderWav reads it from
    // disk. Without FluidSynth or the sound font the command fails, but the effects and this file
    // are already there.
    const std::string midi = outDir + "/" + Vantu::Utils::SoundResources::BACKGROUND_MIDI;
    const std::vector<uint8_t> bytes = MidiFileWriter::Write(MenuTune());
    if (!WriteWholeFile(midi, std::string(bytes.begin(), bytes.end()), &error)) return Fail(error);
    if (!ToolExists("fluidsynth")) return Fail("fluidsynth is not installed (scripts/bootstrap)");
    if (!fs::is_regular_file(soundFont)) return Fail("no sound font at " + soundFont);
    const std::string music = outDir + "/" + Vantu::Utils::SoundResources::MENU_MUSIC;
    if (!RenderWav(midi, music + ".wav", soundFont, &error)) return Fail(error);
    // oggenc is optional: without it the music simply stays a .wav.
    if (ToolExists("oggenc")) {
        if (!EncodeOgg(music + ".wav", music + ".ogg", 0x4D75, &error)) return Fail(error);
        fs::remove(music + ".wav", ec);  // the loader would take the .wav first
    }
    std::printf("4 sound effects, the menu music and the background MIDI into %s\n", outDir.c_str());
    return 0;
}

const bool registered = RegisterCommand({"sounds", "sounds [--out DIR] [--soundfont SF2]", RunSounds});

}  // namespace
}  // namespace MuvraContent
