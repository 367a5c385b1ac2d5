/*
 * Fills one SongTileData through chained calls. The constructor sets song and timing defaults,
 * Tile appends a tile with a single matching note, and Normal, Dual, Long and Normals are
 * shorthands that end up in Tile. Build, Text and Level read the same document, so they reflect
 * the calls made up to then.
 */
#pragma once
// Small tile-data documents made in code: a song, its timing and its tiles one by one, each tile
// starting where the previous one ends unless a start is given.
#include <string>
#include <utility>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "content/tiles/SongTileData.h"

namespace MuvraTest {

class TileDocumentBuilder {
public:
    using TileType = Vantu::Keyfall::TileType;

    explicit TileDocumentBuilder(std::string storeID = "song", int version = 1, int tickPerTile = 96) {
        doc_.songDataModel.storeID = std::move(storeID);
        // Read back from the document because the parameter has just been moved from.
        doc_.songDataModel.name = doc_.songDataModel.storeID;
        doc_.songDataModel.version = version;
        doc_.songDataModel.tickPerTile = tickPerTile;
        doc_.songDataModel.speedModifier = 1;
        doc_.songDataModel.speedTable = {1.0f, 1.2f, 1.3f, 1.4f, 1.5f};
        doc_.BPM = 120;
        doc_.tickPerQuarterNote = 96;
        doc_.denominator = 2;
    }
    TileDocumentBuilder& Timing(float bpm, int tickPerQuarterNote, int denominator) {
        doc_.BPM = bpm;
        doc_.tickPerQuarterNote = tickPerQuarterNote;
        doc_.denominator = denominator;
        return *this;
    }
    TileDocumentBuilder& SpeedTable(std::vector<float> table) {
        doc_.songDataModel.speedTable = std::move(table);
        return *this;
    }
    TileDocumentBuilder& SpeedModifier(float modifier) {
        doc_.songDataModel.speedModifier = modifier;
        return *this;
    }
    // A tile of `seconds`; start < 0 continues right after the previous tile.
    TileDocumentBuilder& Tile(TileType type, TileType subType, float seconds, int ticks, float start = -1) {
        Vantu::Keyfall::TileData t;
        t.type = type;
        t.subType = subType;
        t.startTime = start >= 0 ? start : next_;
        t.duration = seconds;
        t.durationInTicks = ticks;
        // At the constructor's 120 BPM and 96 ticks per quarter note a second holds 2 × 96 = 192
        // ticks, so a tile at 0.5 s starts at tick 96.
        t.startTimeInTicks = t.startTime * 192;
        t.index = static_cast<int>(doc_.titledata.size());
        NoteData n;
        n.timeAppear = t.startTime;
        // The IDs run from 60 to 71 and start over, so the tile with index 13 gets 61.
        n.nodeID = 60 + t.index % 12;
        n.duration = seconds;
        n.durationInTick = ticks;
        n.volume = 0.8f;
        t.notes.push_back(n);
        // An explicit start moves this too: a 0.5 s tile placed at 3 makes the next one begin at
        // 3.5.
        next_ = t.startTime + seconds;
        doc_.titledata.push_back(std::move(t));
        return *this;
    }
    TileDocumentBuilder& Normal(float start = -1) {
        return Tile(TileType::Normal, TileType::Normal, 0.5f, doc_.songDataModel.tickPerTile, start);
    }
    TileDocumentBuilder& Dual(float start = -1) {
        return Tile(TileType::Normal, TileType::Dual, 0.5f, doc_.songDataModel.tickPerTile, start);
    }
    // The tile lasts 1 s whatever ticks says; the two lengths are independent here.
    TileDocumentBuilder& Long(int ticks, float start = -1) {
        return Tile(TileType::LongNote, TileType::Normal, 1.0f, ticks, start);
    }
    TileDocumentBuilder& Normals(int count) {
        for (int i = 0; i < count; ++i) Normal();
        return *this;
    }

    // A reference into the builder: it must not outlive it, and later calls show through it.
    const Vantu::Keyfall::SongTileData& Build() const { return doc_; }
    std::string Text() const { return Vantu::Keyfall::SaveBinarySongDataSystem::WriteDocument(doc_); }
    // The level record a run of this song gets (same song, same version).
    Vantu::Keyfall::LevelDataModel Level() const {
        Vantu::Keyfall::LevelDataModel level;
        level.songData = doc_.songDataModel;
        level.denominator = doc_.denominator;
        return level;
    }

private:
    Vantu::Keyfall::SongTileData doc_;
    float next_ = 0;
};

}  // namespace MuvraTest
