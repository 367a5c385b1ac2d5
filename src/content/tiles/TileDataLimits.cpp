/*
 * Turns a song record or a whole tile document into either nothing or the first problem found,
 * worded with the field's path, the value and its limits. CheckDocument runs CheckSong first, and
 * the order matters: the pace and the long-tile length are both divided by tickPerTile, which must
 * be known to be at least 1 by then. The checks keep no state and change nothing in what they are
 * given.
 */
#include "content/tiles/TileDataLimits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Vantu::Keyfall {

namespace {

template <class T>
std::string Text(T value) {
    // The shortest round-trip form of a double takes at most 24 characters, so 32 are enough.
    // to_chars writes no terminating zero, hence the string is built up to result.ptr.
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

template <class T>
std::string Outside(T value, T low, T high) {
    return Text(value) + " is outside " + Text(low) + " to " + Text(high);
}

// NaN is outside every range.
template <class T>
bool Within(T value, T low, T high) {
    return value >= low && value <= high;
}

TileDataProblem Problem(std::string field, std::string reason, int speedIndex = -1) {
    return {std::move(field), speedIndex, std::move(reason)};
}

// The run engine reads the speed table only when its first factor is not 0 (a 0 there stands for the
// default table); then its first five entries are the factors of the run.
bool SpeedTableRead(const SongDataModel& song) {
    // A NaN first factor is unequal to 0, so the table counts as read and CheckSong refuses it at
    // index 0.
    return !song.speedTable.empty() && song.speedTable[0] != 0.0f;
}

size_t SpeedEntriesRead(const SongDataModel& song) {
    if (!SpeedTableRead(song)) return 0;
    // A table of three entries gives 3, one of eight gives 5, so callers can index without a
    // further bounds check.
    return std::min<size_t>(song.speedTable.size(), TileDataLimits::SPEED_TABLE_ENTRIES);
}

std::optional<TileDataProblem> Prefixed(std::optional<TileDataProblem> problem, const char* prefix) {
    if (problem) problem->field = prefix + problem->field;
    return problem;
}

}  // namespace

std::optional<TileDataProblem> TileDataLimits::CheckSong(const SongDataModel& song) {
    if (!Within(song.tickPerTile, MIN_TICK_PER_TILE, MAX_TICK_PER_TILE))
        return Problem("tickPerTile", Outside(song.tickPerTile, MIN_TICK_PER_TILE, MAX_TICK_PER_TILE));
    if (!Within(song.speedModifier, MIN_SPEED, MAX_SPEED))
        return Problem("speedModifier", Outside(song.speedModifier, MIN_SPEED, MAX_SPEED));
    // {0, 50} passes because no entry is read, while {1, 1.2, 0} is refused at speedTable[2].
    for (size_t i = 0; i < SpeedEntriesRead(song); ++i) {
        const float factor = song.speedTable[i];
        if (!Within(factor, MIN_SPEED, MAX_SPEED))
            return Problem("speedTable[" + Text(i) + "]", Outside(factor, MIN_SPEED, MAX_SPEED),
                           static_cast<int>(i));
    }
    return std::nullopt;
}

std::optional<TileDataProblem> TileDataLimits::CheckDocument(const SongTileData& document) {
    if (auto problem = Prefixed(CheckSong(document.songDataModel), "songDataModel.")) return problem;
    // Written as a negation so that NaN is refused too. An infinite BPM gets past here but fails
    // the pace range below.
    if (!(document.BPM > 0)) return Problem("BPM", Text(document.BPM) + " does not move the board");
    if (!Within(document.tickPerQuarterNote, 1, MAX_TICK_PER_QUARTER_NOTE))
        return Problem("tickPerQuarterNote",
                       Outside(document.tickPerQuarterNote, 1, MAX_TICK_PER_QUARTER_NOTE));
    if (!Within(document.denominator, 0, MAX_DENOMINATOR))
        return Problem("denominator", Outside(document.denominator, 0, MAX_DENOMINATOR));
    if (document.titledata.empty()) return Problem("titledata", "no tiles");

    // The pace the run engine computes from these values, in rows a second at factor 1.
    const SongDataModel& song = document.songDataModel;
    // The leading double keeps the whole product out of integer arithmetic. BPM 120, 480 ticks a
    // quarter, denominator 2, tickPerTile 480 and speedModifier 1 give 2 * 480 * 4 / 4 / 480 = 2
    // rows a second.
    const double rowsPerSecond = static_cast<double>(document.BPM) / 60.0 * document.tickPerQuarterNote *
                                 4.0 / std::ldexp(1.0, document.denominator) / song.tickPerTile *
                                 song.speedModifier;
    const auto paceProblem = [&](double factor) -> std::optional<TileDataProblem> {
        const double rows = rowsPerSecond * factor;
        if (Within(rows, MIN_ROWS_PER_SECOND, MAX_ROWS_PER_SECOND)) return std::nullopt;
        return Problem("BPM", "with tickPerQuarterNote " + Text(document.tickPerQuarterNote) +
                                  ", denominator " + Text(document.denominator) +
                                  ", songDataModel.tickPerTile " + Text(song.tickPerTile) +
                                  " and speed factor " + Text(factor) + " the board moves " + Text(rows) +
                                  " rows a second, outside " + Text(MIN_ROWS_PER_SECOND) + " to " +
                                  Text(MAX_ROWS_PER_SECOND));
    };
    // Values inside their own limits can still multiply to a bad pace: 20 rows a second passes at
    // factor 1, but a table entry of 2 makes it 40 and is refused.
    if (auto problem = paceProblem(1.0)) return problem;
    for (size_t i = 0; i < SpeedEntriesRead(song); ++i)
        if (auto problem = paceProblem(song.speedTable[i])) return problem;

    for (size_t i = 0; i < document.titledata.size(); ++i) {
        const TileData& tile = document.titledata[i];
        if (tile.type != TileType::LongNote) continue;
        // Divided as doubles so a fraction of a row counts: at 480 ticks a tile, 480000 ticks are
        // exactly 1000 rows and pass, 480001 are refused.
        const double rows = static_cast<double>(tile.durationInTicks) / song.tickPerTile;
        if (rows > MAX_LONG_TILE_ROWS)
            return Problem("titledata[" + Text(i) + "].durationInTicks",
                           Text(tile.durationInTicks) + " ticks make a long tile of " + Text(rows) +
                               " rows, more than " + Text(MAX_LONG_TILE_ROWS));
    }
    return std::nullopt;
}

}  // namespace Vantu::Keyfall
