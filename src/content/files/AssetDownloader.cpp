#include "content/files/AssetDownloader.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <future>

#include "content/files/CacheFileNames.h"
#include "content/files/FileUtilities.h"
#include "content/files/KeptFiles.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Threads.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/net/WebClient.h"
#include "platform/storage/Storage.h"

namespace Vantu::Utils {
using Platform::Log;

static_assert(KeptFiles::IsListed(AssetDownloader::DATABASE_FILE));
using Platform::Routine;

namespace {
namespace fs = std::filesystem;

fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

fs::path WritableRoot() {
    return Absolute(Platform::Storage::WritablePath());
}

// `path` below the writable root, as a relative path; empty when it is not below it.
fs::path RelativeToWritable(const fs::path& path) {
    fs::path relative = Absolute(path).lexically_relative(WritableRoot());
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return {};
    for (const auto& part : relative)
        if (part == ".." || part == ".") return {};
    return relative;
}
}  // namespace

std::string AssetDownloader::CachedFilePath(const std::string& stored) {
    if (stored.empty()) return {};
    fs::path path(stored);
    fs::path relative = RelativeToWritable(path.is_absolute() ? path : WritableRoot() / path);
    if (relative.empty() || KeptFiles::IsKept(relative.filename().string())) return {};
    if (KeptFiles::IsKept(relative.begin()->string())) return {};  // nothing inside a kept folder either
    return (WritableRoot() / relative).string();
}

void AssetDownloader::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    db = FileUtilities::DeserializeObjectFromFile<DownloadedAssetDatabase>(DATABASE_FILE, "")
             .value_or(DownloadedAssetDatabase{});
    // The file holds paths relative to the writable directory; in memory they are full paths. An older
    // file holds full paths: those inside the directory are kept (and written back relative), any
    // other entry is dropped and its file left alone, so a copied data folder never touches the
    // files of the folder it was copied from.
    bool changed = false;
    for (auto it = db.assets.begin(); it != db.assets.end();) {
        DownloadedAssetItem& item = it->second;
        std::string audio = CachedFilePath(item.localPath);
        std::string tiles = CachedFilePath(item.localPathTileData);
        const bool usable = !audio.empty() && (item.localPathTileData.empty() || !tiles.empty());
        if (!usable) {
            Log::Warning("Cache entry " + it->first + " names a file outside the cache: dropped");
            it = db.assets.erase(it);
            changed = true;
            continue;
        }
        changed = changed || fs::path(item.localPath).is_absolute() ||
                  (!item.localPathTileData.empty() && fs::path(item.localPathTileData).is_absolute());
        item.localPath = std::move(audio);
        item.localPathTileData = std::move(tiles);
        ++it;
    }
    if (changed) SaveDatabase();
}

void AssetDownloader::Reload() {
    isInitialized = false;
    db = {};
}

void AssetDownloader::SaveDatabase() {
    DownloadedAssetDatabase stored = db;
    for (auto& [key, item] : stored.assets) {
        item.localPath = RelativeToWritable(item.localPath).string();
        if (!item.localPathTileData.empty())
            item.localPathTileData = RelativeToWritable(item.localPathTileData).string();
    }
    FileUtilities::SerializeObjectToFile(stored, DATABASE_FILE, "");
}

void AssetDownloader::DeleteCachedFile(const std::string& path) {
    std::string inside = CachedFilePath(path);
    if (!inside.empty()) FileUtilities::DeleteFile(inside, true);
}

std::string AssetDownloader::NowUtc() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string AssetDownloader::ExtractFileNameFromURL(std::string_view url) {
    return CacheFileNames::ExtractFileNameFromURL(url);
}

std::string AssetDownloader::TileDataAddress(std::string_view songPath, std::string_view storeID) {
    auto slash = songPath.rfind('/');
    std::string folder(slash == std::string_view::npos ? std::string_view{} : songPath.substr(0, slash + 1));
    return folder + std::string(storeID) + ".bytes";
}

