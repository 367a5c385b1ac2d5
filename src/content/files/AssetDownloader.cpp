/*
 * Downloads files and keeps copies of them in the writable directory, with a database of what is
 * kept. An entry is keyed by address, or by storeID for a song's audio and tile data together, and
 * holds a version. A caching routine answers from the kept copy if version and contents are good;
 * otherwise it drops the entry, downloads, saves and remembers the result. Changes to the database
 * are appended to its file as lines, and the file is folded into a whole index now and then.
 * Memory holds full paths and the file relative ones, while `owners` leads from a path back to its
 * key.
 */
#include "content/files/AssetDownloader.h"

#include <algorithm>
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
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

namespace Vantu::Utils {
using Platform::Log;

// The database file lies in the same directory as the downloads. Being a kept name is what stops a
// download from taking its name and DeleteCachedFile from removing it, so the build fails if it is
// not listed.
static_assert(KeptFiles::IsListed(AssetDownloader::DATABASE_FILE));
using Platform::Routine;

namespace {
namespace fs = std::filesystem;

// Normalises by text alone: the file need not exist and links are not followed. If no absolute
// form can be had, the path is used as given.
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
    // With a root of "/data/app", "/data/app/a/b.mp3" gives "a/b.mp3", while "/data/x" gives
    // "../x" and is refused. The root itself gives "." and is refused by the loop below.
    fs::path relative = Absolute(path).lexically_relative(WritableRoot());
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return {};
    for (const auto& part : relative)
        if (part == ".." || part == ".") return {};
    return relative;
}
}  // namespace

// The gate between a stored path and a file the cache may touch. It takes a relative or an
// absolute path and returns the full one; an empty result means the path is empty, lies outside
// the writable directory or has a kept name.
std::string AssetDownloader::CachedFilePath(const std::string& stored) {
    if (stored.empty()) return {};
    fs::path path(stored);
    fs::path relative = RelativeToWritable(path.is_absolute() ? path : WritableRoot() / path);
    if (relative.empty() || KeptFiles::IsKept(relative.filename().string())) return {};
    if (KeptFiles::IsKept(relative.begin()->string())) return {};  // nothing inside a kept folder either
    return (WritableRoot() / relative).string();
}

