#include "content/files/LevelLoader.h"

#include "content/files/AssetDownloader.h"
#include "content/files/SessionLevelSource.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/storage/ContentSettings.h"

namespace Vantu::Keyfall {
using Utils::AssetDownloader;

void LevelLoader::OnDestroy() {
    *alive_ = false;
}

void LevelLoader::DownLoadAndCacheSongData(const SongDataModel& songData) {
    m_levelData = std::make_shared<LevelDataModel>();
    m_levelData->songData = songData;
    Platform::Log::Info("DownLoadAndCacheSongData " + songData.songURL);
    hostUrl = Platform::ContentSettings::BaseUrl() + "songs/";

    std::weak_ptr<bool> alive = alive_;
    auto live = [alive] {
        auto a = alive.lock();
        return a && *a;
    };
    std::string storeID = songData.storeID;
    // A player's own song carries the address of its file on the device.
    const bool absolute = songData.songURL.find("://") != std::string::npos;
    AssetDownloader::Instance().DownloadAndCacheLevelData(
        absolute ? songData.songURL : hostUrl + songData.songURL, storeID, songData.version,
        [this, live](float p) {
            if (live()) OnDownloadSongProgress.Dispatch(p);
        },
        [this, live](const std::string& message) {
            if (live()) OnDownloadSongError.Dispatch(message);
        },
        [this, live, storeID](Platform::AudioClipPtr clip, const std::string& text) {
            if (live()) OnSongDataArrived(std::move(clip), text, storeID);
        },
        [this, live] {
            if (live()) OnSongDownloadFinished.Dispatch();
        },
        true, DOWNLOAD_TIMEOUT);
}

void LevelLoader::OnSongDataArrived(Platform::AudioClipPtr clip, const std::string& text,
                                    const std::string& storeID) {
    // The run plays the session's level; without one (no game manager yet) the level made here.
    if (auto* session = world().Service<SessionLevelSlot>().source)
        if (auto level = session->SessionLevel()) m_levelData = std::move(level);
    std::string error;
    auto document = SaveBinarySongDataSystem::ParseDocument(text, &error);
    if (!document) {
        Platform::Log::Error("Tile data of " + storeID + " does not read: " + error);
        AssetDownloader::Forget(storeID);
        OnDownloadSongError.Dispatch("The song's tile data could not be read (" + error + ")");
        return;
    }
    OnSongParsed.Dispatch(true, m_levelData, std::make_shared<const SongTileData>(std::move(*document)),
                          std::move(clip));
}

}  // namespace Vantu::Keyfall
