/*
 * Turns a level's note list into tiles, or takes the list stored earlier for the same song
 * version. When no stored list matches, a routine started on the engine walks the notes in groups
 * that begin together, makes up to two tiles from a group and fills each tile with the playback
 * notes of its tick window. The finished list is stored with the song's data, which lets a later
 * call for that version skip the work. Both note lists must be in time order: grouping compares
 * neighbours, and the window search stops at the first note past the end.
 */
#include "content/midi/TilePreparation.h"

#include <charconv>

#include "content/tiles/SaveBinarySongDataSystem.h"
#include "content/tiles/SongTileData.h"
#include "platform/Log.h"
#include "platform/core/Time.h"

namespace Vantu::Keyfall {
namespace {

// Notes before `from` are passed over and the scan ends at the first one at or past `to`. With a
// window of 96 to 192 and notes at 0, 96, 144 and 192, the tile gets those at 96 and 144 and the
// result is 3. A note exactly at `from` is added before `to` is looked at, so even a window of no
// length takes it.
template <class Key, class Value>
int AddConcurrent(TileData& tile, const std::vector<NoteData>& playbackData, Value from, Value to,
                  int startSearchIndex, Key key) {
    if (playbackData.empty()) return 0;
    if (startSearchIndex < 0) startSearchIndex = 0;
    if (size_t(startSearchIndex) >= playbackData.size()) return -1;
    for (size_t n = size_t(startSearchIndex); n < playbackData.size(); ++n) {
        const NoteData& note = playbackData[n];
        Value at = key(note);
        if (at == from) {
            tile.notes.push_back(note);
        } else if (at > from) {
            if (at >= to) return int(n);
            tile.notes.push_back(note);
        }
    }
    return -1;
}

std::string Shortest(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

int TilePreparation::AddConcurrentMidiDataByTick(TileData& tile, const std::vector<NoteData>& playbackData,
                                                 int tickAppear, int tickEnd, int startSearchIndex) {
    return AddConcurrent(tile, playbackData, tickAppear, tickEnd, startSearchIndex,
                         [](const NoteData& n) { return n.tickAppear; });
}

// Times are compared as exact floats, so a note counts as the window's first only when its
// timeAppear is the very same value.
int TilePreparation::AddConcurrentMidiDataByTime(TileData& tile, const std::vector<NoteData>& playbackData,
                                                 float timeAppear, float timeEnd, int startSearchIndex) {
    return AddConcurrent(tile, playbackData, timeAppear, timeEnd, startSearchIndex,
                         [](const NoteData& n) { return n.timeAppear; });
}

void TilePreparation::checkLeastDuration(const std::vector<TileData>& listTilesData) {
    if (listTilesData.empty()) {
        Platform::Log::Warning("Min duration: the tile list is empty");
        return;
    }
    const TileData* least = &listTilesData.front();
    for (const TileData& tile : listTilesData)
        if (tile.durationInTicks < least->durationInTicks) least = &tile;
    Platform::Log::Info("Min duration in ticks is " + std::to_string(least->durationInTicks) + " at time " +
                        Shortest(least->startTime));
}

// With a matching stored list onComplete runs before this returns and onProgress is not called;
// otherwise both are called from the routine. Without a current level the routine still runs, on
// empty note lists, and leaves the tile list empty.
void TilePreparation::PrepareTileData(Platform::Behaviour& engine, const TilePreparationTarget& target,
                                      ProgressCallback onProgress, CompleteCallback onComplete,
                                      ErrorCallback onError) {
    const LevelDataModel* level = target.currentLevelData;
    if (level) {
        auto stored = SaveBinarySongDataSystem::LoadTileData(level->songData.storeID);
        if (stored && stored->songDataModel.version == level->songData.version) {
            *target.listTilesData = std::move(stored->titledata);
            if (onComplete) onComplete();
            return;
        }
    }
    // The routine gets its own copies, so later changes to the level's notes cannot disturb it
    // between frames.
    std::vector<NoteData> noteData, playbackData;
    float bpm = 0;
    if (level) {
        noteData = level->noteData;
        playbackData = level->playbackData;
        bpm = level->BPM;
    }
    engine.StartCoroutine(PrepareTileData(target, std::move(noteData), std::move(playbackData), bpm,
                                          std::move(onProgress), std::move(onComplete), std::move(onError)));
}

// The parameters are taken by value because they live on in the coroutine across its pauses. What
// target points to is not copied and must stay alive until the end.
Platform::Routine TilePreparation::PrepareTileData(TilePreparationTarget target,
                                                   std::vector<NoteData> noteData,
                                                   std::vector<NoteData> playbackData, float /*BPM*/,
                                                   ProgressCallback onProgress, CompleteCallback onComplete,
                                                   ErrorCallback /*onError*/) {
    std::vector<TileData>& list = *target.listTilesData;
    list = {};
    list.reserve(TILE_CAPACITY);
    double lastPause = Platform::Time::realtimeSinceStartupAsDouble();
    const int count = int(noteData.size());

    int i = 0;
    while (i < count) {
        const int g = i;
        const NoteData current = noteData[size_t(i)];

        // While frames come quickly the work is spread one group per frame; after one gap of more
        // than the threshold the rest is done at once.
        double now = Platform::Time::realtimeSinceStartupAsDouble();
        // lastPause moves only in this branch. After one gap above the threshold it stays behind,
        // so later gaps are larger still and the routine no longer pauses. Progress counts the
        // notes before this group: two pairs report 0 and 0.5, and 1 is not reported.
        if (now - lastPause <= PAUSE_THRESHOLD) {
            lastPause = now;
            if (onProgress) onProgress(float(i) / float(count));
            co_await Platform::NextFrame();
        }

        while (i + 1 < count && noteData[size_t(i + 1)].timeAppear == current.timeAppear) ++i;
        // i now stands on the group's last note. next is the first note of the following group, or
        // the group's own last note when a chord ends the list; a lone last note has none, and its
        // window ends with the note itself.
        const NoteData* next = nullptr;
        if (i + 1 < count)
            next = &noteData[size_t(i + 1)];
        else if (i > g)
            next = &noteData[size_t(i)];
        // One less than the group's size: 0 for a single note, 1 for a pair, 2 for a chord of
        // three.
        const int k = i - g;
        const int endOfNote = current.tickAppear + current.durationInTick;

        for (int j = g; j <= i; ++j) {
            TileData tile;
            tile.type = TileType::Normal;
            tile.startTime = current.timeAppear;
            tile.startTimeInTicks = float(current.tickAppear);
            tile.soundDelay = 0;
            int from = 0, to = 0;
            if (k == 0) {
                tile.subType = TileType::Normal;
                from = current.tickAppear;
                to = next ? next->tickAppear : endOfNote;
            } else if (k == 1) {
                tile.subType = TileType::Dual;
                const int half = int(current.durationInTick * 0.5);
                // Parity is that of the position in the whole list, and a pair's two positions
                // always differ in it, so each half is made once. For a pair at tick 480 lasting
                // 96 with the next group at 576, the even one takes 480 to 528 and the odd one 528
                // to 576.
                if (j % 2 == 0) {
                    from = current.tickAppear;
                    to = from + half;
                } else {
                    tile.soundDelay = current.duration * 0.5f;
                    from = current.tickAppear + half;
                    to = next ? next->tickAppear : endOfNote;
                }
            } else if (k == 2) {
                // A chord of three makes one big tile, at its first position.
                if (list.size() < 2 || list.back().startTimeInTicks == float(current.tickAppear)) continue;
                // Once the chord's first note has added its tile, the list ends with this start
                // tick and the check above turns the other two away. That check also skips such
                // chords while the list holds fewer than two tiles.
                tile.subType = TileType::Big;
                from = current.tickAppear;
                to = next ? next->tickAppear : endOfNote;
            } else {
                // Groups of four or more notes make no tile.
                continue;
            }
            if (from < 0 || to < 0) continue;

            // The search begins at the note's own position j, so no playback note of this window
            // may stand earlier than j in playbackData.
            AddConcurrentMidiDataByTick(tile, playbackData, from, to, j);
            tile.durationInTicks = current.durationInTick;
            tile.duration = current.duration;
            // Both limits are inclusive for normal tiles: with 48 and 96, a length of 47 is
            // dropped, 48 and 96 are Normal and 97 is a LongNote.
            if (tile.durationInTicks < target.minTickPerTile) continue;
            tile.type = tile.durationInTicks > target.maxTickPerTile ? TileType::LongNote : TileType::Normal;
            list.push_back(std::move(tile));
            if (size_t(i) < list.size()) list[size_t(i)].index = i;
        }
        ++i;
    }

    SongTileData document;
    document.titledata = list;
    if (target.currentLevelData) {
        // The song data saved here carries the version that the next PrepareTileData call
        // compares. The level is read only now, after all the pauses, so it must still exist.
        document.songDataModel = target.currentLevelData->songData;
        SaveBinarySongDataSystem::SaveTileData(document, document.songDataModel.storeID);
    } else {
        Platform::Log::Warning("Prepared tile list not stored: no current level");
    }
    co_await Platform::NextFrame();
    if (onComplete) onComplete();
}

}  // namespace Vantu::Keyfall
