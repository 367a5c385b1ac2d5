// The real game killed (SIGKILL) at random moments of its reward flows: each launch of `muvra-sim app`
// is a day after the last claim and, through the screens, claims the day's reward, buys hearts with
// diamonds in the shop, watches the shop's free video, and plays a run continued three times by video
// and once with diamonds, whose results pay a diamond. After every kill the player's file must hold
// the record of before the launch with the first steps of that launch applied whole: a reward paid
// without its claimed day would be paid again at the next launch, diamonds spent without their hearts
// would be a purchase lost, a continue saved without its diamonds spent would be one paid by nobody.
// The next launch then starts from that file, so every kill is also checked by what the game shows
// after it.
//
// The test command runs a short soak; the long one is the same test with more kills:
//   MUVRA_REWARD_KILLS=300 ./build/debug/tests/tests_hardening --gtest_filter='RewardKill.*'
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/http/ContentServer.h"
#include "core/profile/ProfileHelper.h"
#include "core/profile/UserDataModel.h"
#include "hardening/SimProgram.h"
#include "meta/daily/DailyRewardOffer.h"
#include "platform/Json.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

extern char** environ;

namespace MuvraTest {
namespace {

namespace fs = std::filesystem;
using Vantu::Keyfall::ProfileHelper;
using Vantu::Keyfall::UserDataModel;

int Kills() {
    const char* text = std::getenv("MUVRA_REWARD_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 12;
}

// What the shipped configuration pays and charges.
struct Prices {
    std::vector<int> dayDiamonds, dayLives;
    int heartsPrice = 0, hearts = 0, videoDiamonds = 0;
};

Prices ShippedPrices() {
    Prices p;
    auto config = Platform::Json::Parse(ReadFile(fs::path(MUVRA_SOURCE_DIR) / "assets" / "config.json"));
    if (!config) return p;
    p.dayDiamonds = (*config)["dailyrewardDiamonds"].get<std::vector<int>>();
    p.dayLives = (*config)["dailyrewardLives"].get<std::vector<int>>();
    p.heartsPrice = (*config)["lives_exchange_prices"][0].get<int>();
    p.hearts = (*config)["lives_exchange_values"][0].get<int>();
    p.videoDiamonds = (*config)["videoAdsReward"].get<int>();
    return p;
}

std::optional<UserDataModel> ReadPlayer(const fs::path& data) {
    const std::string text = ReadFile(data / "player");
    if (text.empty()) return std::nullopt;
    return ProfileHelper::ParseUserDataModel(text);
}

// The part of the record the flows change.
struct Purse {
    int diamond = 0, life = 0;
    std::string claim;  // dailyRewardDate
    int adsWatch = 0;
    bool operator==(const Purse&) const = default;
};
Purse PurseOf(const UserDataModel& r) {
    return {r.diamond, r.life, r.dailyRewardDate, r.totalAdsWatch};
}
std::string Describe(const Purse& p) {
    return std::to_string(p.diamond) + " diamonds, " + std::to_string(p.life) + " hearts, claim \"" +
           p.claim + "\", " + std::to_string(p.adsWatch) + " videos";
}

struct Launch {
    std::string script;
    // The purse after each step: [0] before the launch, then after the claim, the purchase (when the
    // diamonds reach it), the video, the continue with diamonds and the results.
    std::vector<Purse> steps;
    int day = 0;  // the cycle's index claimed
};

// The launch `daysAhead` days after the real today, from the record `before`.
Launch Plan(const UserDataModel& before, int daysAhead, const Prices& prices) {
    Launch l;
    const int last = Vantu::Keyfall::DailyRewardOffer::IndexOf(before.dailyRewardDate).value_or(-1);
    l.day = (last + 1) % 7;
    Purse p = PurseOf(before);
    l.steps.push_back(p);
    std::ostringstream s;
    s << "clock +" << daysAhead * 86400 << "\n"
      << "expect-scene Landing\n"
      << "expect-popup DailyRewardPopUp\n"
      << "tap day" << l.day + 1 << "/btnClaim\n"
      << "expect-no-popup DailyRewardPopUp\n";
    p.diamond += prices.dayDiamonds[static_cast<size_t>(l.day)];
    p.life += prices.dayLives[static_cast<size_t>(l.day)];
    p.claim = "*";  // a new claim text (its time of day is the game's)
    l.steps.push_back(p);
    s << "expect-text diamondButton/lbDiamond " << p.diamond << "\n"
      << "tap tabShopButton\n"
      << "expect-object offer0\n";
    if (p.diamond >= prices.heartsPrice) {
        s << "tap offer0/btnBuy\n";
        p.diamond -= prices.heartsPrice;
        p.life += prices.hearts;
        // Opening the shop a day later began a new window of free videos.
        p.adsWatch = 0;
        l.steps.push_back(p);
        s << "expect-text heartButton/lbLife " << p.life << "\n"
          << "expect-text diamondButton/lbDiamond " << p.diamond << "\n";
    }
    s << "tap shopTabDiamonds\n"
      << "tap watchAdButton\n"
      << "wait 35\n";
    p.diamond += prices.videoDiamonds;
    p.adsWatch = 1;
    l.steps.push_back(p);
    s << "expect-text diamondButton/lbDiamond " << p.diamond << "\n"
      << "tap okButton\n"
      << "expect-no-popup AdRewardConfirmationPopup\n";
    // A run of the first built-in song, lost four times: three continues by video, the fourth for one
    // diamond (its score is 44), then declined; the results pay the run's one diamond (52 points).
    s << "tap tabHomeButton\n"
      << "tap song_frere_jacques/unlockedGroup/playButton\n"
      << "expect-scene MainGame\n"
      << "bot miss-after=8\n";
    for (int video = 0; video < 3; ++video)
        s << "expect-popup ContinuePopup\n"
          << "tap _watchAd\n"
          << "wait 7\n"
          << "expect-no-popup ContinuePopup\n"
          << "bot miss-after=4\n";
    s << "expect-popup ContinuePopup\n"
      << "expect-text lbPriceToContinue x 1\n"
      << "tap _disc\n"
      << "expect-no-popup ContinuePopup\n";
    // The run's heart was taken at its start; the continue's save carries it.
    p.diamond -= 1;
    p.life -= 1;
    l.steps.push_back(p);
    s << "bot miss-after=4\n"
      << "expect-popup ContinuePopup\n"
      << "tap noThanksButton\n"
      << "expect-scene NewResultUI\n";
    p.diamond += 1;
    l.steps.push_back(p);
    s << "wait 3\n"
      << "tap btnHomeIcon\n"
      << "expect-scene Landing\n"
      << "expect-text diamondButton/lbDiamond " << p.diamond << "\n"
      << "expect-text heartButton/lbLife " << p.life << "\n";
    l.script = s.str();
    return l;
}

// The index of the step the purse is at, or -1. A claim step matches any new claim text of the day.
int StepOf(const Launch& l, const Purse& now, const std::string& claimBefore) {
    for (size_t i = 0; i < l.steps.size(); ++i) {
        Purse want = l.steps[i];
        if (want.claim == "*") {
            if (now.claim == claimBefore ||
                Vantu::Keyfall::DailyRewardOffer::IndexOf(now.claim).value_or(-1) != l.day)
                continue;
            want.claim = now.claim;
        }
        // The new window of videos is begun in memory; the purchase's save may carry it or not.
        if (i == 2 && (now.adsWatch == 0 || now.adsWatch == l.steps[0].adsWatch))
            want.adsWatch = now.adsWatch;
        if (want == now) return static_cast<int>(i);
    }
    return -1;
}

class RewardKill : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(SimProgram())) << "build muvra-sim first";
        ASSERT_GT(server.Start(), 0);
        server.SetRequestLog([](const std::string&) {});
    }
    void TearDown() override { server.Stop(); }

