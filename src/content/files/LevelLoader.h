#pragma once
// The song download of the game screen: audio and tile data of a catalogue record through the
// downloader, reported through four events. A tile-data text that does not read as a document is
// reported as a download error, and its cache entry dropped so that a retry fetches it again. A
// catalogue address the game does not fetch (another scheme than the content server's) is reported
// the same way, without a request.
#include <memory>
#include <optional>
#include <string>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/SongTileData.h"
#include "events/Signal.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class LevelLoader : public Platform::Behaviour {
public:
    static constexpr float DOWNLOAD_TIMEOUT = 15.0f;

    static inline int NoteTrack = 1;
    static inline int PlaybackTrack = 0;
    std::shared_ptr<LevelDataModel> m_levelData;
    std::string hostUrl;  // the content server's base URL + "songs/", set at every download

    Framework::Events::Signal<std::string> OnDownloadSongError;
    Framework::Events::Signal<bool, std::shared_ptr<LevelDataModel>, std::shared_ptr<const SongTileData>,
                              Platform::AudioClipPtr>
        OnSongParsed;
    Framework::Events::Signal<float> OnDownloadSongProgress;
    Framework::Events::Signal<> OnSongDownloadFinished;
    // The tile data arrived but does not read. Without a listener it is reported as a download error.
    Framework::Events::Signal<std::string> OnSongParseError;

    void DownLoadAndCacheSongData(const SongDataModel& songData);

    // Where the song's audio is fetched from: below `hostUrl` for a plain path; an absolute address only
    // in the content server's own scheme (file:// only when the content itself is file://), or a
    // player's own song in the data folder. Nullopt (and *why) for any other address.
    static std::optional<std::string> AudioAddress(const SongDataModel& songData, const std::string& hostUrl,
                                                   std::string* why);

private:
    void OnSongDataArrived(Platform::AudioClipPtr clip, const std::string& text, const std::string& storeID);
};

}  // namespace Vantu::Keyfall
