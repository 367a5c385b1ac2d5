#pragma once
// The values a song needs before its tiles can be played: a tempo and tick lengths that move the board
// forward at a pace a player can follow, speeds that neither stop it nor outrun every touch, and at
// least one tile. A document or a catalogue record outside these limits is refused when it is read,
// naming the field at fault, instead of giving a board that stands still, scrolls backwards or loses
// every run.
#include <optional>
#include <string>

#include "content/tiles/SongDataModel.h"
#include "content/tiles/SongTileData.h"

namespace Vantu::Keyfall {

// The field at fault and why.
struct TileDataProblem {
    std::string
        field;  // the record's field, e.g. "tickPerTile", "speedTable[2]", "titledata[4].durationInTicks"
    int speedIndex = -1;  // for a speed table entry: which one (0–4)
    std::string reason;   // "-96 is outside 1 to 524272"
    std::string Text() const { return field + ": " + reason; }
};

class TileDataLimits {
public:
    // Ticks of one tile: at least one, at most 16 quarter notes at the finest division a standard MIDI
    // file can hold (32767 ticks a quarter).
    static constexpr int MIN_TICK_PER_TILE = 1;
    static constexpr int MAX_TICK_PER_TILE = 16 * 32767;
    // The song's speed factor and the five factors of its speed table. A table whose first factor is
    // exactly 0 is replaced by the default table at every reset, so its other entries are not read.
    static constexpr float MIN_SPEED = 0.1f;
    static constexpr float MAX_SPEED = 10.0f;
    static constexpr int SPEED_TABLE_ENTRIES = 5;
    // The document's timing.
    static constexpr int MAX_TICK_PER_QUARTER_NOTE = 32767;
    static constexpr int MAX_DENOMINATOR = 6;  // a 64th note as the beat
    // Rows the board moves a second at each factor of the speed table: a run must move (a tenth of a row
    // a second is a tile every ten seconds) and stay within reach of a perfect player at 60 frames a
    // second (30 rows a second is half a row a frame).
    static constexpr double MIN_ROWS_PER_SECOND = 0.1;
    static constexpr double MAX_ROWS_PER_SECOND = 30;
    // A long tile longer than this many rows cannot be held to its end in any run.
    static constexpr int MAX_LONG_TILE_ROWS = 1000;

    // The catalogue's values of a song: tickPerTile, speedModifier and the speed table.
    static std::optional<TileDataProblem> CheckSong(const SongDataModel& song);
    // A whole document: its song record (fields prefixed "songDataModel."), its timing, the pace it
    // gives, and its tiles.
    static std::optional<TileDataProblem> CheckDocument(const SongTileData& document);
};

}  // namespace Vantu::Keyfall