    // Starts the game on the data folder with the script; its output goes to out.txt.
    pid_t Start(const std::string& script) {
        const fs::path file = folder.path() / "launch.txt";
        std::ofstream(file) << script;
        std::vector<std::string> argv{
            SimProgram().string(), "app",      "--content",  server.BaseUrl(), "--data",
            data.string(),         "--script", file.string()};
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (folder.path() / "out.txt").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    std::string Output() { return ReadFile(folder.path() / "out.txt"); }

    TempDirectory folder;
    fs::path data = folder.path() / "data";
    Backends::ContentServer server{(fs::path(MUVRA_SOURCE_DIR) / "cdn").string()};
};

TEST_F(RewardKill, EveryKillLeavesEachRewardAndPurchaseWholeOrNotAtAll) {
    const Prices prices = ShippedPrices();
    ASSERT_EQ(prices.dayDiamonds.size(), 7u);
    ASSERT_EQ(prices.dayLives.size(), 7u);

    // The first launch, whole: the guest login, its welcome diamonds, and the home page's first start.
    pid_t first = Start(
        "tap guestButton\nexpect-scene Landing\nexpect-popup AdRewardConfirmationPopup\ntap okButton\n"
        "expect-no-popup AdRewardConfirmationPopup\n"
        // The first run shows the tutorial: out of the way before the launches that are killed.
        "tap song_frere_jacques/unlockedGroup/playButton\nexpect-scene MainGame\nexpect-popup TutorialPopup\n"
        "tap nextButton\ntap doneButton\nbot miss-after=8\nexpect-popup ContinuePopup\ntap noThanksButton\n"
        "expect-scene NewResultUI\nwait 3\ntap btnHomeIcon\nexpect-scene Landing\n"
        // The home page's second start offers the first day; hearts above the most that recharge, so
        // that no launch gains hearts by time.
        "expect-popup DailyRewardPopUp\ntap day1/btnClaim\nexpect-no-popup DailyRewardPopUp\n"
        "tap tabShopButton\nexpect-object offer0\ntap offer0/btnBuy\nexpect-text heartButton/lbLife 25\n");
    ASSERT_GT(first, 0);
    int status = 0;
    waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output();
    auto record = ReadPlayer(data);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->collectedRewards, std::vector<std::string>{ProfileHelper::FIRST_LOGIN_REWARD});

