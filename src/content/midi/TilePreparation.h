#pragma once
// The engine's preparation of a tile list from a level's note data. KeyfallGamePlay's PrepareTileData
// operations, AddConcurrentMidiDataByTick/ByTime and checkLeastDuration forward here with the
// engine's own fields (TilePreparationTarget).
#include <functional>
#include <string>
#include <vector>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/NoteData.h"
#include "content/tiles/TileData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace Vantu::Keyfall {

// The engine fields the preparation reads and writes; the engine outlives the routine.
struct TilePreparationTarget {
    int minTickPerTile = 0;
    int maxTickPerTile = 0;
    const LevelDataModel* currentLevelData = nullptr;  // its song names and versions the stored list
    std::vector<TileData>* listTilesData = nullptr;    // refilled from empty as the routine runs
};

class TilePreparation {
public:
    static constexpr size_t TILE_CAPACITY = 1000;
    static constexpr double PAUSE_THRESHOLD = 1.0;  // seconds of real time

    using ProgressCallback = std::function<void(float)>;
    using CompleteCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string&)>;

    // Takes the list stored for the current song when its version matches; otherwise starts the
    // preparation routine on `engine` for the level's noteData and playbackData. onError is never called.
    static void PrepareTileData(Platform::Behaviour& engine, const TilePreparationTarget& target,
                                ProgressCallback onProgress, CompleteCallback onComplete,
                                ErrorCallback onError);

    // The preparation routine, not started: one note group per frame while frames come quickly,
    // progress at each pause, then the list is stored under the song's storeID, one frame passes and
    // onComplete is called. BPM and onError are not used.
    static Platform::Routine PrepareTileData(TilePreparationTarget target, std::vector<NoteData> noteData,
                                             std::vector<NoteData> playbackData, float BPM,
                                             ProgressCallback onProgress, CompleteCallback onComplete,
                                             ErrorCallback onError);

    // Adds the playback notes of the window [tickAppear, tickEnd) to the tile, searching from
    // startSearchIndex. Returns the position of the first note at or past the window's end, -1 when
    // the list ran out (or the search started past it), 0 for an empty list.
    static int AddConcurrentMidiDataByTick(TileData& tile, const std::vector<NoteData>& playbackData,
                                           int tickAppear, int tickEnd, int startSearchIndex);
    static int AddConcurrentMidiDataByTime(TileData& tile, const std::vector<NoteData>& playbackData,
                                           float timeAppear, float timeEnd, int startSearchIndex);

    // Logs the shortest tile (the first of equally short ones).
    static void checkLeastDuration(const std::vector<TileData>& listTilesData);
};

}  // namespace Vantu::Keyfall
