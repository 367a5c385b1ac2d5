#include "content/files/AssetDownloader.h"

#include <chrono>
#include <ctime>
#include <future>

#include "content/files/CacheFileNames.h"
#include "content/files/FileUtilities.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/net/WebClient.h"

namespace Vantu::Utils {
using Platform::Log;
using Platform::Routine;

void AssetDownloader::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    db = FileUtilities::DeserializeObjectFromFile<DownloadedAssetDatabase>(DATABASE_FILE, "")
             .value_or(DownloadedAssetDatabase{});
}

void AssetDownloader::Reload() {
    isInitialized = false;
    db = {};
}

void AssetDownloader::SaveDatabase() {
    FileUtilities::SerializeObjectToFile(db, DATABASE_FILE, "");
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
    auto taken = [&](const std::string& path) {
        if (path == FileUtilities::GetWritablePath(DATABASE_FILE)) return true;
        for (auto& [k, item] : db.assets)
            if (k != key && (item.localPath == path || item.localPathTileData == path)) return true;
        return false;
    };
    std::string path = FileUtilities::GetWritablePath(name);
    // Two addresses with the same file name (a poster and its vinyl) must not share one cached file.
    if (taken(path))
        path = FileUtilities::GetWritablePath(std::to_string(CacheFileNames::Hash(url)) + "-" + name);
    return path;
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
    FileUtilities::DeleteFile(it->second.localPath, true);
    FileUtilities::DeleteFile(it->second.localPathTileData, true);
    db.assets.erase(it);
    SaveDatabase();
}

Routine AssetDownloader::C_Watch(std::string url, ProgressCallback progress, float timeout,
                                 WatchOutcome* out) {
    auto* client = Platform::WebClient::Current();
    if (!client) {
        out->error = "No web client";
        co_return;
    }
    out->request = client->Get(url, {timeout});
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
                                            bool hideRealFileName, float timeout) {
    StartCoroutine(C_DownloadAndCacheAsset(std::move(url), version, std::move(progress), std::move(fail),
                                           std::move(finished), hideRealFileName, timeout));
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
                                    FinishedCallback finished, float timeout) {
    StartCoroutine(
        C_DownloadAsset(std::move(url), std::move(progress), std::move(fail), std::move(finished), timeout));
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
                                         FinishedCallback finished, float timeout) {
    WatchOutcome watch;
    co_await C_Watch(url, progress, timeout, &watch);
    if (ReportFailure(watch, fail, false)) co_return;
    if (finished) {
        DownloadedFile file{url, {}, watch.request->data(), watch.request->statusCode(), false};
        finished(file);
    }
}

Routine AssetDownloader::C_DownloadAndCacheAsset(std::string url, int version, ProgressCallback progress,
                                                 FailCallback fail, FinishedCallback finished,
                                                 bool hideRealFileName, float timeout) {
    Initialize();
    if (auto it = db.assets.find(url); it != db.assets.end()) {
        DownloadedAssetItem item = it->second;
        std::optional<std::vector<uint8_t>> cached;
        if (item.version == version) {
            cached = FileUtilities::LoadFile(item.localPath, true);
        } else {
            FileUtilities::DeleteFile(item.localPath, true);
        }
        if (cached) {
            // A cache hit still answers on a later frame, as a request would.
            co_await Platform::NextFrame();
            if (progress) progress(1.0f);
            if (finished) finished(DownloadedFile{url, item.localPath, std::move(*cached), 0, true});
            co_return;
        }
        db.assets.erase(url);
        SaveDatabase();
    }

    WatchOutcome watch;
    co_await C_Watch(url, progress, timeout, &watch);
    if (ReportFailure(watch, fail, true)) co_return;
    if (!finished) co_return;
    DownloadedFile file{url, {}, watch.request->data(), watch.request->statusCode(), false};
    std::string path = CachePathFor(CacheFileNames::ForAddress(url, hideRealFileName), url, url);
    if (!FileUtilities::SaveFile(file.bytes, path, true).empty()) {
        file.localPath = path;
        db.assets[url] = DownloadedAssetItem{url, path, {}, version, NowUtc()};
        SaveDatabase();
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
            FileUtilities::DeleteFile(item.localPath, true);
            FileUtilities::DeleteFile(item.localPathTileData, true);
        }
        if (audioThere && tiles) {
            co_await Platform::NextFrame();
            Platform::AudioClipPtr clip;
            if (finished) co_await C_DecodeClip({}, item.localPath, storeID, &clip);
            if (progress) progress(1.0f);
            if (songDownloadFinished) songDownloadFinished();
            if (finished) finished(std::move(clip), std::string(tiles->begin(), tiles->end()));
            co_return;
        }
        db.assets.erase(storeID);
        SaveDatabase();
    }

    WatchOutcome audioWatch;
    co_await C_Watch(songPath, progress, timeout, &audioWatch);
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
        if (finished) co_await C_DecodeClip(*audioBytes, {}, storeID, &clip);
    }
    audioWatch.request.reset();
    if (songDownloadFinished) songDownloadFinished();

    WatchOutcome tileWatch;
    co_await C_Watch(tileDataUrl, progress, timeout, &tileWatch);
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
