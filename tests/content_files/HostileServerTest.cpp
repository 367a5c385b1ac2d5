// muvra-sim against a content server that misbehaves on purpose and catalogues that ask for too much:
// nothing outside the data folder is touched, the game's own files never take a download, an endless
// body is a download error, content that does not read is never kept, a catalogue over HTTP cannot
// name a file of the device, and a second game on the same data folder stops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "backends/http/ContentServer.h"

// Passed to posix_spawn so that the game inherits the test's environment.
extern char** environ;

namespace {
namespace fs = std::filesystem;
using Backends::ContentServer;
using Fault = ContentServer::Fault;

const fs::path kCdn = fs::path(MUVRA_SOURCE_DIR) / "cdn";
// Twenty columns in the order in which Row() writes its values; a column added to one has to be
// added to the other.
const char* kHeader =
    "ID,name,author,songURL,posterUrl,fileVersion,storeID,price,starsToUnlock,maxBPM,tickPerTile,"
    "speedModifier,baseSpeed,1crownSpeed,2crownSpeed,3crownSpeed,4crownSpeed,speedPerStar,type,TryWithAds\n";

// Builds one free song that needs no stars, at 120 BPM and 96 ticks per tile, with storeID as its
// poster name too. Values are not quoted, so a comma in an argument would shift the columns after
// it.
std::string Row(int id, const std::string& storeID, const std::string& songURL, int fileVersion = 1) {
    return std::to_string(id) + ",Song " + storeID + ",Someone," + songURL + "," + storeID + "," +
           std::to_string(fileVersion) + "," + storeID + ",0,0,120,96,1,1,1.12,1.24,1.36,1.48,0,0,0\n";
}

// A missing file reads as an empty string, which the wait for the lock file relies on.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the parent folders, so a test can plant files in the data folder before the game has
// ever run there. The stream is closed at the end of the statement, so the text is written out
// before a game is started.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// exitCode stays -1 when the game could not be started or was ended by a signal; signaled tells
// those two apart.
struct Outcome {
    int exitCode = -1;
    bool signaled = false;
    std::string out;  // stdout and stderr together
};

// Gives each test its own temporary folder with a small served tree and a data folder, and runs
// the server inside the test process. The game is started as a child process, so its exit code,
// its output and the files it leaves are what gets judged. Runs of one test share the data folder
// unless told otherwise, which is how a second run shows what the first one kept.
class HostileServer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(Program())) << "build muvra-sim first";
        ASSERT_TRUE(fs::is_regular_file(kCdn / "songs" / "canon_in_d.ogg")) << "build the content first";
        std::random_device r;
        folder = fs::temp_directory_path() / ("muvra-hostile-" + std::to_string(r()));
        root = folder / "cdn";
        data = folder / "data";
        fs::create_directories(root / "songs");
        fs::copy_file(kCdn / "LocalizationData.csv", root / "LocalizationData.csv");
        for (const char* song : {"canon_in_d", "fur_elise"})
            for (const char* ext : {".ogg", ".bytes"})
                fs::copy_file(kCdn / "songs" / (std::string(song) + ext),
                              root / "songs" / (std::string(song) + ext));
        // Kept so that FilesHolding() can find the song by its bytes, whatever name the cache
        // gives it.
        ogg = Read(root / "songs" / "canon_in_d.ogg");
        Serve(1, Row(8, "canon_in_d", "canon_in_d.ogg"));
        server = std::make_unique<ContentServer>(root.string());
        server->SetRequestLog([this](const std::string& line) {
            // Guards the list that Requested() reads on the test's thread, as the server may log
            // from another one.
            std::lock_guard lock(mutex);
            requests.push_back(line);
        });
        // Port 0 asks for any free port, so test processes can run side by side. Start() below
        // takes the resulting address from BaseUrl().
        ASSERT_GT(server->Start(0), 0);
    }
    void TearDown() override {
        // Games still running, for example after a failed ASSERT, are killed and reaped before
        // their folder is removed.
        for (pid_t pid : background) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        // Comes before the members are destroyed, because the request log callback uses mutex and
        // requests.
        server->Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Found from the test binary's own location: a test at build/tests/x leads to
    // build/bin/muvra-sim. The link under /proc exists on Linux.
    static fs::path Program() {
        return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "muvra-sim";
    }

    // The served version file (its store number) and catalogue rows.
    void Serve(int store, const std::string& rows) {
        // The game compares this store number with the one it knows, so a test has to raise it for
        // changed rows to be fetched by a data folder that already holds a catalogue.
        Write(root / "version.txt", "{\"store\": " + std::to_string(store) + ", \"tid\": 1}");
        Write(root / "store.csv", kHeader + rows);
    }

    pid_t Start(const std::string& storeID, const fs::path& dataDir, const fs::path& outFile) {
        std::vector<std::string> argv{Program().string(), "run",    "--song",         storeID, "--content",
                                      server->BaseUrl(),  "--data", dataDir.string(), "--bot", "perfect",
                                      "--passes",         "1"};
        // posix_spawn takes an array of char pointers ended by a null pointer. They point into the
        // strings of argv, which must not change from here on.
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The order matters: stdout is opened on the file first, then stderr is made a duplicate
        // of it. Both then share one file position and do not overwrite each other; the other way
        // round, stderr would go to the test's own output.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    static Outcome Finish(pid_t pid, const fs::path& outFile) {
        Outcome outcome;
        int status = 0;
        // A failed start arrives as -1, which waitpid would take to mean any child, so it must not
        // be passed on.
        if (pid > 0 && waitpid(pid, &status, 0) == pid) {
            outcome.signaled = WIFSIGNALED(status);
            outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        outcome.out = Read(outFile);
        return outcome;
    }

    Outcome Run(const std::string& storeID = "canon_in_d") { return Run(storeID, data); }
    Outcome Run(const std::string& storeID, const fs::path& dataDir) {
        // Numbered, so the output of an earlier run is still there when a later one fails.
        const fs::path out = folder / ("out-" + std::to_string(++runs) + ".txt");
        return Finish(Start(storeID, dataDir, out), out);
    }

    // Every regular file below `dir` whose bytes are `bytes`.
    static std::vector<fs::path> FilesHolding(const fs::path& dir, const std::string& bytes) {
        // Compares sizes first, so that just the files of the right length are read. The error
        // code makes a folder that does not exist yet give an empty result instead of an
        // exception.
        std::vector<fs::path> found;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.file_size() == bytes.size() && Read(e.path()) == bytes)
                found.push_back(e.path());
        return found;
    }

    int Requested(const std::string& path) {
        std::lock_guard lock(mutex);
        int n = 0;
        // Counts the log lines that start with this request. The blank after the path ends it, so
        // a longer path with the same beginning is not counted.
        for (auto& line : requests) n += line.rfind("GET /" + path + " ", 0) == 0;
        return n;
    }

    fs::path folder, root, data;
    std::string ogg;
    std::unique_ptr<ContentServer> server;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<pid_t> background;
    int runs = 0;
};

