/*
 * Turns plain song text into voices of notes, and those voices into a MIDI file. Parse drops
 * comments, takes the headers, then feeds each line of notes to a VoiceReader, whose position,
 * note length, velocity and open ties carry over from line to line until the next voice begins.
 * Times are whole ticks, 384 to a whole note, so a note value must divide that number. ToMidi
 * writes the voices as timed events and, when asked, adds the melody thinned out by NoteTrack.
 */
#include "content/midi/SongSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "platform/midi/MidiFileWriter.h"

namespace Vantu::Keyfall {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Accepts the text only when from_chars consumes all of it: "-1" passes, while "", "+4", "4x" and
// a number too big for an int give nullopt.
std::optional<int> Number(std::string_view s) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// "c4" is middle C (60); "f#3", "bb2", "eb5"; octaves from -1 to 9.
std::optional<int> Pitch(std::string_view s) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (s.empty()) return std::nullopt;
    char letter = char(std::tolower(static_cast<unsigned char>(s[0])));
    if (letter < 'a' || letter > 'g') return std::nullopt;
    int pitch = steps[letter - 'a'];
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '#') {
        ++pitch;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == 'b' &&
               (std::isdigit(static_cast<unsigned char>(s[1])) || s[1] == '-')) {
        // The first letter is already gone, so in "bb2" this b is a flat: 11 - 1 = 10, which ends
        // up as (2 + 1) * 12 + 10 = 46.
        --pitch;
        s.remove_prefix(1);
    }
    auto octave = Number(s);
    if (!octave || *octave < -1 || *octave > 9) return std::nullopt;
    int midi = (*octave + 1) * 12 + pitch;
    // The octave check alone is not enough: "cb-1" comes to -1 and "g#9" to 128, both outside the
    // MIDI range.
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

// ":4" a quarter, ":8." a dotted eighth, ":12" an eighth of a triplet.
std::optional<int> Length(std::string_view s) {
    size_t dots = 0;
    while (!s.empty() && s.back() == '.') {
        ++dots;
        s.remove_suffix(1);
    }
    auto n = Number(s);
    // Zero is ruled out before the remainder is taken, which would otherwise divide by zero.
    if (!n || *n <= 0 || SongSource::TICKS_PER_WHOLE % *n != 0) return std::nullopt;
    int ticks = SongSource::TICKS_PER_WHOLE / *n, add = ticks;
    // Each dot adds half of what was added before: ":8.." is 48 + 24 + 12 = 84 ticks. An odd
    // amount cannot be halved in whole ticks, so ":128." (3 ticks) is refused.
    for (size_t d = 0; d < dots; ++d) {
        if (add % 2) return std::nullopt;
        add /= 2;
        ticks += add;
    }
    return ticks;
}

struct VoiceReader {
    std::vector<SongNote>* notes = nullptr;
    int tick = 0;
    // Kept from token to token: in "c4:8 d4" the d4 is an eighth too.
    int length = SongSource::TICKS_PER_QUARTER;
    int velocity = 100;
    int barLength = 0;
    int firstBar = -1;  // tick of the first bar line: what comes before it is a pickup
    int bars = 0;
    int lastBar = -1;
    std::vector<size_t> tied;  // notes of the last token that are tied into the next one

