// Every file the game reads, broken (cut short, empty, random bytes, or JSON of the wrong shape): the real
// `muvra-sim app` over such a data folder starts and reaches the landing screen (offline, where the kept
// files are all it has; the remote settings online), writes what it could not read to its log, falls
// back, and never crashes; the launch after it goes on as usual. The song's kept tile data is read when
// the song is played. The data folder is the one a first launch and a song download left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "backends/http/ContentServer.h"
#include "hardening/SimProgram.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {

namespace fs = std::filesystem;

enum class Damage { CutShort, Empty, RandomBytes, WrongShape };

std::string Damaged(const std::string& bytes, Damage damage) {
    switch (damage) {
        case Damage::CutShort:
            return bytes.substr(0, bytes.size() / 2);
        case Damage::Empty:
            return {};
        case Damage::RandomBytes: {
            std::mt19937 random(static_cast<unsigned>(bytes.size()));
            std::string noise(std::max<size_t>(bytes.size(), 64), '\0');
            for (char& c : noise) c = static_cast<char>(random());
            return noise;
        }
        case Damage::WrongShape:
            return R"({"life": "many", "assets": [1, 2], "store": {"x": null}, "numStart": [true]})";
    }
    return bytes;
}

// How the game reaches the broken file.
enum class Reader {
    Start,       // the start-up reads it from the data folder (an offline launch: the kept files are all)
    Served,      // the content server serves it (an online launch)
    SongToPlay,  // playing the song reads it (`muvra-sim run` of the song)
};

// The launch scripts. An offline launch after the first one reaches the landing screen by itself.
const char* const kToLanding = "expect-scene Landing\n";
// With no version record the start waits for the network, as on a first launch (the wait lets the
// offline start reach the kept record before the network comes back).
const char* const kVersionWaitsForTheNetwork =
    "expect-popup noInternetPopup\nwait 3\nnetwork on\ntap retryButton\nexpect-scene Landing\n";
// With no preferences the player is asked to log in again (the popup about the network first).
const char* const kLoginAgain =
    "expect-popup noInternetPopup\ntap retryButton\nexpect-no-popup noInternetPopup\ntap guestButton\n"
    "expect-scene Landing\n";

struct FileCase {
    const char* name;
    const char* path;  // below the data folder or the server's root; "*.bytes": the song's kept tile data
    Reader reader;
    const char* offlineScript;
    const char* logged;  // what the log says of it ("|" between alternatives)
    // Damages the file still reads under (half a table is a table, an object is preferences): no line.
    std::vector<Damage> stillReads;
};

const FileCase kFiles[] = {
    {"Player",
     "player",
     Reader::Start,
     kToLanding,
     "Could not de-serialize user data|Null JSON, creating new user",
     {}},
    {"State", "state", Reader::Start, kToLanding, "/state: ", {}},
    {"Version", "version", Reader::Start, kVersionWaitsForTheNetwork, "/version: ", {}},
    {"Store", "store", Reader::Start, kToLanding, "Fail to load store data file", {}},
    {"Preferences",
     "prefs.json",
     Reader::Start,
     kLoginAgain,
     "prefs.json is not readable",
     {Damage::WrongShape}},
    {"DownloadDatabase",
     "4823754324275785482736",
     Reader::Start,
     kToLanding,
     "file 4823754324275785482736: ",
     {}},
    {"TextTable",
     "LocalizationData.csv",
     Reader::Start,
     kToLanding,
     "LocalizationData.csv does not read",
     {Damage::CutShort}},
    {"DeviceIdentifier", "device_id", Reader::Start, kToLanding, "device identifier is unreadable", {}},
    {"CloudDatabase",
     "cloud/cloud.sqlite",
     Reader::Start,
     kToLanding,
     "cloud database could not be read",
     {Damage::Empty}},
    {"RemoteSettings",
     "remote-config.json",
     Reader::Served,
     kToLanding,
     "remote-config.json is not a JSON object",
     {Damage::WrongShape}},
    {"TileData", "*.bytes", Reader::SongToPlay, nullptr, "Tile data of canon_in_d does not read", {}},
};

struct DamageCase {
    const char* name;
    Damage damage;
};

const DamageCase kDamages[] = {{"CutShort", Damage::CutShort},
                               {"Empty", Damage::Empty},
                               {"RandomBytes", Damage::RandomBytes},
                               {"WrongShape", Damage::WrongShape}};