namespace {
// A stored relative path that needs no normalising: no empty, "." or ".." part. Anything else takes
// the careful way (CachedFilePath).
bool PlainRelative(std::string_view path) {
    // "a/b.mp3" passes; "/a", "a//b" and "a/../b" do not.
    if (path.empty() || path.front() == '/') return false;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return true;
}

std::string_view FirstPart(std::string_view path) {
    // Without a slash find gives npos, and substr then returns the whole path.
    return path.substr(0, path.find('/'));
}

std::string_view LastPart(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Gives the full path for a path read from the database file. Plain relative paths are simply
// joined to `root`, which spares the start-up loop a file system call per entry; the kept names
// are checked on this short way too. `root` comes without its final slash.
std::string AssetDownloader::FullPathOf(const std::string& stored, const std::string& root) {
    if (PlainRelative(stored) && !KeptFiles::IsKept(FirstPart(stored)) &&
        !KeptFiles::IsKept(LastPart(stored)))
        return root + "/" + stored;
    return CachedFilePath(stored);
}

// The reverse of FullPathOf, for writing to the database file. A path outside the writable
// directory comes back empty.
std::string AssetDownloader::StoredPathOf(const std::string& path) {
    if (path.empty()) return {};
    // The slash at the end matters: without it "/data/app2/x" would count as lying below
    // "/data/app".
    const std::string root = WritableRoot().string() + "/";
    if (path.starts_with(root) && PlainRelative(std::string_view(path).substr(root.size())))
        return path.substr(root.size());
    return RelativeToWritable(path).string();
}

// Reads the database file into `db` and `owners`. Only the first call does the work, so the other
// methods call it freely; after Reload the next call reads the file again.
void AssetDownloader::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    journalLines = 0;
    owners.clear();
    db = {};
    DownloadedAssetDatabase::ReadReport report;
    bool unreadable = false;
    // Stays false with no file, an unreadable one or one in the older form. The first change then
    // writes the file whole instead of appending a line to it.
    journalReady = false;
    if (auto text = FileUtilities::LoadFileWithPassword(DATABASE_FILE, "")) {
        std::string error;
        auto read = DownloadedAssetDatabase::FromText(*text, &error, &report);
        if (read) {
            db = std::move(*read);
            journalReady = !report.older;
        } else {
            unreadable = true;
            Log::Error("Failed to de-serialize object for file " + std::string(DATABASE_FILE) + ": " + error);
        }
    }
    // A line cut by a kill (or spoilt) is skipped; the file is written whole again before any new
    // line could join a cut one.
    if (report.skipped > 0)
        Log::Warning("The download cache's database file " + std::string(DATABASE_FILE) + ": " +
                     std::to_string(report.skipped) + " line(s) that do not read were skipped");
    // The file holds paths relative to the writable directory; in memory they are full paths. An older
    // file holds full paths: those inside the directory are kept (and written back relative), any
    // other entry is dropped and its file left alone, so a copied data folder never touches the
    // files of the folder it was copied from.
    const std::string root = WritableRoot().string();
    // Each of these means that the file no longer matches what memory will hold, so it is written
    // whole at the end.
    bool changed = report.older || report.skipped > 0 || unreadable;
    owners.reserve(db.assets.size() * 2);
    for (auto it = db.assets.begin(); it != db.assets.end();) {
        DownloadedAssetItem& item = it->second;
        std::string audio = FullPathOf(item.localPath, root);
        std::string tiles =
            item.localPathTileData.empty() ? std::string() : FullPathOf(item.localPathTileData, root);
        // An entry for a single asset has no tile path, which is fine; a tile path that is present
        // must lie inside the cache like the audio's.
        const bool usable = !audio.empty() && (item.localPathTileData.empty() || !tiles.empty());
        if (!usable) {
            Log::Warning("Cache entry " + it->first + " names a file outside the cache: dropped");
            it = db.assets.erase(it);
            changed = true;
            continue;
        }
        // Must run before the two moves below replace the stored paths with full ones, which would
        // all begin with '/'. front() has a character to read, because an empty localPath gives an
        // empty `audio` and was dropped above.
        changed = changed || item.localPath.front() == '/' ||
                  (!item.localPathTileData.empty() && item.localPathTileData.front() == '/');
        item.localPath = std::move(audio);
        item.localPathTileData = std::move(tiles);
        // If two entries name the same path, emplace leaves it with the first one.
        owners.emplace(item.localPath, it->first);
        if (!item.localPathTileData.empty()) owners.emplace(item.localPathTileData, it->first);
        ++it;
    }
    indexedEntries = db.assets.size();
    // Writing the file whole also folds its lines, so compaction is considered only when nothing
    // had to be corrected.
    if (changed)
        SaveDatabase();
    else if (report.changes > CompactionThreshold())
        Compact();
}

// Forgets what is in memory and writes nothing. The files and the database file stay, and the next
// Initialize starts from them.
void AssetDownloader::Reload() {
    isInitialized = false;
    db = {};
    owners.clear();
    indexedEntries = 0;
    journalLines = 0;
    journalReady = false;
}

// 300 entries give a threshold of 1024 lines, 5000 entries one of 5000.
size_t AssetDownloader::CompactionThreshold() {
    // Folding costs about what reading costs: after as many lines as the index has entries (and never
    // for a handful) the file is at most about twice its folded size.
    return std::max<size_t>(1024, db.assets.size());
}

// Writes the whole index from memory. The paths are made relative in a copy, because `db` must go
// on holding full ones. Afterwards the file is in journal form, so lines may be appended and the
// count starts again at 0.
void AssetDownloader::SaveDatabase() {
    DownloadedAssetDatabase stored = db;
    for (auto& [key, item] : stored.assets) {
        item.localPath = StoredPathOf(item.localPath);
        if (!item.localPathTileData.empty()) item.localPathTileData = StoredPathOf(item.localPathTileData);
    }
    const std::string text = stored.ToIndexText();
    FileUtilities::SaveFile({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, DATABASE_FILE);
    journalLines = 0;
    journalReady = true;
}

void AssetDownloader::Compact() {
    // Set back at once although the rewrite happens later; otherwise each line journalled in the
    // meantime would ask for another one.
    journalLines = 0;
    // On the writer thread, after every line before it: the file read back, replayed and written whole.
    Platform::FileWriter::Rewrite(FileUtilities::GetWritablePath(DATABASE_FILE),
                                  [](std::string_view current) -> std::optional<std::string> {
                                      // The function captures nothing and works on the file's text
                                      // alone, so the writer thread does not reach into `db` while
                                      // the game changes it.
                                      auto folded = DownloadedAssetDatabase::FromText(current);
                                      if (!folded) return std::nullopt;
                                      return folded->ToIndexText();
                                  });
}

// Records one change in the database file. Callers must change `db` first: when the file has to be
// written whole, `line` is not used and the change gets there through `db`.
void AssetDownloader::Journal(std::string line) {
    // A file that is not in the journal form yet (none, or the older one) is written whole first.
    if (!journalReady) {
        SaveDatabase();
        return;
    }
    Platform::FileWriter::Append(FileUtilities::GetWritablePath(DATABASE_FILE), std::move(line));
    if (++journalLines > CompactionThreshold()) Compact();
}

// Adds or replaces the entry of `key`; the item's paths are full ones. The files of a replaced
// entry are not deleted here.
void AssetDownloader::Remember(const std::string& key, DownloadedAssetItem item) {
    Initialize();
    CheckOwners();
    // The old paths must be released before the new ones are entered. In the other order, a new
    // item that reuses an old path would lose its owner again.
    if (auto it = db.assets.find(key); it != db.assets.end()) DropOwners(it->first, it->second);
    DownloadedAssetItem stored = item;
    stored.localPath = StoredPathOf(item.localPath);
    if (!stored.localPathTileData.empty()) stored.localPathTileData = StoredPathOf(item.localPathTileData);
    owners[item.localPath] = key;
    if (!item.localPathTileData.empty()) owners[item.localPathTileData] = key;
    db.assets.insert_or_assign(key, std::move(item));
    // Keeps the count in step, so that CheckOwners does not take this change for one from outside.
    indexedEntries = db.assets.size();
    Journal(DownloadedAssetDatabase::SetLine(key, stored));
}

// Removes the entry and leaves its files on disk; Forget deletes them too. An unknown key changes
// nothing and writes no line.
void AssetDownloader::Drop(const std::string& key) {
    Initialize();
    CheckOwners();
    auto it = db.assets.find(key);
    if (it == db.assets.end()) return;
    DropOwners(key, it->second);
    db.assets.erase(it);
    indexedEntries = db.assets.size();
    Journal(DownloadedAssetDatabase::DropLine(key));
}

void AssetDownloader::DropOwners(const std::string& key, const DownloadedAssetItem& item) {
    // A path that by now belongs to another key keeps that owner.
    for (const std::string* path : {&item.localPath, &item.localPathTileData})
        if (auto o = owners.find(*path); o != owners.end() && o->second == key) owners.erase(o);
}

void AssetDownloader::CheckOwners() {
    // The index of paths follows the downloader's own changes; a database changed from outside
    // (a tool, a test) is indexed again.
    if (indexedEntries == db.assets.size()) return;
    owners.clear();
    for (const auto& [key, item] : db.assets) {
        owners.emplace(item.localPath, key);
        if (!item.localPathTileData.empty()) owners.emplace(item.localPathTileData, key);
    }
    indexedEntries = db.assets.size();
}

// Every deletion by the cache comes through here, so a path outside the writable directory or with
// a kept name is left alone, and an empty one does nothing.
void AssetDownloader::DeleteCachedFile(const std::string& path) {
    std::string inside = CachedFilePath(path);
    if (!inside.empty()) FileUtilities::DeleteFile(inside, true);
}

std::string AssetDownloader::NowUtc() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Fills the caller's own struct, unlike gmtime, whose result lies in shared storage.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string AssetDownloader::ExtractFileNameFromURL(std::string_view url) {
    return CacheFileNames::ExtractFileNameFromURL(url);
}

// The tile data lies beside the song: "songs/a/x.mp3" with storeID "S7" gives "songs/a/S7.bytes".
// A song path without a slash gives "S7.bytes".
std::string AssetDownloader::TileDataAddress(std::string_view songPath, std::string_view storeID) {
    auto slash = songPath.rfind('/');
    std::string folder(slash == std::string_view::npos ? std::string_view{} : songPath.substr(0, slash + 1));
    return folder + std::string(storeID) + ".bytes";
}

// Finds a full path under which `key` may save a download. A name is taken if it is a kept one, if
// another key's entry uses the file, or if a file that `key` does not own is already there. A file
// of the key's own entry may be overwritten.
std::string AssetDownloader::CachePathFor(const std::string& name, const std::string& url,
                                          const std::string& key) {
    auto taken = [&](const std::string& candidate) {
        if (KeptFiles::IsKept(candidate)) return true;
        const std::string path = FileUtilities::GetWritablePath(candidate);
        bool ownedByKey = false;
        CheckOwners();
        if (auto o = owners.find(path); o != owners.end()) {
            auto entry = db.assets.find(o->second);
            // An owner counts only if its entry still names this path; a stale one falls through
            // to the check on disk.
            const bool holds = entry != db.assets.end() &&
                               (entry->second.localPath == path || entry->second.localPathTileData == path);
            if (holds && o->second != key) return true;
            ownedByKey = holds;
        }
        // A file the cache does not know belongs to someone else (the player's, a backend's).
        std::error_code ec;
        // symlink_status looks at the link itself, so even a link whose target is gone counts as a
        // file in the way.
        return !ownedByKey && fs::exists(fs::symlink_status(path, ec));
    };
    // Two addresses with the same file name (a poster and its vinyl) must not share one cached file,
    // and no download takes a kept name: such a name gets the address's hash in front.
    // A name kept for what it holds (a temporary's mark) stays kept with any prefix: after a few tries
    // the name is made of digits only.
    std::string candidate = name;
    // If "x.png" is taken, the first try is the hash of the address, then "-x.png". The next three
    // hash the address with "#1", "#2" and "#3" added, and from n = 4 on HiddenName makes the
    // name.
    for (int n = 0; taken(candidate); ++n)
        candidate = n < 4
                        ? std::to_string(CacheFileNames::Hash(n == 0 ? url : url + "#" + std::to_string(n))) +
                              "-" + name
                        : CacheFileNames::HiddenName(url, "#" + std::to_string(n));

    return FileUtilities::GetWritablePath(candidate);
}

// Decodes `bytes` when `path` is empty, otherwise the file at `path`. *out becomes null if
// decoding fails and is left as it was without a loader, so callers start with a null clip. The
// arguments are taken by value because they must last as long as the routine.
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
        // A song saved moments ago may still be on its way to the disk: this thread waits, not the frame.
        if (!path.empty() && Platform::FileWriter::Pending(path).state != Platform::FileWriter::State::None)
            Platform::FileWriter::Wait();
        d.clip = path.empty() ? loader->LoadBytes(bytes, name, d.error) : loader->LoadFile(path, d.error);
        return d;
    });
    // Asks with a wait of zero once per check, so the frame is not held up; get() then returns at
    // once.
    co_await Platform::WaitUntil(
        [&decoding] { return decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    Decoded decoded = decoding.get();
    if (!decoded.clip) Log::Warning("Cannot decode the audio of " + name + ": " + decoded.error);
    *out = std::move(decoded.clip);
}

// Deletes the files of an entry and then the entry. The files go first because their paths are
// read from the entry that Drop erases.
void AssetDownloader::Forget(const std::string& key) {
    Initialize();
    auto it = db.assets.find(key);
    if (it == db.assets.end()) return;
    DeleteCachedFile(it->second.localPath);
    DeleteCachedFile(it->second.localPathTileData);
    Drop(key);
}

// Runs one request to its end for the download routines. The result is in *out: `timedOut`, or
// `error`, which is empty on success. The request stays there as well, so that the caller can read
// its data.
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
        // Progress is reported before the test for the end, so the callback also gets the final
        // value.
        float p = request.progress();
        if (progress) progress(p);
        if (request.isDone()) break;
        double now = Platform::Time::realtimeSinceStartupAsDouble();
        // The timeout measures standstill, not total time. With a timeout of 10 and the last rise
        // at second 8, the request is aborted at about second 18, while a slow download that keeps
        // rising goes on.
        if (p > highest) {
            highest = p;
            stallStart = now;
        }
        if (now - stallStart >= timeout) {
            // `error` stays empty on this way out, so a caller must look at `timedOut` too.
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
    // The arguments are moved into the routine because it goes on after this call has returned.
    StartCoroutine(C_DownloadAndCacheAsset(std::move(url), version, std::move(progress), std::move(fail),
                                           std::move(finished), hideRealFileName, timeout, maxBytes,
                                           std::move(keep)));
}

// What comes in as `tileDataPath` is used by the routine as the storeID: it is the key of the
// entry, and the tile data's address is built from it.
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

// True means that the download failed and `fail` has been told, so the caller just ends.
// `logError` covers request errors; a timeout is not logged.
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

// A plain download: neither the database nor the disk is used, so the file handed over has an
// empty local path.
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

// Serves one asset, with its address as the key. `keep` judges the contents both of a kept copy
// and of a fresh download; without it everything is accepted.
Routine AssetDownloader::C_DownloadAndCacheAsset(std::string url, int version, ProgressCallback progress,
                                                 FailCallback fail, FinishedCallback finished,
                                                 bool hideRealFileName, float timeout, size_t maxBytes,
                                                 KeepCheck keep) {
    Initialize();
    if (auto it = db.assets.find(url); it != db.assets.end()) {
        // A copy, because `keep` and the wait below run other code, which may change the database.
        DownloadedAssetItem item = it->second;
        std::optional<std::vector<uint8_t>> cached;
        if (item.version == version) {
            cached = FileUtilities::LoadFile(item.localPath, true);
        } else {
            DeleteCachedFile(item.localPath);
        }
        if (cached) {
            // A kept copy has status code 0 and the last flag set; a fresh download carries the
            // request's code and false.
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
        // Reached when the version differs, the file is missing or `keep` refused it. The entry
        // goes before the download starts, so a failed download leaves none that points to a
        // deleted file.
        Drop(url);
    }

    WatchOutcome watch;
    co_await C_Watch(url, progress, timeout, maxBytes, &watch);
    if (ReportFailure(watch, fail, true)) co_return;
    // Without a `finished` callback the download is not saved either.
    if (!finished) co_return;
    DownloadedFile file{url, {}, watch.request->data(), watch.request->statusCode(), false};
    watch.request.reset();
    // What does not read is handed on (the caller reports it) but never kept.
    if (!keep || keep(file)) {
        std::string path = CachePathFor(CacheFileNames::ForAddress(url, hideRealFileName), url, url);
        // An empty result means that the file was not saved. No entry is made then, but `finished`
        // still gets the bytes, with an empty local path.
        if (!FileUtilities::SaveFile(file.bytes, path, true).empty()) {
            file.localPath = path;
            Remember(url, DownloadedAssetItem{url, path, {}, version, NowUtc()});
        }
    }
    finished(file);
}

// Serves a song's audio and tile data under one entry, keyed by storeID. Both must be usable for
// an answer from the cache; otherwise both are fetched again, first the audio, then the tile data.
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
            // For the audio it is enough here that the file exists, since decoding reads it later;
            // the tile data is loaded now.
            audioThere = FileUtilities::IsFileExist(item.localPath, true);
            tiles = FileUtilities::LoadFile(item.localPathTileData, true);
        } else {
            DeleteCachedFile(item.localPath);
            DeleteCachedFile(item.localPathTileData);
        }
        if (audioThere && tiles) {
            co_await Platform::NextFrame();
            Platform::AudioClipPtr clip;
            // Without a `finished` callback nobody needs the clip, so it is not decoded and the
            // two files count as good.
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
        // As for a single asset, the entry goes before the download, also when just one of the two
        // files was missing.
        Drop(storeID);
    }

    WatchOutcome audioWatch;
    // Audio and tile data are separate requests, so `progress` follows each of them in turn and
    // starts again for the second.
    co_await C_Watch(songPath, progress, timeout, SizeLimit::AUDIO, &audioWatch);
    if (audioWatch.timedOut) {
        if (fail) fail("Request timed out");
        co_return;
    }
    // Holds a value only if the audio arrived and, where a clip is wanted, decoded. It decides
    // below whether the song is saved.
    std::optional<std::vector<uint8_t>> audioBytes;
    Platform::AudioClipPtr clip;
    if (!audioWatch.error.empty()) {
        Log::Error("Download error: " + audioWatch.error);
        if (fail) fail(audioWatch.error);
    } else {
        audioBytes = audioWatch.request->data();
        audioWatch.request.reset();
        if (finished) {
            // The empty path makes the decoder use the bytes.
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
    // Also called after an audio error, when `fail` has been told already; a timeout has ended the
    // routine before this point.
    if (songDownloadFinished) songDownloadFinished();

    WatchOutcome tileWatch;
    co_await C_Watch(tileDataUrl, progress, timeout, SizeLimit::TILE_DATA, &tileWatch);
    if (ReportFailure(tileWatch, fail, true)) co_return;
    std::string tileText = tileWatch.request->text();
    if (!finished) co_return;
    if (audioBytes) {
        // Both names are sought for the same key, the storeID. The audio's name is made without
        // hiding, whatever `hideRealFileName` says.
        std::string audioPath = CachePathFor(CacheFileNames::ForAddress(songPath, false), songPath, storeID);
        std::string tileName = hideRealFileName
                                   ? CacheFileNames::SafeName(
                                         CacheFileNames::CleanFileName(CacheFileNames::HiddenName(
                                             tileDataUrl, CacheFileNames::ExtractFileNameFromURL(songPath))),
                                         tileDataUrl)
                                   : CacheFileNames::ForAddress(tileDataUrl, false);
        // Neither file is on disk or remembered yet, so this search cannot notice that both got
        // the same new name; the comparison after it does.
        std::string tilePath = CachePathFor(tileName, tileDataUrl, storeID);
        // A song whose audio is named like its tile data ("S7.bytes") keeps two files all the same.
        if (tilePath == audioPath) tilePath = CachePathFor("tiles-" + tileName, tileDataUrl, storeID);
        // The tile data is written only if the audio was saved, and the entry is made only with
        // both in place.
        bool saved = !FileUtilities::SaveFile(*audioBytes, audioPath, true).empty() &&
                     !FileUtilities::SaveFile(tileWatch.request->data(), tilePath, true).empty();
        if (saved) {
            Remember(storeID, DownloadedAssetItem{songPath, audioPath, tilePath, version, NowUtc()});
        }
    }
    // `clip` is null here if the audio failed, so the receiver must be ready for tile data without
    // music.
    finished(std::move(clip), tileText);
}

}  // namespace Vantu::Utils