    std::string Token(std::string_view token) {
        if (token == "|") {
            if (tick == lastBar) return {};  // a bar line ending one line and one starting the next
            lastBar = tick;
            // The first bar line only sets the origin, so a pickup may have any length. In 4/4
            // after a pickup of 96 ticks, later bar lines must fall on 480, 864 and so on; one may
            // be left out, as two whole bars still come out even.
            if (firstBar < 0) {
                firstBar = tick;
            } else if ((tick - firstBar) % barLength != 0) {
                return "bar " + std::to_string(bars + 1) + " is " +
                       std::to_string((tick - firstBar) % barLength) + " ticks off the bar length";
            }
            ++bars;
            return {};
        }
        // Must come before the search for a colon, which would take the number as a note length.
        // Like a bar line it returns without touching `tied`, so a tie may run across it.
        if (token.starts_with("v:")) {
            auto v = Number(token.substr(2));
            if (!v || *v < 1 || *v > 127) return "velocity " + std::string(token) + " is not 1-127";
            velocity = *v;
            return {};
        }
        bool tie = token.ends_with("~");
        if (tie) token.remove_suffix(1);
        std::string_view body = token, len;
        size_t colon = token.rfind(':');
        if (colon != std::string_view::npos) {
            body = token.substr(0, colon);
            len = token.substr(colon + 1);
            auto l = Length(len);
            if (!l) return "length '" + std::string(len) + "' is not a note value";
            length = *l;
        }
        std::vector<int> pitches;
        // A rest leaves `pitches` empty, so it adds no note and only moves `tick` on. After a tied
        // note it fails below, since an empty list cannot match the tied pitches.
        if (body == "r") {
            if (tie) return "a rest cannot be tied";
        } else if (body.starts_with("<") && body.ends_with(">")) {
            std::string_view inner = body.substr(1, body.size() - 2);
            size_t at = 0;
            while (at < inner.size()) {
                size_t end = inner.find(' ', at);
                if (end == std::string_view::npos) end = inner.size();
                std::string_view p = inner.substr(at, end - at);
                at = end + 1;
                if (p.empty()) continue;
                auto pitch = Pitch(p);
                if (!pitch) return "'" + std::string(p) + "' is not a pitch";
                pitches.push_back(*pitch);
            }
            if (pitches.empty()) return "empty chord";
        } else {
            auto pitch = Pitch(body);
            if (!pitch) return "'" + std::string(body) + "' is not a note";
            pitches.push_back(*pitch);
        }

        // A tie carries the last notes on instead of starting new ones.
        std::vector<size_t> carried;
        if (!tied.empty()) {
            // Both sides are sorted, so a tied chord may list its notes in another order: "<c4
            // e4>~ <e4 c4>" is accepted.
            std::vector<int> previous;
            for (size_t i : tied) previous.push_back((*notes)[i].pitch);
            std::vector<int> now = pitches;
            std::sort(previous.begin(), previous.end());
            std::sort(now.begin(), now.end());
            if (previous != now) return "a tie must go on to the same notes";
            // The sounding notes grow in place: "c4:4~ c4:8" stays one note of 96 + 48 = 144
            // ticks. `tied` holds positions, not pointers, because push_back can move the notes.
            for (size_t i : tied) (*notes)[i].length += length;
            carried = tied;
        } else {
            for (int p : pitches) {
                notes->push_back({tick, length, p, velocity});
                carried.push_back(notes->size() - 1);
            }
        }
        tied = tie ? carried : std::vector<size_t>{};
        tick += length;
        return {};
    }
};

// Sets the header `key` of `song` to `value`; what is wrong with the value, or nullopt.
std::optional<std::string> SetHeader(SongSource& song, std::string_view key, std::string_view value) {
    auto number = [&](int& into, int low, int high) -> std::optional<std::string> {
        auto v = Number(value);
        if (!v || *v < low || *v > high)
            return std::string(key) + " must be a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high);
        into = *v;
        return std::nullopt;
    };
    if (key == "title")
        song.title = value;
    else if (key == "composer")
        song.composer = value;
    else if (key == "id")
        song.storeID = value;
    else if (key == "tempo")
        return number(song.tempo, 20, 400);
    else if (key == "melody-program")
        return number(song.melodyProgram, 0, 127);
    else if (key == "accompaniment-program")
        return number(song.accompanimentProgram, 0, 127);
    else if (key == "tile") {
        // The range check rules out zero before the remainder is taken. 12 is accepted and gives
        // tiles of 384 / 12 = 32 ticks; 5 is refused, as it leaves a fraction.
        if (auto bad = number(song.tileNote, 1, 32)) return bad;
        if (SongSource::TICKS_PER_WHOLE % song.tileNote) return std::string("tile must divide a whole note");
    } else if (key == "time") {
        const size_t slash = value.find('/');
        const int n = slash == std::string_view::npos ? 0 : Number(value.substr(0, slash)).value_or(0);
        const int d = slash == std::string_view::npos ? 0 : Number(value.substr(slash + 1)).value_or(0);
        // Only powers of two pass for the lower figure, because MIDI stores it as an exponent. A
        // missing slash or a part that is no number has become 0 and fails here too.
        if (n < 1 || n > 32 || (d != 1 && d != 2 && d != 4 && d != 8 && d != 16))
            return std::string("time must be like 4/4 or 6/8");
        song.numerator = n;
        song.denominator = d;
    }
    return std::nullopt;
}

// The line without its comment: '#' at the beginning of a word ('#' after a letter is a sharp).
std::string_view WithoutComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