std::string AssetDownloader::CachePathFor(const std::string& name, const std::string& url,
                                          const std::string& key) {
    auto taken = [&](const std::string& candidate) {
        if (KeptFiles::IsKept(candidate)) return true;
        const std::string path = FileUtilities::GetWritablePath(candidate);
        bool ownedByKey = false;
        for (auto& [k, item] : db.assets) {
            if (item.localPath != path && item.localPathTileData != path) continue;
            if (k != key) return true;
            ownedByKey = true;
        }
        // A file the cache does not know belongs to someone else (the player's, a backend's).
        std::error_code ec;
        return !ownedByKey && fs::exists(fs::symlink_status(path, ec));
    };
    // Two addresses with the same file name (a poster and its vinyl) must not share one cached file,
    // and no download takes a kept name: such a name gets the address's hash in front.
    // A name kept for what it holds (a temporary's mark) stays kept with any prefix: after a few tries
    // the name is made of digits only.
    std::string candidate = name;
    for (int n = 0; taken(candidate); ++n)
        candidate = n < 4
                        ? std::to_string(CacheFileNames::Hash(n == 0 ? url : url + "#" + std::to_string(n))) +
                              "-" + name
                        : CacheFileNames::HiddenName(url, "#" + std::to_string(n));

    return FileUtilities::GetWritablePath(candidate);
}