bool SaysAnyOf(const std::string& log, const std::string& alternatives) {
    size_t from = 0;
    while (from <= alternatives.size()) {
        size_t bar = alternatives.find('|', from);
        if (bar == std::string::npos) bar = alternatives.size();
        if (log.find(alternatives.substr(from, bar - from)) != std::string::npos) return true;
        from = bar + 1;
    }
    return false;
}

class BrokenFile : public testing::TestWithParam<std::tuple<FileCase, DamageCase>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(SimProgram())) << "build muvra-sim first";
        root = folder.path() / "cdn";
        data = folder.path() / "data";
        fs::copy(fs::path(MUVRA_SOURCE_DIR) / "cdn", root, fs::copy_options::recursive);
        server = std::make_unique<Backends::ContentServer>(root.string());
        server->SetRequestLog([](const std::string&) {});
        ASSERT_GT(server->Start(0), 0);
        // What a player's folder holds after a first launch and one song.
        SimOutcome song = PlaySong();
        ASSERT_EQ(song.exitCode, 0) << song.out;
        SimOutcome first = Launch("tap guestButton\nexpect-scene Landing\n", false);
        ASSERT_EQ(first.exitCode, 0) << first.out;
    }
    void TearDown() override {
        if (server) server->Stop();
    }

    SimOutcome Launch(const std::string& script, bool offline) {
        const fs::path file = folder.path() / ("script-" + std::to_string(runs + 1) + ".txt");
        WriteFile(file, script);
        return RunSim("app --content '" + server->BaseUrl() + "' --data '" + data.string() + "' --script '" +
                          file.string() + "'" + (offline ? " --offline" : ""),
                      folder.path() / ("out-" + std::to_string(++runs) + ".txt"));
    }
    SimOutcome PlaySong() {
        return RunSim("run --song canon_in_d --content '" + server->BaseUrl() + "' --data '" + data.string() +
                          "' --bot perfect --passes 1",
                      folder.path() / ("out-" + std::to_string(++runs) + ".txt"));
    }

    fs::path Target(const FileCase& file) {
        if (file.reader == Reader::Served) return root / file.path;
        if (std::string(file.path) == "*.bytes") {
            for (auto& e : fs::recursive_directory_iterator(data))
                if (e.is_regular_file() && ReadFile(e.path()).find("\"titledata\"") != std::string::npos)
                    return e.path();
            return {};
        }
        return data / file.path;
    }

    TempDirectory folder;
    fs::path root, data;
    std::unique_ptr<Backends::ContentServer> server;
    int runs = 0;
};

TEST_P(BrokenFile, TheGameGoesOnAndSaysWhatItCouldNotRead) {
    const auto& [file, damage] = GetParam();
    const fs::path target = Target(file);
    ASSERT_FALSE(target.empty()) << "no " << file.name << " in the data folder";
    ASSERT_TRUE(fs::is_regular_file(target)) << target;
    WriteFile(target, Damaged(ReadFile(target), damage.damage));
    const fs::path log = data / "logs" / "muvra.log";
    fs::remove(log);

    SimOutcome broken;
    if (file.reader == Reader::SongToPlay) {
        // The song fails once, plainly; the kept copy is dropped and the next play fetches it again.
        broken = PlaySong();
        EXPECT_TRUE(broken.exitCode == 0 || broken.out.find("could not be read") != std::string::npos)
            << broken.out;
    } else {
        broken = Launch(file.reader == Reader::Served ? kToLanding : file.offlineScript,
                        file.reader == Reader::Start);
        EXPECT_EQ(broken.exitCode, 0) << broken.out;
        EXPECT_NE(broken.out.find("ok   expect-scene Landing"), std::string::npos) << broken.out;
    }
    EXPECT_FALSE(broken.crashed) << broken.out;
    EXPECT_EQ(broken.out.find("runtime error"), std::string::npos) << broken.out;
    const bool reads =
        std::find(file.stillReads.begin(), file.stillReads.end(), damage.damage) != file.stillReads.end();
    if (!reads) {
        // The log file, and the console where warnings and errors go too (a song's run logs only there).
        const std::string said = ReadFile(log) + broken.out;
        EXPECT_TRUE(SaysAnyOf(said, file.logged)) << "the log does not say \"" << file.logged << "\":\n"
                                                  << said;
    }

    // The next launch, online, whatever the last one wrote over the broken file.
    SimOutcome next = file.reader == Reader::SongToPlay ? PlaySong() : Launch(kToLanding, false);
    EXPECT_EQ(next.exitCode, 0) << next.out;
    EXPECT_FALSE(next.crashed) << next.out;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BrokenFile,
                         testing::Combine(testing::ValuesIn(kFiles), testing::ValuesIn(kDamages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace MuvraTest
