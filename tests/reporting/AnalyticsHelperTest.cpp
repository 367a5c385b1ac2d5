/*
 * Calls the analytics helper and checks what arrives at its three services: the engine's, the
 * player backend's and the mobile one's. Each service is a local sink that writes lines of JSON to
 * a file in the test's folder; a test makes its reports, flushes the sink, reads the file back and
 * compares names, values and their order. The fixture connects the sinks to the helper before each
 * test and disconnects them afterwards. The backend's answers reach the log only in a later frame,
 * so tests that look for them step the host first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "backends/local/LocalEngineAnalytics.h"
#include "backends/local/LocalMobileAnalytics.h"
#include "backends/local/LocalPlayerEventLog.h"
#include "platform/Json.h"
#include "reporting/analytics/AnalyticsHelper.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Vantu::Utils;
using Platform::Json::Value;
using Strings = std::vector<std::string>;

namespace {

// Names a folder after the running test and makes sure that nothing is there; it does not create
// it. A test with parameters has slashes in its names, as in "Runs/AnalyticsRunEnd", and these
// become underscores so that the result is one folder and not several nested ones. It may only be
// called while a test is running, since it asks for the current one.
std::filesystem::path FreshDirectory() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // A folder of this test's own (never named from the process id, which other sandboxes reuse).
    static MuvraTest::TempDirectory root;
    auto dir = root.path() / name;
    // The root lasts as long as the process, so a test that is repeated in the same process would
    // otherwise find the lines of its last round.
    std::filesystem::remove_all(dir);
    return dir;
}

// Every line of the file, once the sink's writer has put down what was reported.
template <class Sink>
std::vector<Value> ReadLines(Sink& sink) {
    sink.Flush();
    auto back = Platform::JsonLinesFile::Read(sink.path());
    // A skipped line would otherwise just be missing from the result, and the test would fail
    // later on a count or an index that says nothing about the cause.
    EXPECT_EQ(back.skipped, 0) << sink.path();
    return back.lines;
}

Strings EventNames(const std::vector<Value>& lines) {
    Strings names;
    for (const auto& l : lines) names.push_back(l["event"].get<std::string>());
    return names;
}

// Gives the keys in the order the object holds them, which is the order they were written in:
// "song_title", "stars_before", "crowns_before" would not come out of a sorted object. Tests use
// it where the order of the fields is part of what is promised.
Strings Keys(const Value& object) {
    Strings keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

class AnalyticsHelperTest : public MuvraTest::HeadlessTest {
protected:
    // The flag is static and stays set once a test has reported an interaction, so without the
    // reset the result would depend on which tests ran before.
    void SetUp() override {
        AnalyticsHelper::FIRST_INTERACTION_LOGGED = false;
        helper.SetServices(&engine, &backend, &mobile);
    }
    // The sinks are members of this fixture and are destroyed after this, so the helper has to let
    // go of them first.
    void TearDown() override {
        helper.SetServices(nullptr, nullptr, nullptr);
        // With an error code, a folder that is missing or cannot be removed does not throw out of
        // the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // These three read the whole file each time, so a second call in a test returns the earlier
    // lines as well as the new ones.
    std::vector<Value> Engine() { return ReadLines(engine); }
    std::vector<Value> Backend() { return ReadLines(backend); }
    std::vector<Value> Mobile() { return ReadLines(mobile); }

    // Has to stay above the sinks: members are initialized in the order they are declared, and all
    // three sinks are built from this path.
    std::filesystem::path dir = FreshDirectory();
    Platform::LocalEngineAnalytics engine{dir};
    Platform::LocalPlayerEventLog backend{world(), dir};
    Platform::LocalMobileAnalytics mobile{dir};
    AnalyticsHelper& helper = AnalyticsHelper::Instance();
};

}  // namespace

// One run's end and the events it should lead to, in order. `name` becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct RunEndCase {
    const char* name;
    int stars;
    int crowns;
    std::vector<std::string> events;
};

// Takes the parameter through the interface class because the fixture is already a test;
// TestWithParam would bring in a second test base.
class AnalyticsRunEnd : public AnalyticsHelperTest, public testing::WithParamInterface<RunEndCase> {};

TEST_P(AnalyticsRunEnd, SongOverIsFollowedByStarInThenCrownInForWhatTheRunEarned) {
    const auto& c = GetParam();
    helper.LogSongFinished("Canon", 120, c.stars, c.crowns, 90, 10, 400);

    for (const auto& lines : {Backend(), Mobile()}) {
        EXPECT_EQ(EventNames(lines), c.events);
        // Starts at 1 because the first line is song_over, which has fields of its own. The ones
        // after it carry the song's title and nothing else.
        for (size_t i = 1; i < lines.size(); ++i) {
            // The two services write the same values under different keys: the backend under
            // "body", the mobile service under "parameters".
            const Value& values = lines[i].contains("body") ? lines[i]["body"] : lines[i]["parameters"];
            EXPECT_EQ(Keys(values), Strings{"song_title"});
            EXPECT_EQ(values["song_title"], "Canon");
        }
    }
    EXPECT_EQ(EventNames(Engine()), Strings{"song_over"});  // star_in and crown_in are not engine events
}

// Each kind is reported once however many were earned: two stars give a single star_in. A count of
// zero gives no event at all.
INSTANTIATE_TEST_SUITE_P(
    Runs, AnalyticsRunEnd,
    testing::Values(RunEndCase{"NothingEarned", 0, 0, {"song_over"}},
                    RunEndCase{"TwoStarsOneCrown", 2, 1, {"song_over", "star_in", "crown_in"}},
                    RunEndCase{"StarsOnly", 3, 0, {"song_over", "star_in"}}),
    [](const testing::TestParamInfo<RunEndCase>& info) { return std::string(info.param.name); });

// Follows one song through start, continue and end. The helper has to remember what it was told at
// the continue, since the last call passes only what is held at the end.
TEST_F(AnalyticsHelperTest, SongOverReportsTheStarsAndCrownsHeldAtTheLastContinue) {
    helper.LogSongstart("Canon", 1, 0);
    // The last two arguments are crowns and then stars, the other way round from LogSongstart: 1,
    // 3 arrives as one crown and three stars. Both are plain numbers, so the compiler does not
    // notice a swap.
    helper.LogSongContinue("Canon", 2, 12.5f, 1, 3);
    // The "before" values of song_over come from the continue (three stars, one crown) and not
    // from the start (one star, none); the "after" values come from this call. star_in is sent
    // although the stars stay at 3, so it depends on the stars held at the end and not on a gain.
    helper.LogSongFinished("Canon", 150, 3, 2, 100, 20, 300);

    auto backendLines = Backend();
    ASSERT_EQ(EventNames(backendLines),
              (Strings{"song_start", "song_continue", "song_over", "star_in", "crown_in"}));
    const Value& start = backendLines[0]["body"];
    EXPECT_EQ(Keys(start), (Strings{"song_title", "stars_before", "crowns_before"}));
    EXPECT_EQ(start["stars_before"], 1);

    const Value& cont = backendLines[1]["body"];
    EXPECT_EQ(Keys(cont), (Strings{"song_title", "song_continue_attempt_counter", "duration_of_song_played",
                                   "stars_before", "crowns_before"}));
    EXPECT_EQ(cont["song_continue_attempt_counter"], 2);
    // 12.5 has an exact binary form, so the step from float to double leaves it unchanged here.
    // The last test of this file takes a value that has none.
    EXPECT_DOUBLE_EQ(cont["duration_of_song_played"].get<double>(), 12.5);
    EXPECT_EQ(cont["stars_before"], 3);
    EXPECT_EQ(cont["crowns_before"], 1);

    const Value& over = backendLines[2]["body"];
    EXPECT_EQ(Keys(over),
              (Strings{"song_title", "stars_before", "stars_after", "crowns_before", "crowns_after",
                       "tiles_clicked_small", "tiles_clicked_large", "score", "score_alltime_high"}));
    EXPECT_EQ(over, Platform::Json::Parse(R"({"song_title":"Canon","stars_before":3,"stars_after":3,
        "crowns_before":1,"crowns_after":2,"tiles_clicked_small":100,"tiles_clicked_large":20,"score":150,
        "score_alltime_high":300})")
                        .value());

    // The mobile service gets the same values as texts; the engine only the start and the end.
    auto mobileLines = Mobile();
    // Stops the test when a line is missing, because the lines below are reached by index.
    ASSERT_EQ(mobileLines.size(), 5u);
    EXPECT_EQ(mobileLines[1]["parameters"]["duration_of_song_played"], "12.5");
    EXPECT_EQ(mobileLines[2]["parameters"]["score"], "150");
    auto engineLines = Engine();
    EXPECT_EQ(EventNames(engineLines), (Strings{"song_start", "song_over"}));
    // The engine's parameters keep the backend's form, with numbers as numbers; only the mobile
    // service turns them into text.
    EXPECT_EQ(engineLines[1]["parameters"], over);
}

// Spending one heart is reported under the same event as gaining some, and with quantity 1 and not
// -1. Nothing in the event tells the two apart, so whoever reads these reports must not add up the
// quantities as hearts gained.
TEST_F(AnalyticsHelperTest, HeartsSpentAndAcquiredBothArriveAsItemAcquiredWithHeart) {
    helper.LogItemSpend(EconomyType::Heart, 1);
    helper.LogItemAcquired(EconomyType::Heart, 5);
    auto lines = Backend();
    ASSERT_EQ(EventNames(lines), (Strings{"item_acquired", "item_acquired"}));
    EXPECT_EQ(lines[0]["body"], Platform::Json::Parse(R"({"item":"Heart","quantity":1})").value());
    EXPECT_EQ(lines[1]["body"], Platform::Json::Parse(R"({"item":"Heart","quantity":5})").value());
    EXPECT_EQ(Mobile()[1]["parameters"], Platform::Json::Parse(R"({"item":"Heart","quantity":"5"})").value());
}

// Two calls come before the first frame and one after it. The second is dropped while the
// backend's answer is still to come, so the flag has to be set by the call itself and not by the
// confirmation.
TEST_F(AnalyticsHelperTest, FirstInteractionIsSentOncePerProcessWithoutABody) {
    helper.LogFirstInteraction();
    helper.LogFirstInteraction();
    host.Step();
    helper.LogFirstInteraction();
    host.Step();

    auto lines = Backend();
    ASSERT_EQ(EventNames(lines), Strings{"first_interaction"});
    // The backend's line has no "body" key at all, while the mobile service's line has an empty
    // "parameters" object.
    EXPECT_FALSE(lines[0].contains("body"));
    auto mobileLines = Mobile();
    ASSERT_EQ(EventNames(mobileLines), Strings{"first_interaction"});
    EXPECT_TRUE(mobileLines[0]["parameters"].empty());
    EXPECT_TRUE(AnalyticsHelper::FIRST_INTERACTION_LOGGED);
    // Adds up the exact matches, so a second confirmation would show even though only one event
    // was stored.
    int successes = 0;
    for (const auto& l : log.lines) successes += l.text == "LogFirstInteraction Success";
    EXPECT_EQ(successes, 1);
}

// The counter given at the start reaches only the mobile service. A tutorial step is sent under
// the name tutorial_start as well, and only its screen_name sets it apart from the real start.
TEST_F(AnalyticsHelperTest, TutorialStartReachesTheBackendWithoutABodyAndTheMobileServiceWithTheCounter) {
    helper.PlayerBeganTutorial(3);
    helper.PlayerTutorialStep("page_2");
    helper.PlayerTutorialComplete();

    auto lines = Backend();
    ASSERT_EQ(EventNames(lines), (Strings{"tutorial_start", "tutorial_start", "tutorial_complete"}));
    EXPECT_FALSE(lines[0].contains("body"));
    EXPECT_EQ(lines[1]["body"], Platform::Json::Parse(R"({"screen_name":"page_2"})").value());
    EXPECT_FALSE(lines[2].contains("body"));
    auto mobileLines = Mobile();
    EXPECT_EQ(mobileLines[0]["parameters"], Platform::Json::Parse(R"({"impression_counter":"3"})").value());
    EXPECT_TRUE(mobileLines[2]["parameters"].empty());
}

TEST_F(AnalyticsHelperTest, EveryReportCarriesItsNamesAndValuesInOrder) {
    struct Case {
        std::function<void(AnalyticsHelper&)> call;
        const char* event;
        const char* body;  // the backend's body, in order
    };
    // The calls are made in this order and each is checked against the line with the same index,
    // so a case put in before rate_us also moves the index 9 used at the end. An empty body here
    // means an object without fields, which is not the same as no body. The support click takes
    // four values but reports three: "P7" appears nowhere in its body.
    const Case cases[] = {
        {[](auto& h) { h.LogSongUnlocked("Canon", "Diamond", 60); }, "song_unlocked",
         R"({"song_title":"Canon","unlock_method":"Diamond","unlock_amount":60})"},
        {[](auto& h) { h.LogTrySong("Canon"); }, "song_start_try", R"({"song_title":"Canon"})"},
        {[](auto& h) { h.LogDiamondIn(SourceType::GiftBox, 5, "reward_surprise_ingame"); }, "diamond_in",
         R"({"src":"GiftBox","package":5,"skuid":"reward_surprise_ingame"})"},
        {[](auto& h) { h.LogDiamondOut("HeartsPurchased", 30); }, "diamond_out",
         R"({"sink":"HeartsPurchased","amount":30})"},
        {[](auto& h) { h.LogHeartIn(SourceType::RewardAd, 2, "heart_gamelist"); }, "heart_in",
         R"({"src":"RewardAd","package":2,"skuid":"heart_gamelist"})"},
        {[](auto& h) { h.LogHeartOut("Canon"); }, "heart_out", R"({"sink":"Canon"})"},
        {[](auto& h) { h.LogItemAcquired(EconomyType::Diamond, 7); }, "item_acquired",
         R"({"item":"Diamond","quantity":7})"},
        {[](auto& h) { h.LogStoreOpen(ShopType::DiamondShop); }, "store_opened",
         R"({"shop_type":"DiamondShop"})"},
        {[](auto& h) { h.LogStoreItemClick(5, "diamond_5"); }, "store_item_click",
         R"({"package":5,"productId":"diamond_5"})"},
        {[](auto& h) { h.LogRateUs(5, true); }, "rate_us", R"({"stars_rated":5,"popup_closed":true})"},
        {[](auto& h) { h.LogSpeedTableError(); }, "Error_SpeedTable", R"({})"},
        {[](auto& h) { h.LogSupportClick("dev-1", "Pixel", "P7", "Android 14"); }, "click_on_support",
         R"({"deviceIdentifier":"dev-1","deviceName":"Pixel","os":"Android 14"})"},
        {[](auto& h) { h.LogShareClick("com.example.chat"); }, "click_on_share",
         R"({"social_app_used":"com.example.chat"})"},
    };
    for (const auto& c : cases) c.call(helper);

    auto lines = Backend();
    auto mobileLines = Mobile();
    // Each call has to add exactly one line to each service. The loop relies on this, since one
    // extra line would shift all the comparisons after it.
    ASSERT_EQ(lines.size(), std::size(cases));
    ASSERT_EQ(mobileLines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].event);
        EXPECT_EQ(lines[i]["event"], cases[i].event);
        Value expected = Platform::Json::Parse(cases[i].body).value();
        EXPECT_EQ(lines[i]["body"], expected);
        EXPECT_EQ(Keys(lines[i]["body"]), Keys(expected));
        EXPECT_EQ(mobileLines[i]["event"], cases[i].event);
        // Only the keys are compared here, because the mobile service holds the values as text: 60
        // would be "60".
        EXPECT_EQ(Keys(mobileLines[i]["parameters"]), Keys(expected));
    }
    EXPECT_EQ(mobileLines[9]["parameters"]["popup_closed"], "true");
    EXPECT_TRUE(Engine().empty());
}

// Makes each of these calls once and expects one line for each in the engine's file, in the same
// order, and nothing in the other two.
TEST_F(AnalyticsHelperTest, EngineOnlyReportsGoToTheEngineServiceAlone) {
    helper.LogUnlockAchievement("ach_10");
    helper.LogClamiableAchievement("Ten songs");
    helper.LogClaimedAchievement("Ten songs");
    helper.LogClaimAchievement("ach_10");
    helper.LogClaimDailyReward(3);
    helper.LogOpenScene("Shop");
    helper.LogClickItem("replay");
    helper.LogLevelStarted("Canon");
    helper.LogBuyPremiumSong("Canon");
    helper.LogBuyInGameItem("song", 1, 60);
    helper.LogABTest("speed_curve", "B");
    helper.LogAdExpired("rv_1");
    helper.LogFullScreenAds("shown");
    helper.LogRewardedvideo("completed");
    helper.LogFBLogin();
    helper.LogGameStarted();
    helper.LogOnline("room joined");

    // Pairs of event name and parameters, in the order of the calls above. Some calls build the
    // name from their argument: "shown" gives "Ads full shown", and "room joined" is the whole
    // name. LogABTest uses its first argument as the key, so "speed_curve" and "B" give
    // {"speed_curve":"B"}.
    const char* expected[][2] = {
        {"Unlocked", R"({"achievement":"ach_10"})"},
        {"Achievement claimable", R"({"Name of the achievement":"Ten songs"})"},
        {"Achievement claimed", R"({"Name of the achievement":"Ten songs"})"},
        {"Claimed", R"({"achievement":"ach_10"})"},
        {"Daily reward", R"({"Day":3})"},
        {"Open Scene", R"({"Scene name":"Shop"})"},
        {"Click", R"({"item":"replay"})"},
        {"Start Level", R"({"Song name":"Canon"})"},
        {"Premium song purchase", R"({"song_name":"Canon"})"},
        {"Buy Ingame Item", R"({"Item Type":"song","Quantity":1,"Price":60})"},
        {"AB TEST", R"({"speed_curve":"B"})"},
        {"AD Expired", R"({"AD Expired":"rv_1"})"},
        {"Ads full shown", R"({})"},
        {"Rewarded video completed", R"({})"},
        {"FB login", R"({})"},
        {"game started", R"({})"},
        {"room joined", R"({})"},
    };
    auto lines = Engine();
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        EXPECT_EQ(lines[i]["event"], expected[i][0]);
        Value params = Platform::Json::Parse(expected[i][1]).value();
        EXPECT_EQ(lines[i]["parameters"], params);
        EXPECT_EQ(Keys(lines[i]["parameters"]), Keys(params));
    }
    EXPECT_TRUE(Backend().empty());
    EXPECT_TRUE(Mobile().empty());
}

// Each switch holds back one service and leaves the others running: usePlayfabEvents the backend
// and useFirebaseEvents the mobile service. The first half leaves only the mobile service on, the
// second only the backend, so a switch tied to the wrong service would show.
TEST_F(AnalyticsHelperTest, SwitchedOffServicesReceiveNothing) {
    helper.useEngineAnalytics = false;
    helper.usePlayfabEvents = false;
    helper.LogSongstart("Canon", 0, 0);
    helper.LogOpenScene("Shop");
    EXPECT_TRUE(Engine().empty());
    EXPECT_TRUE(Backend().empty());
    EXPECT_EQ(EventNames(Mobile()), Strings{"song_start"});

    helper.useFirebaseEvents = false;
    helper.usePlayfabEvents = true;
    helper.LogHeartOut("Canon");
    EXPECT_EQ(EventNames(Backend()), Strings{"heart_out"});
    // Still the one line from the first half, since the file is read from its start each time.
    EXPECT_EQ(Mobile().size(), 1u);
}

TEST_F(AnalyticsHelperTest, BackendConfirmationIsLoggedInALaterFrame) {
    helper.LogSongstart("Canon", 0, 0);
    helper.PlayerTutorialComplete();
    helper.LogTrySong("Canon");  // has no confirmation line of its own
    // Nothing may be confirmed inside the call itself; the answer has to wait for the next frame.
    EXPECT_FALSE(log.Contains("Success"));
    host.Step();
    Strings infos;
    for (const auto& l : log.lines)
        if (l.level == Platform::LogLevel::Information) infos.push_back(l.text);
    // Compares the full list of lines at this level, so any other line logged as information
    // during the test makes it fail. The second text differs from the name of the method that
    // leads to it.
    EXPECT_EQ(infos, (Strings{"LogSongstart Success", "PlayerBeganComplete Success"}));
}

TEST_F(AnalyticsHelperTest, BackendThatCannotStoreAnEventOnlyWritesTheErrorLog) {
    std::filesystem::create_directories(dir);
    // A plain file stands where the sink expects its folder, so the sink cannot store anything
    // there. The line above has to create `dir` first, because FreshDirectory only names it.
    std::ofstream(dir / "not_a_directory") << "x";
    Platform::LocalPlayerEventLog broken(world(), dir / "not_a_directory");
    // Replaces the backend alone; the engine and mobile sinks stay, so the test can see that they
    // still get the event.
    helper.SetServices(&engine, &broken, &mobile);

    helper.LogHeartOut("Canon");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);  // the answer comes a frame later
    host.Step();
    // One failed event gives one error line, and that line has to name the event.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("heart_out"));
    EXPECT_FALSE(log.Contains("LogHeartOut Success"));
    EXPECT_EQ(EventNames(Mobile()), Strings{"heart_out"});  // the other services are not held up
}

// Only the added component goes; the object it was put on is still found afterwards. The first
// helper has to remain the instance, or reports would go to one that has no services set.
TEST_F(AnalyticsHelperTest, SecondHelperRemovesItselfAndTheFirstSurvivesSceneChanges) {
    world().CreateObject("AnotherAnalytics").AddComponent<AnalyticsHelper>();
    host.Step();
    EXPECT_EQ(world().Find("AnotherAnalytics")->GetComponent<AnalyticsHelper>(), nullptr);
    EXPECT_EQ(&AnalyticsHelper::Instance(), &helper);
    // Unloading the scene must not take the helper with it, as its object has to last from one
    // scene to the next.
    world().UnloadScene();
    host.Step();
    EXPECT_EQ(&AnalyticsHelper::Instance(), &helper);
    EXPECT_FALSE(helper.gameObject().isDestroyed());
}

// 12.3f widened to double is about 12.30000019, and written out like that it would differ from
// what the mobile service shows. The line is searched as raw text because a parsed number would
// hide which digits were written; the comma in the pattern makes sure that none follow the 3.
TEST_F(AnalyticsHelperTest, AFloatReachesTheBackendWithTheDigitsTheMobileServiceShows) {
    helper.LogSongContinue("Canon", 1, 12.3f, 0, 0);
    // The file is opened directly here and not through ReadLines, so the flush has to be asked
    // for.
    backend.Flush();
    std::ifstream in(backend.path());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find(R"("duration_of_song_played":12.3,)"), std::string::npos) << line;
    EXPECT_EQ(Mobile()[0]["parameters"]["duration_of_song_played"], "12.3");
}