Routine AssetDownloader::C_DecodeClip(std::vector<uint8_t> bytes, std::string path, std::string name,
                                      Platform::AudioClipPtr* out) {
    auto* loader = world().Service<Platform::AudioSystem>().loader();
    if (!loader) {
        Log::Warning("No audio clip loader for " + name);
        co_return;
    }
    struct Decoded {
        std::shared_ptr<Platform::AudioClip> clip;
        std::string error;
    };
    if constexpr (!Platform::Threads::kAvailable) {
        // One thread only: decoded in this frame.
        Decoded d;
        d.clip = path.empty() ? loader->LoadBytes(bytes, name, d.error) : loader->LoadFile(path, d.error);
        if (!d.clip) Log::Warning("Cannot decode the audio of " + name + ": " + d.error);
        *out = std::move(d.clip);
        co_return;
    }
    // The routine waits for the thread before it ends, and routines end before the World's services
    // go, so the loader outlives the decoding.
    std::future<Decoded> decoding = std::async(std::launch::async, [loader, &bytes, &path, &name] {
        Decoded d;
        d.clip = path.empty() ? loader->LoadBytes(bytes, name, d.error) : loader->LoadFile(path, d.error);
        return d;
    });
    co_await Platform::WaitUntil(
        [&decoding] { return decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    Decoded decoded = decoding.get();
    if (!decoded.clip) Log::Warning("Cannot decode the audio of " + name + ": " + decoded.error);
    *out = std::move(decoded.clip);
}

void AssetDownloader::Forget(const std::string& key) {
    Initialize();
    auto it = db.assets.find(key);
    if (it == db.assets.end()) return;
    DeleteCachedFile(it->second.localPath);
    DeleteCachedFile(it->second.localPathTileData);
    db.assets.erase(it);
    SaveDatabase();
}

Routine AssetDownloader::C_Watch(std::string url, ProgressCallback progress, float timeout, size_t maxBytes,
                                 WatchOutcome* out) {
    auto* client = Platform::WebClient::Current();
    if (!client) {
        out->error = "No web client";
        co_return;
    }
    Platform::WebRequestOptions options;
    options.maxBytes = maxBytes;
    out->request = client->Get(url, options);
    auto& request = *out->request;
    float highest = 0;
    double stallStart = Platform::Time::realtimeSinceStartupAsDouble();
    while (true) {
        float p = request.progress();
        if (progress) progress(p);
        if (request.isDone()) break;
        double now = Platform::Time::realtimeSinceStartupAsDouble();
        if (p > highest) {
            highest = p;
            stallStart = now;
        }
        if (now - stallStart >= timeout) {
            out->timedOut = true;
            request.Abort();
            co_return;
        }
        co_await Platform::WaitForSecondsRealtime(waitWhenCheckProgress);
    }
    out->error = request.error();
}

void AssetDownloader::DownloadAndCacheAsset(std::string url, int version, ProgressCallback progress,
                                            FailCallback fail, FinishedCallback finished,
                                            bool hideRealFileName, float timeout, size_t maxBytes,
                                            KeepCheck keep) {
    StartCoroutine(C_DownloadAndCacheAsset(std::move(url), version, std::move(progress), std::move(fail),
                                           std::move(finished), hideRealFileName, timeout, maxBytes,
                                           std::move(keep)));
}

void AssetDownloader::DownloadAndCacheLevelData(std::string songPath, std::string tileDataPath, int version,
                                                ProgressCallback progress, FailCallback fail,
                                                LevelFinishedCallback finished, Callback songDownloadFinished,
                                                bool hideRealFileName, float timeout) {
    StartCoroutine(C_DownloadAndCacheLevelData(std::move(songPath), std::move(tileDataPath), version,
                                               std::move(progress), std::move(fail), std::move(finished),
                                               std::move(songDownloadFinished), hideRealFileName, timeout));
}

void AssetDownloader::DownloadAsset(std::string url, ProgressCallback progress, FailCallback fail,
                                    FinishedCallback finished, float timeout, size_t maxBytes) {
    StartCoroutine(C_DownloadAsset(std::move(url), std::move(progress), std::move(fail), std::move(finished),
                                   timeout, maxBytes));
}

bool AssetDownloader::ReportFailure(const WatchOutcome& watch, const FailCallback& fail, bool logError) {
    if (watch.timedOut) {
        if (fail) fail("Request timed out");
        return true;
    }
    if (watch.error.empty()) return false;
    if (logError) Log::Error("Download error: " + watch.error);
    if (fail) fail(watch.error);
    return true;
}

Routine AssetDownloader::C_DownloadAsset(std::string url, ProgressCallback progress, FailCallback fail,
                                         FinishedCallback finished, float timeout, size_t maxBytes) {
    WatchOutcome watch;
    co_await C_Watch(url, progress, timeout, maxBytes, &watch);
    if (ReportFailure(watch, fail, false)) co_return;
    if (finished) {
        DownloadedFile file{url, {}, watch.request->data(), watch.request->statusCode(), false};
        finished(file);
    }
}

Routine AssetDownloader::C_DownloadAndCacheAsset(std::string url, int version, ProgressCallback progress,
                                                 FailCallback fail, FinishedCallback finished,
                                                 bool hideRealFileName, float timeout, size_t maxBytes,
                                                 KeepCheck keep) {
    Initialize();
    if (auto it = db.assets.find(url); it != db.assets.end()) {
        DownloadedAssetItem item = it->second;
        std::optional<std::vector<uint8_t>> cached;
        if (item.version == version) {
            cached = FileUtilities::LoadFile(item.localPath, true);
        } else {
            DeleteCachedFile(item.localPath);
        }
        if (cached) {
            DownloadedFile file{url, item.localPath, std::move(*cached), 0, true};
            if (!keep || keep(file)) {
                // A cache hit still answers on a later frame, as a request would.
                co_await Platform::NextFrame();
                if (progress) progress(1.0f);
                if (finished) finished(file);
                co_return;
            }
            Log::Warning("The kept copy of " + url + " does not read: fetched again");
            DeleteCachedFile(item.localPath);
        }
        db.assets.erase(url);
        SaveDatabase();
    }

    WatchOutcome watch;
    co_await C_Watch(url, progress, timeout, maxBytes, &watch);
    if (ReportFailure(watch, fail, true)) co_return;
    if (!finished) co_return;
    DownloadedFile file{url, {}, watch.request->data(), watch.request->statusCode(), false};
    watch.request.reset();
    // What does not read is handed on (the caller reports it) but never kept.
    if (!keep || keep(file)) {
        std::string path = CachePathFor(CacheFileNames::ForAddress(url, hideRealFileName), url, url);
        if (!FileUtilities::SaveFile(file.bytes, path, true).empty()) {
            file.localPath = path;
            db.assets[url] = DownloadedAssetItem{url, path, {}, version, NowUtc()};
            SaveDatabase();
        }
    }
    finished(file);
}

Routine AssetDownloader::C_DownloadAndCacheLevelData(std::string songPath, std::string storeID, int version,
                                                     ProgressCallback progress, FailCallback fail,
                                                     LevelFinishedCallback finished,
                                                     Callback songDownloadFinished, bool hideRealFileName,
                                                     float timeout) {
    Initialize();
    std::string tileDataUrl = TileDataAddress(songPath, storeID);
    if (auto it = db.assets.find(storeID); it != db.assets.end()) {
        DownloadedAssetItem item = it->second;
        std::optional<std::vector<uint8_t>> tiles;
        bool audioThere = false;
        if (item.version == version) {
            audioThere = FileUtilities::IsFileExist(item.localPath, true);
            tiles = FileUtilities::LoadFile(item.localPathTileData, true);
        } else {
            DeleteCachedFile(item.localPath);
            DeleteCachedFile(item.localPathTileData);
        }
        if (audioThere && tiles) {
            co_await Platform::NextFrame();
            Platform::AudioClipPtr clip;
            if (finished) co_await C_DecodeClip({}, item.localPath, storeID, &clip);
            if (!finished || clip) {
                if (progress) progress(1.0f);
                if (songDownloadFinished) songDownloadFinished();
                if (finished) finished(std::move(clip), std::string(tiles->begin(), tiles->end()));
                co_return;
            }
            // A kept song whose music no longer decodes would be silent at every run from now on.
            Log::Warning("The kept music of " + storeID + " does not decode: fetched again");
            DeleteCachedFile(item.localPath);
            DeleteCachedFile(item.localPathTileData);
        }
        db.assets.erase(storeID);
        SaveDatabase();
    }

    WatchOutcome audioWatch;
    co_await C_Watch(songPath, progress, timeout, SizeLimit::AUDIO, &audioWatch);
    if (audioWatch.timedOut) {
        if (fail) fail("Request timed out");
        co_return;
    }
    std::optional<std::vector<uint8_t>> audioBytes;
    Platform::AudioClipPtr clip;
    if (!audioWatch.error.empty()) {
        Log::Error("Download error: " + audioWatch.error);
        if (fail) fail(audioWatch.error);
    } else {
        audioBytes = audioWatch.request->data();
        audioWatch.request.reset();
        if (finished) {
            co_await C_DecodeClip(*audioBytes, {}, storeID, &clip);
            if (!clip) {
                // Music that does not decode is a failed download: never kept, and said so.
                const std::string error = "The music of " + storeID + " does not decode";
                Log::Error("Download error: " + error);
                if (fail) fail(error);
                audioBytes.reset();
            }
        }
    }
    audioWatch.request.reset();
    if (songDownloadFinished) songDownloadFinished();

    WatchOutcome tileWatch;
    co_await C_Watch(tileDataUrl, progress, timeout, SizeLimit::TILE_DATA, &tileWatch);
    if (ReportFailure(tileWatch, fail, true)) co_return;
    std::string tileText = tileWatch.request->text();
    if (!finished) co_return;
    if (audioBytes) {
        std::string audioPath = CachePathFor(CacheFileNames::ForAddress(songPath, false), songPath, storeID);
        std::string tileName = hideRealFileName
                                   ? CacheFileNames::SafeName(
                                         CacheFileNames::CleanFileName(CacheFileNames::HiddenName(
                                             tileDataUrl, CacheFileNames::ExtractFileNameFromURL(songPath))),
                                         tileDataUrl)
                                   : CacheFileNames::ForAddress(tileDataUrl, false);
        std::string tilePath = CachePathFor(tileName, tileDataUrl, storeID);
        // A song whose audio is named like its tile data ("S7.bytes") keeps two files all the same.
        if (tilePath == audioPath) tilePath = CachePathFor("tiles-" + tileName, tileDataUrl, storeID);
        bool saved = !FileUtilities::SaveFile(*audioBytes, audioPath, true).empty() &&
                     !FileUtilities::SaveFile(tileWatch.request->data(), tilePath, true).empty();
        if (saved) {
            db.assets[storeID] = DownloadedAssetItem{songPath, audioPath, tilePath, version, NowUtc()};
            SaveDatabase();
        }
    }
    finished(std::move(clip), tileText);
}

}  // namespace Vantu::Utils