    std::mt19937 random(2027);
    const int kills = Kills();
    int daysAhead = 1, launches = 0, whole = 0;
    std::vector<int> cutAt(6, 0);  // kills by the steps the file held after them
    double typical = 0;            // seconds of a launch that runs to its end (a running mean)
    for (int killed = 0; killed < kills;) {
        const Launch launch = Plan(*record, daysAhead, prices);
        const auto started = std::chrono::steady_clock::now();
        pid_t child = Start(launch.script);
        ASSERT_GT(child, 0);
        ++launches;
        // Until a launch has run whole its length is not known: the first ones run to their end.
        const bool kill = typical > 0;
        if (kill) {
            // Most of a launch is the videos and the run, and its first saves come early: every other
            // kill takes the square of its random fraction, which falls near the start more often.
            std::uniform_real_distribution<double> fraction(0, 1);
            const double u = fraction(random);
            const double at = killed % 2 ? u * u : u;
            std::this_thread::sleep_for(std::chrono::duration<double>(at * typical * 1.1));
            ::kill(child, SIGKILL);
        }
        waitpid(child, &status, 0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "launch " << launches << " failed:\n"
                                              << launch.script << "\n"
                                              << Output();
            // A mean rather than the longest: one launch slowed by a busy machine must not carry the
            // kills past the end of all the others.
            typical = typical > 0 ? 0.8 * typical + 0.2 * seconds : seconds;
            ++whole;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << Output();
            ++killed;
        }

        auto after = ReadPlayer(data);
        ASSERT_TRUE(after) << "the player's file does not read after launch " << launches;
        const int step = StepOf(launch, PurseOf(*after), record->dailyRewardDate);
        std::string steps;
        for (const auto& p : launch.steps) steps += "  " + Describe(p) + "\n";
        ASSERT_GE(step, 0) << "launch " << launches << (WIFEXITED(status) ? " (whole)" : " (killed)")
                           << " left " << Describe(PurseOf(*after)) << ", which is none of its steps:\n"
                           << steps << Output();
        if (WIFEXITED(status)) {
            ASSERT_EQ(step, static_cast<int>(launch.steps.size()) - 1) << Output();
        } else {
            // The purchase step is left out when the diamonds did not reach it: count by what was done.
            const int done = launch.steps.size() == 6 || step < 2 ? step : step + 1;
            ++cutAt[static_cast<size_t>(done)];
        }
        // The bought song list, the welcome reward and the rest of the record stay.
        EXPECT_EQ(after->collectedRewards, record->collectedRewards);
        // A claim saved: the next launch is the next day.
        if (after->dailyRewardDate != record->dailyRewardDate) ++daysAhead;
        record = after;
    }
    std::printf(
        "%d kills over %d launches (%d whole, about %.2f s each); the file held after a kill: "
        "nothing of the launch %d, up to the claim %d, the purchase %d, the video %d, the continue %d, "
        "the results %d\n",
        kills, launches, whole, typical, cutAt[0], cutAt[1], cutAt[2], cutAt[3], cutAt[4], cutAt[5]);
    RecordProperty("kills", kills);
    RecordProperty("launches", launches);
    // Kills fell between the steps, not only before or after them all.
    EXPECT_GT(cutAt[1] + cutAt[2] + cutAt[3] + cutAt[4], 0)
        << "no kill fell between two rewards of one launch";
}

}  // namespace
}  // namespace MuvraTest