// The exit code alone is not enough: the output also has to show that the song's audio was decoded
// and that the run ended because its passes were done.
bool Played(const Outcome& o) {
    return o.exitCode == 0 && o.out.find("audio decoded") != std::string::npos &&
           o.out.find("\"endReason\":\"passes\"") != std::string::npos;
}

// ---- the cache database names files inside its own folder only

// An older database held full paths. A copy of the data folder must not act on the files of the
// folder it was copied from when a song's version changes.
TEST_F(HostileServer, ACopiedDataFolderNeverTouchesTheFilesOfTheOriginal) {
    ASSERT_TRUE(Played(Run())) << Run().out;
    const fs::path moved = folder / "moved";
    // Copied after a complete run, so the copy holds a cached song and tile data like the
    // original.
    fs::copy(data, moved, fs::copy_options::recursive);
    // The copy's database as the old format wrote it: full paths into the original folder.
    const std::vector<fs::path> originals = FilesHolding(data, ogg);
    // The cached file is found by its contents; exactly one match makes clear which file has to
    // survive.
    ASSERT_EQ(originals.size(), 1u);
    const std::string name = originals[0].filename().string();
    const std::string tiles = Read(root / "songs" / "canon_in_d.bytes");
    const std::vector<fs::path> tileFiles = FilesHolding(data, tiles);
    ASSERT_EQ(tileFiles.size(), 1u);
    // Replaces the copy's database with an entry whose two paths lead back into the original
    // folder, at version 1.
    Write(moved / "4823754324275785482736", R"({"assets":{"canon_in_d":{"url":"x","localPath":")" +
                                                originals[0].string() + R"(","localPathTileData":")" +
                                                tileFiles[0].string() +
                                                R"(","version":1,"dateCreated":"2026-01-01T00:00:00Z"}}})");

    // Store number 2 brings the new catalogue and file version 2 makes the cached version 1 out of
    // date, so the game replaces the song. That is the moment when the files of the old entry
    // would be deleted.
    Serve(2, Row(8, "canon_in_d", "canon_in_d.ogg", 2));
    EXPECT_TRUE(Played(Run("canon_in_d", moved)));
    EXPECT_TRUE(fs::exists(originals[0])) << "the original folder's song was deleted";
    EXPECT_TRUE(fs::exists(tileFiles[0])) << "the original folder's tile data was deleted";
}

