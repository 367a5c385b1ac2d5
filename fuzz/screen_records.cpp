// The records the screens are handed, read from files and downloads: the song of a list item, the level
// the game screen plays, the trivia of the loading screen and the newly-unlocked list the results build
// from a catalogue. Any text reads as no record or a record and writes back; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/posters/TriviaDataModel.h"
#include "content/tiles/LevelDataModel.h"
#include "content/tiles/SongDataModel.h"
#include "economy/NewlyUnlockedSongModel.h"
#include "platform/Json.h"

namespace {

// The home list's songs as one record.
struct SongList {
    std::vector<Vantu::Keyfall::SongDataModel> songs;
    MUVRA_RECORD(SongList, songs)
};

template <class T>
bool ReadAndRoundTrip(std::string_view text, T& record) {
    if (!Platform::Json::FromText(text, record)) return false;
    T again;
    Platform::Json::FromText(Platform::Json::ToText(record), again);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    Vantu::Keyfall::LevelDataModel level;
    ReadAndRoundTrip(text, level);
    Vantu::Keyfall::TriviaDataModel trivia;
    ReadAndRoundTrip(text, trivia);
    SongList list;
    if (ReadAndRoundTrip(text, list)) {
        const auto& catalogue = list.songs;
        std::vector<std::string> bought;
        for (size_t i = 0; i < catalogue.size(); i += 2) bought.push_back(catalogue[i].storeID);
        for (int before : {-1, 0, 5})
            for (int after : {0, 3, 1 << 30})
                Vantu::Keyfall::NewlyUnlockedSongModel::Collect(before, after, catalogue, bought);
    }
    return 0;
}