// Hands the notes of one line to `voice`: tokens separated by spaces, except inside a chord's angle
// brackets. What is wrong with the line, or empty.
std::string ReadNotes(std::string_view line, VoiceReader& voice) {
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && std::isspace(static_cast<unsigned char>(line[p]))) ++p;
        if (p >= line.size()) break;
        size_t q = p;
        if (line[p] == '<') {
            // Jump to the closing bracket first, then on to the next blank, so that spaces within
            // the chord do not split it and a suffix stays attached: "<c4 e4>:8~" is one token.
            q = line.find('>', p);
            if (q == std::string_view::npos) return "chord without '>'";
        }
        while (q < line.size() && !std::isspace(static_cast<unsigned char>(line[q]))) ++q;
        std::string token(line.substr(p, q - p));
        std::replace(token.begin(), token.end(), '\t', ' ');
        p = q;
        if (std::string why = voice.Token(token); !why.empty()) return why + " ('" + token + "')";
    }
    return {};
}

}  // namespace

int SongSource::DenominatorExponent() const {
    // Counts up to the first power of two that reaches the denominator: 1 gives 0, 4 gives 2, 8
    // gives 3.
    int e = 0;
    while ((1 << e) < denominator) ++e;
    return e;
}

bool SongSource::Parse(std::string_view text, SongSource& out, std::string* error) {
    // Filled aside and moved to `out` only at the very end, so a failed parse leaves the caller's
    // song as it was.
    SongSource song;
    VoiceReader voice;
    int lineNumber = 0, lastLine = 0;
    bool melodySeen = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    static const std::string_view headers[] = {
        "title", "composer", "id", "tempo", "time", "tile", "melody-program", "accompaniment-program"};

    size_t at = 0;
    // With `<=` even empty text makes one pass; `at` then becomes size + 1, which ends the loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        line = Trim(WithoutComment(line));
        if (line.empty()) continue;
        lastLine = lineNumber;

        // Only the first colon separates a key, so "title: A: B" keeps "A: B" as its value. A line
        // of notes such as "c4:8 d4" yields the key "c4", matches no header and goes on to
        // ReadNotes.
        size_t colon = line.find(':');
        std::string_view key =
            colon == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, colon));
        if (key == "melody" || key == "accompaniment") {
            if (!Trim(line.substr(colon + 1)).empty()) return fail("notes of a voice start on the next line");
            // Has to be asked before the reader is replaced, which would forget the open tie; the
            // same test after the loop covers the last voice.
            if (voice.notes && !voice.tied.empty()) return fail("a tie runs off the end of the voice");
            if (key == "melody") {
                if (melodySeen) return fail("one melody only");
                melodySeen = true;
                voice = VoiceReader{};
                voice.notes = &song.melody;
            } else {
                song.accompaniment.emplace_back();
                voice = VoiceReader{};
                // Taken after emplace_back, which may move the earlier voices in memory and so
                // spoil pointers to them.
                voice.notes = &song.accompaniment.back();
            }
            // Ticks in a bar: 6/8 gives 384 / 8 * 6 = 288. Headers may not follow a voice because
            // a later time signature would not reach this figure.
            voice.barLength = TICKS_PER_WHOLE / song.denominator * song.numerator;
            voice.velocity = key == "melody" ? 100 : 72;
            continue;
        }
        if (std::find(std::begin(headers), std::end(headers), key) != std::end(headers)) {
            if (voice.notes) return fail("headers come before the voices");
            if (auto bad = SetHeader(song, key, Trim(line.substr(colon + 1)))) return fail(*bad);
            continue;
        }
        if (!voice.notes) return fail("'" + std::string(line) + "' is neither a header nor in a voice");

        if (std::string why = ReadNotes(line, voice); !why.empty()) return fail(why);
    }
    // What follows concerns the whole text, so point at the last line with content rather than at
    // trailing blanks or comments.
    lineNumber = lastLine;
    if (!voice.tied.empty()) return fail("a tie runs off the end of the voice");
    if (song.storeID.empty()) return fail("no id");
    if (song.title.empty()) return fail("no title");
    if (song.melody.empty()) return fail("no melody");
    out = std::move(song);
    return true;
}

int SongSource::LengthInTicks() const {
    int end = 0;
    // Rests store no note, so silence at the end of a voice does not count.
    for (auto& n : melody) end = std::max(end, n.tick + n.length);
    for (auto& v : accompaniment)
        for (auto& n : v) end = std::max(end, n.tick + n.length);
    return end;
}