TEST_F(HostileServer, AnEntryNamingAFileOutsideTheFolderIsDroppedNeverDeleted) {
    const fs::path victim = folder / "victim.txt";
    Write(victim, "someone else's file");
    // Tries both ways out of the folder: a full path, and a relative one that climbs from data to
    // the same file. Version 0 is below the served 1, so the entry is out of date and up for
    // replacement.
    Write(data / "4823754324275785482736",
          R"({"assets":{"canon_in_d":{"url":"x","localPath":")" + victim.string() +
              R"(","localPathTileData":"../victim.txt","version":0,"dateCreated":"2026-01-01T00:00:00Z"}}})");
    EXPECT_TRUE(Played(Run()));
    EXPECT_EQ(Read(victim), "someone else's file");
}

TEST_F(HostileServer, AMovedDataFolderKeepsItsCache) {
    ASSERT_TRUE(Played(Run()));
    // Counted after the first run, so an equal number later means that the moved folder played
    // from its cache.
    const int before = Requested("songs/canon_in_d.ogg");
    const fs::path moved = folder / "elsewhere";
    // Renamed, not copied: a path that still pointed to the old place would find nothing there.
    fs::rename(data, moved);
    EXPECT_TRUE(Played(Run("canon_in_d", moved)));
    EXPECT_EQ(Requested("songs/canon_in_d.ogg"), before) << "the moved folder's song was fetched again";
}

// ---- the game's own files never take a download

class KeptFileName : public HostileServer, public testing::WithParamInterface<const char*> {};

