// Long sessions through the real `muvra-sim app`: thousands of runs in a row by the results screen's
// replay, and a tour of the home list, the shop and the results screen again and again. A screen that
// leaves an object behind when it closes, or a run whose memory outlives it, adds up over such a
// session; the World's census (objects, behaviours, heap in use) at the end must be the one of the
// start. Each script is written here, the long part repeated, with a census before and after it.
//
// The test command runs 50 replays and 30 screen changes; the soaks:
//   MUVRA_SOAK_REPLAYS=10000 ./build/debug/tests/tests_hardening --gtest_filter='ScreenSoak.Replays*'
//   MUVRA_SOAK_SCREEN_CHANGES=1000 ./build/debug/tests/tests_hardening --gtest_filter='ScreenSoak.Tour*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "backends/http/ContentServer.h"
#include "hardening/SimProgram.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {

namespace fs = std::filesystem;

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

struct Census {
    long objects = -1, behaviours = -1, heap = -1;
};

// Every census line the script printed, in order.
std::vector<Census> Censuses(const std::string& out) {
    static const std::regex line(R"(ok   census: objects (\d+), behaviours (\d+), heap (\d+) bytes)");
    std::vector<Census> found;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        found.push_back({std::stol((*it)[1]), std::stol((*it)[2]), std::stol((*it)[3])});
    return found;
}

// A guest's first launch up to the home list, with no full-screen advertisements to get in the way.
const char* kToHome = R"(expect-scene NewSplashScreen
tap guestButton
expect-scene Landing
expect-popup AdRewardConfirmationPopup
tap okButton
expect-no-popup AdRewardConfirmationPopup
ads unavailable
)";

// A run lost at its first tile, the offer declined: the results screen.
const char* kLoseToResults = R"(expect-scene MainGame
bot miss-after=0
expect-popup ContinuePopup
tap noThanksButton
expect-scene NewResultUI
)";

class ScreenSoak : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(SimProgram())) << "build muvra-sim first";
        if (!fs::exists(cdn / "songs" / "canon_in_d.ogg"))
            GTEST_SKIP() << "cdn/songs/ has not been made (cmake --build --preset debug makes the content)";
        server.SetRequestLog([](const std::string&) {});
        ASSERT_GT(server.Start(), 0);
    }
    void TearDown() override { server.Stop(); }

    // Runs the script; the first census and the last one it printed.
    std::pair<Census, Census> Play(const std::string& name, const std::string& script) {
        const fs::path file = folder.path() / (name + ".txt");
        WriteFile(file, script);
        const SimOutcome o =
            RunSim("app --content '" + server.BaseUrl() + "' --data '" + (folder.path() / "data").string() +
                       "' --script '" + file.string() + "'",
                   folder.path() / (name + ".out"));
        EXPECT_FALSE(o.crashed) << Tail(o.out);
        EXPECT_EQ(o.exitCode, 0) << Tail(o.out);
        const auto found = Censuses(o.out);
        EXPECT_EQ(found.size(), 2u) << Tail(o.out);
        if (found.size() < 2) return {};
        std::printf(
            "%s: start objects %ld, behaviours %ld, heap %ld bytes; end objects %ld, behaviours %ld, "
            "heap %ld bytes\n",
            name.c_str(), found.front().objects, found.front().behaviours, found.front().heap,
            found.back().objects, found.back().behaviours, found.back().heap);
        return {found.front(), found.back()};
    }

    static std::string Tail(const std::string& out) {
        return out.size() > 4000 ? "…" + out.substr(out.size() - 4000) : out;
    }

    const fs::path cdn = fs::path(MUVRA_SOURCE_DIR) / "cdn";
    TempDirectory folder;
    Backends::ContentServer server{cdn.string()};
};

// The heap may settle a little higher as caches and pools reach their size; a leak of a run's objects
// or of a screen's is far beyond this over the long soaks.
constexpr long kHeapSlack = 64 * 1024;

TEST_F(ScreenSoak, ReplaysFromTheResultsLeaveTheWorldAsItWas) {
    const int replays = FromEnvironment("MUVRA_SOAK_REPLAYS", 50);
    std::ostringstream script;
    script << kToHome << "song ode_to_joy\nexpect-popup TutorialPopup\ntap nextButton\ntap doneButton\n"
           << kLoseToResults;
    // One replay first, so what the results and the replay make once (and keep) is there at the start.
    // (Twice: the first run, which reads the tutorial, is not recorded, so the second is the first replay
    // kept and the third the first to replace one.)
    script << "tap btnReplay\n" << kLoseToResults << "tap btnReplay\n" << kLoseToResults << "census\n";
    for (int run = 0; run < replays; ++run) {
        // Hearts bought now and then, so replay never stops for want of one.
        if (run % 10 == 0) script << "fill-hearts\n";
        script << "tap btnReplay\n" << kLoseToResults;
    }
    script << "census\n";
    auto [start, end] = Play("replays", script.str());
    EXPECT_EQ(end.objects, start.objects);
    EXPECT_EQ(end.behaviours, start.behaviours);
    if (start.heap > 0) {
        EXPECT_LT(end.heap, start.heap + kHeapSlack) << "the heap grew by " << end.heap - start.heap;
    }
}

TEST_F(ScreenSoak, TourOfHomeShopAndResultsLeavesTheWorldAsItWas) {
    // One round: the shop, the home list, a song from it, the results, back home: five changes.
    constexpr int kChangesPerRound = 5;
    const int rounds =
        (FromEnvironment("MUVRA_SOAK_SCREEN_CHANGES", 30) + kChangesPerRound - 1) / kChangesPerRound;
    const std::string round =
        "tap tabShopButton\nexpect-object offer0\ntap tabHomeButton\n"
        "tap song_ode_to_joy/unlockedGroup/playButton\n" +
        std::string(kLoseToResults) + "tap btnHomeIcon\nexpect-scene Landing\nwait 1\n";
    std::ostringstream script;
    script << kToHome << "song ode_to_joy\nexpect-popup TutorialPopup\ntap nextButton\ntap doneButton\n"
           << kLoseToResults
           << "tap btnHomeIcon\nexpect-scene Landing\n"
              // The day's reward, offered at the first return home, claimed.
              "expect-popup DailyRewardPopUp\ntap day1/btnClaim\nexpect-no-popup DailyRewardPopUp\n"
           // Two rounds before the count: the second run the game screen records and keeps allocates
           // once (the growth after the count is 8 KB after 6 rounds and 11 KB after 30).
           << round << round << "census\n";
    for (int r = 0; r < rounds; ++r) script << (r % 10 == 0 ? "fill-hearts\n" : "") << round;
    script << "census\n";
    auto [start, end] = Play("tour", script.str());
    EXPECT_EQ(end.objects, start.objects);
    EXPECT_EQ(end.behaviours, start.behaviours);
    if (start.heap > 0) {
        EXPECT_LT(end.heap, start.heap + kHeapSlack) << "the heap grew by " << end.heap - start.heap;
    }
}

}  // namespace
}  // namespace MuvraTest
