#pragma once
// The one downloader, with its version-keyed cache. Downloads are routines on this object (it
// survives scene changes); a request is checked every waitWhenCheckProgress seconds of real time and
// fails with "Request timed out" when its progress has not risen for `timeout` seconds.
//
// The cache stays inside the writable directory: its database file holds paths relative to it, an
// entry naming anything outside it (or one of the game's own files) is dropped on load and never
// deleted or read, and a cached file never takes the name of a file the game keeps (KeptFiles).
// Every request has a size limit; a body over it is a download error. Content that does not read
// (a catalogue that does not parse, audio that does not decode) is not kept, and a kept copy that
// no longer reads is dropped and fetched again.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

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
    // Whether a downloaded or kept file reads as what it should be; one that does not is not kept.
    using KeepCheck = std::function<bool(const DownloadedFile&)>;

    // The largest body taken for each kind of file, in bytes.
    struct SizeLimit {
        static constexpr size_t VERSION_FILE = 64 * 1024;
        static constexpr size_t CATALOGUE = 4 * 1024 * 1024;
        static constexpr size_t TEXT_TABLE = 4 * 1024 * 1024;
        static constexpr size_t TILE_DATA = 16 * 1024 * 1024;
        static constexpr size_t POSTER = 4 * 1024 * 1024;
        static constexpr size_t AUDIO = 64 * 1024 * 1024;
        // Anything a caller did not size.
        static constexpr size_t ANY = AUDIO;
    };

    static constexpr const char* DATABASE_FILE = "4823754324275785482736";
    static inline DownloadedAssetDatabase db;
    static inline bool isInitialized = false;
    static inline float waitWhenCheckProgress = 0.1f;

    // Loads db from its file once; a missing or unreadable file gives an empty database.
    static void Initialize();
    // Forgets the database in memory; the next download reads the file again (a new writable root).
    static void Reload();

    void DownloadAndCacheAsset(std::string url, int version, ProgressCallback progress, FailCallback fail,
                               FinishedCallback finished, bool hideRealFileName, float timeout,
                               size_t maxBytes = SizeLimit::ANY, KeepCheck keep = nullptr);
    // `tileDataPath` is the song's storeID: the tile data lies next to the audio as storeID + ".bytes".
    void DownloadAndCacheLevelData(std::string songPath, std::string tileDataPath, int version,
                                   ProgressCallback progress, FailCallback fail,
                                   LevelFinishedCallback finished, Callback songDownloadFinished,
                                   bool hideRealFileName, float timeout);
    void DownloadAsset(std::string url, ProgressCallback progress, FailCallback fail,
                       FinishedCallback finished, float timeout, size_t maxBytes = SizeLimit::ANY);

    // Drops a cached entry and its files (a cached file that turned out unusable).
    static void Forget(const std::string& key);
    // Sets an entry (full paths) and adds its line to the database's journal, off the frame: the cost
    // on the frame does not grow with the cache.
    static void Remember(const std::string& key, DownloadedAssetItem item);
    // Drops an entry from the database (its files are left alone).
    static void Drop(const std::string& key);

    // The full path of a cached file named in the database (relative to the writable directory, or
    // absolute from an older database); empty when it lies outside the writable directory or names
    // one of the game's own files.
    static std::string CachedFilePath(const std::string& stored);

    // A cache file path for `name` that no other entry uses, that is none of the game's own files and
    // that no file outside the cache already has (for the entry `key`, fetched from `url`).
    static std::string CachePathFor(const std::string& name, const std::string& url, const std::string& key);

    static std::string ExtractFileNameFromURL(std::string_view url);
    // songPath up to and including its last "/", then storeID + ".bytes".
    static std::string TileDataAddress(std::string_view songPath, std::string_view storeID);

private:
    struct WatchOutcome {
        bool timedOut = false;
        std::string error;
        std::shared_ptr<Platform::WebRequest> request;
    };

    Platform::Routine C_Watch(std::string url, ProgressCallback progress, float timeout, size_t maxBytes,
                              WatchOutcome* out);
    // A download that timed out or failed goes to `fail` (and to the error log when logError); true then.
    static bool ReportFailure(const WatchOutcome& watch, const FailCallback& fail, bool logError);
    Platform::Routine C_DownloadAndCacheAsset(std::string url, int version, ProgressCallback progress,
                                              FailCallback fail, FinishedCallback finished,
                                              bool hideRealFileName, float timeout, size_t maxBytes,
                                              KeepCheck keep);
    Platform::Routine C_DownloadAndCacheLevelData(std::string songPath, std::string storeID, int version,
                                                  ProgressCallback progress, FailCallback fail,
                                                  LevelFinishedCallback finished,
                                                  Callback songDownloadFinished, bool hideRealFileName,
                                                  float timeout);
    Platform::Routine C_DownloadAsset(std::string url, ProgressCallback progress, FailCallback fail,
                                      FinishedCallback finished, float timeout, size_t maxBytes);

    // The whole database written again (off the frame): at start after a migration or a dropped entry.
    static void SaveDatabase();
    // Folds the journal into one line per entry, on the writer thread.
    static void Compact();
    static void Journal(std::string line);
    static size_t CompactionThreshold();
    static void DropOwners(const std::string& key, const DownloadedAssetItem& item);
    static void CheckOwners();
    // A stored path as a full one (empty when it names something outside the cache), and back.
    static std::string FullPathOf(const std::string& stored, const std::string& root);
    static std::string StoredPathOf(const std::string& path);
    // Which entry holds each cached file, so a new download finds a free name without a walk of the
    // whole database.
    static inline std::unordered_map<std::string, std::string> owners;
    static inline size_t indexedEntries = 0;
    static inline size_t journalLines = 0;
    static inline bool journalReady = false;  // the file is in the journal form: lines may be added
    // Deletes a cached file, but only one inside the writable directory that is not a kept file.
    static void DeleteCachedFile(const std::string& path);
    // Decodes through the World's clip loader on a thread of its own, so a long song never holds up
    // a frame; *out is null (and a warning logged) without a loader or when the audio does not decode.
    Platform::Routine C_DecodeClip(std::vector<uint8_t> bytes, std::string path, std::string name,
                                   Platform::AudioClipPtr* out);
    static std::string NowUtc();
};

}  // namespace Vantu::Utils
