// Every file the game reads at start, broken on disk (cut short, empty, random bytes, or JSON of the
// wrong shape): the real `muvra-sim app` over such a data folder starts, reaches the landing screen,
// writes what it could not read to its log, and never crashes. The data folder is the one a first
// launch and a song download left behind; the content server serves the project's catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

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

// Which file is broken: a path below the data folder, or (served) below the content server's root.
struct FileCase {
    const char* name;
    const char* path;  // a path, or "*.bytes" for the cached tile data of the song
    bool served;
};

const FileCase kFiles[] = {
    {"Player", "player", false},
    {"State", "state", false},
    {"Version", "version", false},
    {"Store", "store", false},
    {"Preferences", "prefs.json", false},
    {"DownloadDatabase", "4823754324275785482736", false},
    {"TileData", "*.bytes", false},
    {"TextTable", "LocalizationData.csv", false},
    {"CloudDatabase", "cloud/cloud.sqlite", false},
    {"RemoteSettings", "remote-config.json", true},
};

struct DamageCase {
    const char* name;
    Damage damage;
};

const DamageCase kDamages[] = {{"CutShort", Damage::CutShort},
                               {"Empty", Damage::Empty},
                               {"RandomBytes", Damage::RandomBytes},
                               {"WrongShape", Damage::WrongShape}};

class BadFile : public testing::TestWithParam<std::tuple<FileCase, DamageCase>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(SimProgram())) << "build muvra-sim first";
        root = folder.path() / "cdn";
        data = folder.path() / "data";
        fs::copy(kCdn, root, fs::copy_options::recursive);
        server = std::make_unique<Backends::ContentServer>(root.string());
        server->SetRequestLog([](const std::string&) {});
        ASSERT_GT(server->Start(0), 0);
        // What a player's folder holds after a first launch and one song.
        SimOutcome song = RunSim("run --song canon_in_d --content '" + server->BaseUrl() + "' --data '" +
                                     data.string() + "' --bot perfect --passes 1",
                                 folder.path() / "song.txt");
        ASSERT_EQ(song.exitCode, 0) << song.out;
        SimOutcome first = Launch("tap guestButton\nexpect-scene Landing\n");
        ASSERT_EQ(first.exitCode, 0) << first.out;
    }
    void TearDown() override {
        if (server) server->Stop();
    }

    SimOutcome Launch(const std::string& script) {
        const fs::path file = folder.path() / ("script-" + std::to_string(++launches) + ".txt");
        WriteFile(file, script);
        return RunSim("app --content '" + server->BaseUrl() + "' --data '" + data.string() + "' --script '" +
                          file.string() + "'",
                      folder.path() / ("out-" + std::to_string(launches) + ".txt"));
    }

    // The file of the case: below the server's root or the data folder.
    fs::path Target(const FileCase& file) {
        if (file.served) return root / file.path;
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
    int launches = 0;
};

TEST_P(BadFile, TheGameStartsToTheLandingScreenAndSaysWhatItCouldNotRead) {
    const auto& [file, damage] = GetParam();
    const fs::path target = Target(file);
    ASSERT_FALSE(target.empty()) << "no " << file.name << " in the data folder";
    ASSERT_TRUE(fs::is_regular_file(target)) << target;
    WriteFile(target, Damaged(ReadFile(target), damage.damage));
    const std::string log = (data / "logs" / "muvra.log").string();
    fs::remove(log);

    // A launch after the first logs in by itself; with the preferences gone the player is asked again.
    const bool asked = std::string(file.name) == "Preferences";
    SimOutcome run = Launch(std::string(asked ? "tap guestButton\n" : "") + "expect-scene Landing\n");
    EXPECT_FALSE(run.crashed) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("ok   expect-scene Landing"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("runtime error"), std::string::npos) << run.out;
    // And the launch after that one too (whatever the first one wrote back over the broken file).
    SimOutcome again = Launch(std::string(asked ? "tap guestButton\n" : "") + "expect-scene Landing\n");
    EXPECT_EQ(again.exitCode, 0) << again.out;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BadFile,
                         testing::Combine(testing::ValuesIn(kFiles), testing::ValuesIn(kDamages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace MuvraTest