std::vector<SongNote> SongSource::NoteTrack() const {
    // The melody's onsets with their notes, highest first.
    std::map<int, std::vector<SongNote>> onsets;
    for (const SongNote& n : melody) onsets[n.tick].push_back(n);
    // Seven eighths of a tile: with eighth-note tiles of 48 ticks, onsets must be at least 42
    // apart.
    const int least = int(std::floor(0.875 * TicksPerTile()));
    std::vector<std::pair<int, std::vector<SongNote>>> kept;
    for (auto& [tick, notes] : onsets) {
        // The distance is measured from the last kept onset, not the last one seen: with onsets at
        // 0, 24 and 48, 24 is dropped and 48 stays.
        if (!kept.empty() && tick - kept.back().first < least) continue;
        std::sort(notes.begin(), notes.end(),
                  [](const SongNote& a, const SongNote& b) { return a.pitch > b.pitch; });
        if (notes.size() > 2) notes.resize(2);
        kept.emplace_back(tick, notes);
    }
    std::vector<SongNote> track;
    for (size_t i = 0; i < kept.size(); ++i) {
        int length = 0;
        if (i + 1 < kept.size()) {
            // The gap replaces the written length, rests included: a quarter at 0 followed by an
            // onset at 192 lasts 192 ticks.
            length = kept[i + 1].first - kept[i].first;
        } else {
            for (auto& n : kept[i].second) length = std::max(length, n.length);
            length = std::max(length, TicksPerTile());
        }
        for (SongNote n : kept[i].second) {
            n.length = length;
            track.push_back(n);
        }
    }
    return track;
}

namespace {

// Note-offs before note-ons at the same tick, so a repeated note never closes its own successor.
void AddNotes(std::vector<Platform::MidiEvent>& events, const std::vector<SongNote>& notes, int channel) {
    for (const SongNote& n : notes) {
        events.push_back(Platform::MidiFileWriter::NoteOn(n.tick, channel, n.pitch, n.velocity));
        events.push_back(Platform::MidiFileWriter::NoteOff(n.tick + n.length, channel, n.pitch));
    }
}

void Order(std::vector<Platform::MidiEvent>& events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const Platform::MidiEvent& a, const Platform::MidiEvent& b) {
                         if (a.tick != b.tick) return a.tick < b.tick;
                         // Meta events come first and program changes next, so tempo and
                         // instrument are set before a note at tick 0 sounds. Two c4 quarters in a
                         // row give an off and an on at 96, in that order.
                         auto rank = [](const Platform::MidiEvent& e) {
                             return e.IsMeta() ? 0 : e.IsNoteOff() ? 2 : e.IsNoteOn() ? 3 : 1;
                         };
                         return rank(a) < rank(b);
                     });
}

}  // namespace

Platform::MidiFile SongSource::ToMidi(bool withNoteTrack) const {
    using W = Platform::MidiFileWriter;
    Platform::MidiFile file{1, TICKS_PER_QUARTER, {}};
    Platform::MidiTrack playback;
    playback.events.push_back(W::TrackName(0, title));
    playback.events.push_back(W::TimeSignature(0, numerator, DenominatorExponent()));
    // Microseconds per quarter note: 120 gives 500,000. Parse holds the tempo between 20 and 400,
    // so the result is at most 3,000,000 and fits the three bytes MIDI has for it.
    playback.events.push_back(W::Tempo(0, uint32_t(60000000 / tempo)));
    playback.events.push_back(W::ProgramChange(0, 0, melodyProgram));
    playback.events.push_back(W::ProgramChange(0, 1, accompanimentProgram));
    AddNotes(playback.events, melody, 0);
    for (auto& voice : accompaniment) AddNotes(playback.events, voice, 1);
    // Sorted before the end marker is added: a meta event ranks first within its tick, while the
    // marker has to close the track.
    Order(playback.events);
    // Half a bar of silence at the end lets the last notes ring out in the rendered audio.
    playback.events.push_back(W::Meta(LengthInTicks() + TICKS_PER_WHOLE / denominator * numerator / 2,
                                      Platform::MidiEvent::META_END_OF_TRACK, {}));
    // The order of the two pushes fixes the positions MidiLevelNotes relies on: playback at 0,
    // note track at 1.
    file.tracks.push_back(std::move(playback));
    if (withNoteTrack) {
        Platform::MidiTrack notes;
        notes.events.push_back(W::TrackName(0, "tiles"));
        AddNotes(notes.events, NoteTrack(), 0);
        Order(notes.events);
        file.tracks.push_back(std::move(notes));
    }
    return file;
}

}  // namespace Vantu::Keyfall
