// The flow scripts under tests/startup/flows, each run by the real `muvra-sim app` against the content
// folder served over HTTP on loopback, in a fresh data folder (or one a first launch left behind).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/http/ContentServer.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

using MuvraTest::ReadFile;

namespace fs = std::filesystem;

namespace {

struct Flow {
    const char* name;
    const char* script;
    bool offline;
    bool afterFirstLaunch;  // the data folder of an online first launch that reached the landing screen
    int exitCode;
    const char* outputHas;
    bool verbose = false;        // the game's information lines on the console too
    const char* then = nullptr;  // a script of the next launch on the same data folder, to run to its end
};

class FlowScripts : public testing::TestWithParam<Flow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(sim)) << "build muvra-sim first";
        ASSERT_GT(server.Start(), 0);
        server.SetRequestLog([](const std::string&) {});
    }
    void TearDown() override { server.Stop(); }

    // Runs a script; the exit code, with stdout and stderr in *output.
    int Run(const std::string& script, bool offline, std::string* output, bool verbose = false) {
        const fs::path out = folder.path() / "out.txt";
        std::string command = "'" + sim.string() + "' app --content '" + server.BaseUrl() + "' --data '" +
                              (folder.path() / "data").string() + "' --screenshots '" +
                              (folder.path() / "shots").string() + "' --script '" +
                              (flows / script).string() + "'";
        if (offline) command += " --offline";
        if (verbose) command += " --verbose";
        command += " > '" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        *output = ReadFile(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const fs::path sim = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "muvra-sim";
    const fs::path flows = fs::path(MUVRA_SOURCE_DIR) / "tests" / "startup" / "flows";
    MuvraTest::TempDirectory folder;
    Backends::ContentServer server{(fs::path(MUVRA_SOURCE_DIR) / "cdn").string()};
};

TEST_P(FlowScripts, RunsToItsEnd) {
    const Flow& flow = GetParam();
    std::string output;
    if (flow.afterFirstLaunch) {
        ASSERT_EQ(Run("first_launch_online.txt", false, &output), 0) << output;
    }
    EXPECT_EQ(Run(flow.script, flow.offline, &output, flow.verbose), flow.exitCode) << output;
    EXPECT_NE(output.find(flow.outputHas), std::string::npos) << output;
    if (flow.then) {
        EXPECT_EQ(Run(flow.then, flow.offline, &output), 0) << "the next launch:\n" << output;
    }
}

// The first answer for store.csv is a server error: the home list shows the built-in songs and says the
// catalogue could not be fetched, and the line's retry brings the whole catalogue.
TEST_F(FlowScripts, ACatalogueThatCannotBeFetchedListsTheBuiltInSongsAndARetryFetchesIt) {
    server.SetFault("store.csv", {Backends::ContentServer::Fault::Kind::Status, 500});
    std::atomic<bool> failedOnce{false};
    server.SetRequestLog([this, &failedOnce](const std::string& line) {
        if (line.find("/store.csv 500") != std::string::npos && !failedOnce.exchange(true))
            server.ClearFault("store.csv");
    });
    std::string output;
    EXPECT_EQ(Run("catalogue_unavailable.txt", false, &output), 0) << output;
    EXPECT_TRUE(failedOnce);
}

// muvra itself opens like a game: headless, a simulated player logs in and the landing screen opens;
// in a window (SDL's offscreen video driver) a flow script drives it as it drives muvra-sim.
TEST_F(FlowScripts, MuvraOpensLikeAGame) {
    const fs::path muvra = sim.parent_path() / "muvra";
    const fs::path out = folder.path() / "muvra.txt";
    const std::string data = (folder.path() / "data").string();
    std::string command = "'" + muvra.string() + "' --headless --content '" + server.BaseUrl() +
                          "' --data '" + data + "' > '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(out);
    EXPECT_NE(ReadFile(out).find("muvra: the landing screen after"), std::string::npos) << ReadFile(out);

    fs::remove_all(folder.path() / "data");
    // The window's system libraries (the desktop bus SDL probes, modules it loads and unloads) keep
    // allocations to the end of the process; a sanitizer build would report them as our leaks.
    command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DISPLAY=:muvra '" +
              muvra.string() + "' --content '" + server.BaseUrl() + "' --data '" + data + "' --script '" +
              (flows / "back_key_on_landing.txt").string() + "' > '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(out);
    const std::string text = ReadFile(out);
    EXPECT_EQ(text.find("no display"), std::string::npos) << "ran headless:\n" << text;
    EXPECT_NE(text.find("ok   expect-popup QuitGamePopUp"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Flows, FlowScripts,
    testing::Values(
        Flow{"FirstLaunchOnline", "first_launch_online.txt", false, false, 0, "ok   screenshot landing_shop"},
        Flow{"FirstLaunchOfflineThenNetworkOn", "first_launch_offline.txt", true, false, 0,
             "ok   expect-scene Landing"},
        Flow{"SecondLaunchOffline", "second_launch_offline.txt", true, true, 0, "ok   expect-scene Landing"},
        Flow{"BackKeyOnLanding", "back_key_on_landing.txt", false, false, 0, "ok   tap playButton"},
        Flow{"HomeScrollAndPlay", "home_scroll_and_play.txt", false, false, 0,
             "ok   expect-text itemLastPlay/lbSongTitle Frère Jacques"},
        Flow{"BuySongWithDiamonds", "buy_song_with_diamonds.txt", false, false, 0,
             "ok   screenshot bought_song"},
        Flow{"CalibrateOffset", "calibrate_offset.txt", false, false, 0,
             "a run starts with the audio offset -17 ms", true},
        Flow{"ShopBuysLives", "shop_buy_lives.txt", false, false, 0,
             "ok   expect-text diamondButton/lbDiamond 30"},
        Flow{"LeaderboardAfterRuns", "leaderboard_after_runs.txt", false, false, 0,
             "ok   expect-text row0/totalScore 68500"},
        Flow{"DailyRewardByTheServersDate", "daily_reward_server_date.txt", false, false, 0,
             "ok   tap day1/btnClaim"},
        Flow{"RewardsPressedTwiceInAFramePayOnce", "rewards_pressed_twice.txt", false, false, 0,
             "ok   tap-twice watchAdButton", false, "rewards_next_launch.txt"},
        Flow{"RewardsWithTheAppInTheBackgroundPayOnce", "rewards_in_the_background.txt", false, false, 0,
             "ok   background off", false, "rewards_next_launch.txt"},
        Flow{"RewardsWithTheNetworkCutPayOnce", "rewards_network_cut.txt", false, false, 0, "ok   network on",
             false, "rewards_next_launch.txt"},
        Flow{"ALockedSongsCardShowsWhatUnlocksIt", "locked_song_card.txt", false, false, 0,
             "ok   expect-object song_brahms_lullaby/lockedGroup"},
        Flow{"TheBackKeyNeverStacksTheQuitConfirmation", "back_key_never_stacks.txt", false, false, 0,
             "ok   expect-no-popup QuitGamePopUp"},
        Flow{"SettingsSwitchMusicWriteToSupportAndChangeLanguage", "settings_language_music_support.txt",
             false, false, 0, "ok   screenshot settings_japanese"},
        Flow{"ASongsRankingShowsItsBestPlayers", "level_ranking.txt", false, false, 0,
             "ok   expect-text LevelRanking/panel/rows/holder/row0/totalScore 41000"},
        Flow{"ADiamondPackIsConfirmedOnTheStoresSheetAndThanked", "buy_diamond_pack.txt", false, false, 0,
             "ok   expect-no-popup PurchaseThanksPopup"},
        Flow{"AFailedExpectationStopsTheScript", "wrong_expectation.txt", false, false, 1,
             "FAIL line 3: expect-scene Landing: the scene is NewSplashScreen"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