// Serves the song under the name of a file that the game keeps for itself in the data folder, then
// checks that neither one ends up in the place of the other.
TEST_P(KeptFileName, ASongNamedLikeItStaysOutOfTheGamesFile) {
    const std::string name = GetParam();
    fs::copy_file(root / "songs" / "canon_in_d.ogg", root / "songs" / name);
    Serve(1, Row(8, "canon_in_d", name));
    // Planted before the first run, so for the name "player" the download meets a file that is
    // already there.
    Write(data / "player", "the player's record");
    ASSERT_TRUE(Played(Run()));
    // The next start reads (or writes) the game's file over whatever lies there: the song must still play.
    EXPECT_TRUE(Played(Run()));
    EXPECT_EQ(Read(data / "player"), "the player's record");
    // OggS is the mark at the start of every Ogg stream, so a file that begins with it would be
    // the downloaded song. A file that does not exist reads as empty and passes.
    EXPECT_NE(Read(data / name).rfind("OggS", 0), 0u) << name << " holds the song";
    // One copy means that the song was cached under some other name and that the second run did
    // not add another.
    EXPECT_EQ(FilesHolding(data, ogg).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Names, KeptFileName,
                         testing::Values("player", "state", "prefs.json", "version", "store",
                                         "4823754324275785482736"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may hold just letters, digits and underscores, so
                             // prefs.json becomes prefs_json. The name that starts with a digit is
                             // replaced by a word.
                             std::string n;
                             for (char c : std::string(info.param))
                                 n += std::isalnum((unsigned char)c) ? c : '_';
                             return std::isdigit((unsigned char)n[0]) ? "database" : n;
                         });

// ---- a body that never ends

struct EndlessCase {
    const char* name;
    const char* path;
};

class EndlessBody : public HostileServer, public testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessBody, IsADownloadErrorNotAnAbort) {
    // Set before the game starts, so it meets the endless body on its first request for this path.
    server->SetFault(GetParam().path, Fault{Fault::Kind::Endless});
    Outcome run = Run();
    // Tells an orderly exit with code 2 from a process that was ended by a signal, such as an
    // abort when memory runs out.
    EXPECT_FALSE(run.signaled) << run.out;
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("Download too large"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Files, EndlessBody,
                         testing::Values(EndlessCase{"Catalogue", "store.csv"},
                                         EndlessCase{"Audio", "songs/canon_in_d.ogg"},
                                         EndlessCase{"TileData", "songs/canon_in_d.bytes"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- content that does not read is never kept

struct BadFileCase {
    const char* name;
    const char* path;
    Fault fault;
};

class BadFile : public HostileServer, public testing::WithParamInterface<BadFileCase> {};

// Both runs use the same data folder. If the first one kept the bad file, the second would read it
// from there and fail although the server is well again.
TEST_P(BadFile, FailsClearlyAndIsFetchedAgainOnceTheServerIsFixed) {
    server->SetFault(GetParam().path, GetParam().fault);
    Outcome broken = Run();
    EXPECT_EQ(broken.exitCode, 2) << broken.out;
    // An end reason is printed for a run that was played, so its absence shows that the game
    // stopped before playing with the bad file.
    EXPECT_EQ(broken.out.find("\"endReason\""), std::string::npos) << "a run was played:\n" << broken.out;
    server->ClearFault(GetParam().path);
    Outcome fixed = Run();
    EXPECT_TRUE(Played(fixed)) << fixed.out;
}

// The number after Truncate is the share of the body that is sent: 0.5 cuts the song in half, and
// 0.95 drops the last twentieth, where the beginning is still intact and a check of the first
// bytes would notice nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    testing::Values(BadFileCase{"CatalogueAsAPage", "store.csv", {Fault::Kind::Garbage}},
                    BadFileCase{"CatalogueRandom", "store.csv", {Fault::Kind::Random}},
                    BadFileCase{"CatalogueEmpty", "store.csv", {Fault::Kind::Empty}},
                    BadFileCase{"AudioHalf", "songs/canon_in_d.ogg", {Fault::Kind::Truncate, 0.5}},
                    BadFileCase{"AudioNearlyWhole", "songs/canon_in_d.ogg", {Fault::Kind::Truncate, 0.95}},
                    BadFileCase{"AudioRandom", "songs/canon_in_d.ogg", {Fault::Kind::Random}},
                    BadFileCase{"AudioEmpty", "songs/canon_in_d.ogg", {Fault::Kind::Empty}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileServer, ARaisedStoreNumberBringsTheNewCatalogue) {
    // Fills the data folder with the catalogue of store 1, which lists one song. fur_elise can be
    // played afterwards only if the raised number makes the game fetch the new rows.
    ASSERT_TRUE(Played(Run()));
    Serve(2, Row(8, "canon_in_d", "canon_in_d.ogg") + Row(9, "fur_elise", "fur_elise.ogg"));
    Outcome run = Run("fur_elise");
    EXPECT_TRUE(Played(run)) << run.out;
}

// ---- addresses the catalogue may name

TEST_F(HostileServer, ACatalogueOverHttpCannotNameAFileOfTheDevice) {
    // Outside both the served tree and the data folder. It is a real copy of the song, so it would
    // decode if the game did take it, and the refusal cannot come from a bad file.
    const fs::path secret = folder / "private" / "secret.ogg";
    fs::create_directories(secret.parent_path());
    fs::copy_file(root / "songs" / "canon_in_d.ogg", secret);
    Serve(1, Row(8, "canon_in_d", "file://" + secret.string()));
    Outcome run = Run();
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("not one the game fetches"), std::string::npos) << run.out;
    // The device's file has the same bytes as ogg, so a copy in the data folder would be found
    // under any name.
    EXPECT_TRUE(FilesHolding(data, ogg).empty()) << "the device's file was copied into the cache";
}

// ---- one game per data folder

TEST_F(HostileServer, ASecondGameOnTheSameFolderStopsAndAKilledOneLeavesItFree) {
    // Stalls the song's download to keep the first game running, and so holding the folder, while
    // the second one starts.
    server->SetFault("songs/canon_in_d.ogg", Fault{Fault::Kind::Stall, 0.3});
    const fs::path firstOut = folder / "first.txt";
    pid_t first = Start("canon_in_d", data, firstOut);
    ASSERT_GT(first, 0);
    // Registered at once, so TearDown() ends the game if an ASSERT below leaves the test early.
    background.push_back(first);
    // The first game holds the folder once its lock file names it.
    for (int i = 0; i < 500 && Read(data / "muvra.lock").empty(); ++i) usleep(10000);
    // The wait gives up after 500 rounds of 10 ms, about 5 s, and this check then reports that the
    // lock was not taken.
    ASSERT_FALSE(Read(data / "muvra.lock").empty());

    Outcome second = Run();
    EXPECT_EQ(second.exitCode, 2) << second.out;
    // The message has to carry the process id of the first game, which shows that the lock file
    // was read and not merely found.
    EXPECT_NE(second.out.find("is in use by another game (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.out;

    // SIGKILL gives the game no chance to clean up, so a lock file that it leaves behind must not
    // keep the next game out.
    kill(first, SIGKILL);
    // Waits until the process is really gone before the third game tries the folder.
    waitpid(first, nullptr, 0);
    // The process has been reaped and its id may be given to another one, so TearDown() must not
    // send it a signal.
    background.clear();
    // Otherwise the third game would stall on the same download.
    server->ClearFault("songs/canon_in_d.ogg");
    Outcome third = Run();
    EXPECT_TRUE(Played(third)) << third.out;
}

}  // namespace
