#pragma once
// The one downloader, with its version-keyed cache. Downloads are routines on this object (it
// survives scene changes); a request is checked every waitWhenCheckProgress seconds of real time and
// fails with "Request timed out" when its progress has not risen for `timeout` seconds.
#include <functional>
#include <memory>
#include <string>

#include "content/files/DownloadedAssetDatabase.h"
#include "content/files/DownloadedFile.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/MonoSingleton.h"
#include "platform/net/WebRequest.h"

namespace Vantu::Utils {

class AssetDownloader : public Platform::MonoSingleton<AssetDownloader> {
public:
    using ProgressCallback = std::function<void(float)>;
    using FailCallback = std::function<void(const std::string&)>;
    using FinishedCallback = std::function<void(const DownloadedFile&)>;
    // The decoded audio (null when its request failed or it did not decode) and the tile-data text.
    using LevelFinishedCallback = std::function<void(Platform::AudioClipPtr, const std::string&)>;
    using Callback = std::function<void()>;

    static constexpr const char* DATABASE_FILE = "4823754324275785482736";
    static inline DownloadedAssetDatabase db;
    static inline bool isInitialized = false;
    static inline float waitWhenCheckProgress = 0.1f;

    // Loads db from its file once; a missing or unreadable file gives an empty database.
    static void Initialize();
    // Forgets the database in memory; the next download reads the file again (a new writable root).
    static void Reload();

    void DownloadAndCacheAsset(std::string url, int version, ProgressCallback progress, FailCallback fail,
                               FinishedCallback finished, bool hideRealFileName, float timeout);
    // `tileDataPath` is the song's storeID: the tile data lies next to the audio as storeID + ".bytes".
    void DownloadAndCacheLevelData(std::string songPath, std::string tileDataPath, int version,
                                   ProgressCallback progress, FailCallback fail,
                                   LevelFinishedCallback finished, Callback songDownloadFinished,
                                   bool hideRealFileName, float timeout);
    void DownloadAsset(std::string url, ProgressCallback progress, FailCallback fail,
                       FinishedCallback finished, float timeout);

    // Drops a cached entry and its files (a cached file that turned out unusable).
    static void Forget(const std::string& key);

    static std::string ExtractFileNameFromURL(std::string_view url);
    // songPath up to and including its last "/", then storeID + ".bytes".
    static std::string TileDataAddress(std::string_view songPath, std::string_view storeID);

private:
    struct WatchOutcome {
        bool timedOut = false;
        std::string error;
        std::shared_ptr<Platform::WebRequest> request;
    };

    Platform::Routine C_Watch(std::string url, ProgressCallback progress, float timeout, WatchOutcome* out);
    // A download that timed out or failed goes to `fail` (and to the error log when logError); true then.
    static bool ReportFailure(const WatchOutcome& watch, const FailCallback& fail, bool logError);
    Platform::Routine C_DownloadAndCacheAsset(std::string url, int version, ProgressCallback progress,
                                              FailCallback fail, FinishedCallback finished,
                                              bool hideRealFileName, float timeout);
    Platform::Routine C_DownloadAndCacheLevelData(std::string songPath, std::string storeID, int version,
                                                  ProgressCallback progress, FailCallback fail,
                                                  LevelFinishedCallback finished,
                                                  Callback songDownloadFinished, bool hideRealFileName,
                                                  float timeout);
    Platform::Routine C_DownloadAsset(std::string url, ProgressCallback progress, FailCallback fail,
                                      FinishedCallback finished, float timeout);

    // A cache file path for `name` that no other entry uses and that is not the database itself.
    static std::string CachePathFor(const std::string& name, const std::string& url, const std::string& key);
    static void SaveDatabase();
    // Decodes through the World's clip loader on a thread of its own, so a long song never holds up
    // a frame; *out is null (and a warning logged) without a loader or when the audio does not decode.
    Platform::Routine C_DecodeClip(std::vector<uint8_t> bytes, std::string path, std::string name,
                                   Platform::AudioClipPtr* out);
    static std::string NowUtc();
};

}  // namespace Vantu::Utils
