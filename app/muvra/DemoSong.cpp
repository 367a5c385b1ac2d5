/*
 * Makes a song without any files: Tiles writes the notes of a fixed melody, and Music renders
 * those same notes as sound. Both use the times stored in the tiles, so what is heard lines up
 * with what is played.
 */
#include "DemoSong.h"

#include <cmath>

namespace MuvraApp {

using Vantu::Keyfall::TileType;

Vantu::Keyfall::SongTileData DemoSong::Tiles() {
    Vantu::Keyfall::SongTileData doc;
    doc.songDataModel.storeID = "demo";
    doc.songDataModel.name = "Demo";
    doc.songDataModel.version = 1;
    doc.songDataModel.tickPerTile = 96;
    doc.songDataModel.speedModifier = 1;
    doc.songDataModel.speedTable = {1.0f, 1.15f, 1.25f, 1.35f, 1.45f};
    doc.BPM = 120;
    // At 120 beats a minute a quarter note lasts 0.5 s, so 96 ticks per quarter are 192 ticks per
    // second, the factor used for the start ticks below.
    doc.tickPerQuarterNote = 96;
    doc.denominator = 2;
    // A rising and falling line in C major, a long tile every eighth beat.
    const int melody[] = {60, 64, 67, 72, 71, 67, 64, 62, 60, 65, 69, 72, 74, 72, 69, 65};
    float t = 0;
    // Each group of eight lasts 7 × 0.5 + 1 = 4.5 s, so the 96 tiles fill 54 s.
    for (int i = 0; i < 96; ++i) {
        Vantu::Keyfall::TileData tile;
        bool isLong = i % 8 == 7;
        tile.type = isLong ? TileType::LongNote : TileType::Normal;
        // Hits tiles 10, 26, 42 and so on; these are never the long ones, since 10 % 8 is 2 and
        // not 7.
        tile.subType = i % 16 == 10 ? TileType::Dual : TileType::Normal;
        tile.duration = isLong ? 1.0f : 0.5f;
        tile.durationInTicks = isLong ? 192 : 96;
        tile.startTime = t;
        tile.startTimeInTicks = t * 192;
        tile.index = i;
        NoteData n;
        n.timeAppear = t;
        n.nodeID = melody[i % 16];
        n.duration = tile.duration;
        n.durationInTick = tile.durationInTicks;
        n.volume = 0.8f;
        tile.notes.push_back(n);
        doc.titledata.push_back(tile);
        t += tile.duration;
    }
    return doc;
}

std::shared_ptr<Platform::AudioClip> DemoSong::Music(const Vantu::Keyfall::SongTileData& tiles) {
    const int rate = 44100;
    float length = 0;
    for (auto& t : tiles.titledata) length = std::max(length, t.startTime + t.duration);
    // Two floats per frame, with half a second added for the last note to fade: 54.5 s × 44100 × 2
    // = 4,806,900 values. No tiles at all gives half a second of silence.
    std::vector<float> data(static_cast<size_t>((length + 0.5f) * rate) * 2, 0.0f);
    for (auto& t : tiles.titledata)
        for (auto& n : t.notes) {
            // Equal temperament from note 69 at 440 Hz: note 60 gives about 261.6 Hz, and 12 more
            // doubles it.
            double f = 440.0 * std::pow(2.0, (n.nodeID - 69) / 12.0);
            size_t from = static_cast<size_t>(n.timeAppear * rate);
            // Each note sounds 0.3 s past its tile and overlaps the next one, which is why samples
            // are added and not assigned.
            size_t frames = static_cast<size_t>((n.duration + 0.3f) * rate);
            for (size_t i = 0; i < frames && (from + i) * 2 + 1 < data.size(); ++i) {
                double s = static_cast<double>(i) / rate;
                // A quick attack, an exponential fall, and two overtones for a little body.
                double env = std::min(1.0, s * 200) * std::exp(-s * 3.0);
                double v = env * (std::sin(2 * M_PI * f * s) + 0.35 * std::sin(4 * M_PI * f * s) +
                                  0.12 * std::sin(6 * M_PI * f * s));
                // The bass an octave below on the first beat of each bar.
                if (t.index % 4 == 0) v += 0.5 * env * std::sin(M_PI * f * s);
                // With the bass, the parts of one note sum to at most 1.97, so it stays under
                // about 0.43 and leaves room for overlapping tails.
                float x = static_cast<float>(0.22 * v);
                data[(from + i) * 2] += x;
                data[(from + i) * 2 + 1] += x;
            }
        }
    return std::make_shared<Platform::AudioClip>("demo", 2, rate, std::move(data));
}

}  // namespace MuvraApp
