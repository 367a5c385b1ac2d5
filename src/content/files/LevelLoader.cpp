#include "content/files/LevelLoader.h"

#include "content/catalogue/LocalCatalogue.h"
#include "content/files/AssetDownloader.h"
#include "content/files/FileUtilities.h"
#include "content/files/SessionLevelSource.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/storage/ContentSettings.h"

namespace Vantu::Keyfall {
using Utils::AssetDownloader;

namespace {
std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "http" of "http://host/x"; empty for an address with no scheme.
std::string SchemeOf(std::string_view url) {
    auto colon = url.find("://");
    return colon == std::string_view::npos ? std::string() : Lowered(url.substr(0, colon));
}
}  // namespace

std::optional<std::string> LevelLoader::AudioAddress(const SongDataModel& songData,
                                                     const std::string& hostUrl, std::string* why) {
    const std::string& songURL = songData.songURL;
    if (!LocalCatalogue::IsAbsoluteUrl(songURL)) return hostUrl + songURL;
    // The player's own songs carry the address of their file in the data folder.
    const std::string ownFolder =
        Platform::ContentSettings::FolderUrl(Utils::FileUtilities::GetWritablePath(LocalCatalogue::FOLDER));
    if (songURL.starts_with(ownFolder) && songURL.find("/..", ownFolder.size() - 1) == std::string::npos &&
        songURL.find('%', ownFolder.size()) == std::string::npos)
        return songURL;
    // Anything else may only use the content server's own scheme: a catalogue fetched over the
    // network never makes the game copy a file of the device.
    if (SchemeOf(songURL) == SchemeOf(Platform::ContentSettings::BaseUrl())) return songURL;
    if (why) *why = "The song's address is not one the game fetches: " + songURL;
    return std::nullopt;
}

void LevelLoader::DownLoadAndCacheSongData(const SongDataModel& songData) {
    m_levelData = std::make_shared<LevelDataModel>();
    m_levelData->songData = songData;
    Platform::Log::Info("DownLoadAndCacheSongData " + songData.songURL);
    hostUrl = Platform::ContentSettings::BaseUrl() + "songs/";

    std::string storeID = songData.storeID;
    std::string why;
    auto address = AudioAddress(songData, hostUrl, &why);
    if (!address) {
        Platform::Log::Error(why);
        OnDownloadSongError.Dispatch(why);
        return;
    }
    // The downloader outlives the screen: its answers reach this loader only while it lives.
    AssetDownloader::Instance().DownloadAndCacheLevelData(
        *address, storeID, songData.version, Guard([this](float p) { OnDownloadSongProgress.Dispatch(p); }),
        Guard([this](const std::string& message) { OnDownloadSongError.Dispatch(message); }),
        Guard([this, storeID](Platform::AudioClipPtr clip, const std::string& text) {
            OnSongDataArrived(std::move(clip), text, storeID);
        }),
        Guard([this] { OnSongDownloadFinished.Dispatch(); }), true, DOWNLOAD_TIMEOUT);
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
        const std::string message = "The song's tile data could not be read (" + error + ")";
        if (OnSongParseError.GetNumberOfConnectedActions() > 0)
            OnSongParseError.Dispatch(message);
        else
            OnDownloadSongError.Dispatch(message);
        return;
    }
    OnSongParsed.Dispatch(true, m_levelData, std::make_shared<const SongTileData>(std::move(*document)),
                          std::move(clip));
}

}  // namespace Vantu::Keyfall
