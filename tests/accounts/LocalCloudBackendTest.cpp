// The embedded cloud backend: accounts, linking, versioned user data, statistics with seasons, events,
// answers on a later frame and the test switch.
#include <gtest/gtest.h>

#include <limits>

#include "AccountsFixture.h"
#include "backends/local/CloudPlayerEvents.h"
#include "support/CaseName.h"

namespace MuvraTest {
namespace {

using Platform::CloudBackend;
using Platform::LocalCloudBackend;
using Platform::SqliteCloudStore;

// Exercises the embedded cloud at two levels. The first fixture opens the SQLite store on a
// temporary folder and calls it directly, so each result is there when the call returns and the
// time is an argument. The later fixture goes through the backend object, whose answers reach
// callbacks only once the host has stepped a frame. Some backend tests then read the same store
// directly to see what a call left behind. The folder outlives the store objects of a test, which
// lets a test reopen the database or open it twice.
class CloudStoreTest : public testing::Test {
protected:
    // Each call makes a new store object on the same folder, so two calls give a reopened database
    // or two open at once. A failed open is recorded with EXPECT because the fatal ASSERT form
    // cannot be used in a function that returns a value; the caller then gets the null pointer.
    std::unique_ptr<SqliteCloudStore> Open() {
        std::string error;
        auto store = SqliteCloudStore::Open(folder.path(), &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    // The create flag is true, so an unknown device gets an account and a known one gets its old
    // id back. The local error hides the fixture's, so a login here leaves that text alone.
    std::string Login(SqliteCloudStore& store, const std::string& device) {
        CloudBackend::LoginResult result;
        std::string error;
        EXPECT_TRUE(store.LoginWithDevice(device, true, result, error)) << error;
        return result.playerId;
    }
    // Stores are locals of the test bodies and are destroyed before this member, so the folder
    // exists for as long as a database in it is open.
    TempDirectory folder;
    std::string error;
};

TEST_F(CloudStoreTest, DeviceLoginMakesTheAccountOnceAndFindsItAgainAfterReopening) {
    std::string first;
    {
        auto store = Open();
        CloudBackend::LoginResult result;
        ASSERT_TRUE(store->LoginWithDevice("device-a", true, result, error));
        EXPECT_TRUE(result.newlyCreated);
        first = result.playerId;
        // The same result object is passed again, still holding true from the first login, so the
        // flag has to be written as false and not just left alone.
        ASSERT_TRUE(store->LoginWithDevice("device-a", true, result, error));
        EXPECT_FALSE(result.newlyCreated);
        EXPECT_EQ(result.playerId, first);
        EXPECT_FALSE(store->LoginWithDevice("device-b", false, result, error));
        EXPECT_NE(error.find("AccountNotFound"), std::string::npos);
    }
    // The first store was destroyed at the end of the block, so the id found now can only come
    // from the folder.
    auto again = Open();
    EXPECT_EQ(Login(*again, "device-a"), first);
    EXPECT_NE(Login(*again, "device-b"), first);
}

TEST_F(CloudStoreTest, LinkingAClaimedIdentityNeedsForceAndThenMovesIt) {
    auto store = Open();
    std::string a = Login(*store, "device-a");
    std::string b = Login(*store, "device-b");
    ASSERT_TRUE(store->LinkSocial(a, "facebook", "fb-1", false, error)) << error;
    EXPECT_FALSE(store->LinkSocial(b, "facebook", "fb-1", false, error));
    EXPECT_NE(error.find("LinkedAccountAlreadyClaimed"), std::string::npos);
    CloudBackend::LoginResult result;
    // Logging in by the identity shows who owns it: still a after the refused link, and b after
    // the forced one.
    ASSERT_TRUE(store->LoginWithSocial("facebook", "fb-1", false, result, error));
    EXPECT_EQ(result.playerId, a);

    ASSERT_TRUE(store->LinkSocial(b, "facebook", "fb-1", true, error)) << error;
    ASSERT_TRUE(store->LoginWithSocial("facebook", "fb-1", false, result, error));
    EXPECT_EQ(result.playerId, b);
    // Nobody has claimed fb-2 and force is set, so the unknown player id is the only reason left
    // to refuse.
    EXPECT_FALSE(store->LinkSocial("NOPLAYER", "facebook", "fb-2", true, error));
}

TEST_F(CloudStoreTest, EveryValueCarriesItsVersionAndAStaleExpectedVersionWritesNothing) {
    auto store = Open();
    std::string p = Login(*store, "device-a");
    std::map<std::string, int64_t> versions;
    // An expected version of 0 fits a key that has no value yet, and the first write gives it
    // version 1.
    ASSERT_TRUE(store->UpdateUserData(p, {{"profile", {"one", 0}}}, versions, error)) << error;
    EXPECT_EQ(versions["profile"], 1);
    // Without an expected version nothing is compared, but the version still rises, here from 1 to
    // 2. That makes the 1 expected by the next write stale.
    ASSERT_TRUE(store->UpdateUserData(p, {{"profile", {"two", std::nullopt}}}, versions, error));
    EXPECT_EQ(versions["profile"], 2);

    // Both keys or neither: the stale one stops the whole write.
    EXPECT_FALSE(store->UpdateUserData(p, {{"other", {"x", std::nullopt}}, {"profile", {"three", 1}}},
                                       versions, error));
    EXPECT_NE(error.find(CloudBackend::VERSION_CONFLICT), std::string::npos);
    CloudBackend::UserData data;
    // An empty key list reads all keys of the player, so a size of 1 proves that "other" was not
    // written.
    ASSERT_TRUE(store->ReadUserData(p, {}, data, error));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data["profile"].value, "two");
    EXPECT_EQ(data["profile"].version, 2);

    // The map still holds "profile" from the read before, so finding it empty also proves that a
    // read replaces its output and does not add to it.
    ASSERT_TRUE(store->ReadUserData(p, {"missing"}, data, error));
    EXPECT_TRUE(data.empty());
}

TEST_F(CloudStoreTest, OutsideTextIsStoredAsDataNeverAsStatements) {
    auto store = Open();
    std::string p = Login(*store, "x'); DROP TABLE accounts; --");
    std::map<std::string, int64_t> versions;
    // The text closes a quote, adds a statement of its own and ends in a double quote, a newline
    // and a backslash. It serves as key and value at once, so both have to come back unchanged.
    const std::string nasty = "'; DELETE FROM user_data; --\"\n\\";
    ASSERT_TRUE(store->UpdateUserData(p, {{nasty, {nasty, std::nullopt}}}, versions, error)) << error;
    CloudBackend::UserData data;
    ASSERT_TRUE(store->ReadUserData(p, {nasty}, data, error));
    EXPECT_EQ(data[nasty].value, nasty);
    // Getting the same id again shows that the accounts are still there and that the device name
    // is matched exactly as given.
    EXPECT_EQ(Login(*store, "x'); DROP TABLE accounts; --"), p);
}

TEST_F(CloudStoreTest, LeaderboardsAggregateAndStartANewSeasonOnTheirSchedule) {
    auto store = Open();
    std::string a = Login(*store, "a"), b = Login(*store, "b"), c = Login(*store, "c");
    const double day = 86400, t0 = 1'000'000;
    // Seasons are counted from the time of definition, so t0 starts season 0. The second statistic
    // has a length of 0 and moves on only by an explicit reset.
    ASSERT_TRUE(store->DefineStatistic("weekly", CloudBackend::Aggregation::Best, 7 * day, t0, error));
    ASSERT_TRUE(store->DefineStatistic("plays", CloudBackend::Aggregation::Sum, 0, t0, error));
    ASSERT_TRUE(store->UpdateStatistics(a, {{"weekly", 300}, {"plays", 1}}, t0 + 1, error));
    ASSERT_TRUE(store->UpdateStatistics(a, {{"weekly", 100}, {"plays", 1}}, t0 + 2, error));
    ASSERT_TRUE(store->UpdateStatistics(b, {{"weekly", 500}}, t0 + 3, error));
    ASSERT_TRUE(store->UpdateStatistics(c, {{"weekly", 200}}, t0 + 4, error));

    CloudBackend::Leaderboard board;
    ASSERT_TRUE(store->GetLeaderboard("weekly", 0, 10, t0 + 5, board, error));
    ASSERT_EQ(board.entries.size(), 3u);
    EXPECT_EQ(board.season, 0);
    EXPECT_EQ(board.entries[0].playerId, b);
    EXPECT_EQ(board.entries[1].playerId, a);
    EXPECT_EQ(board.entries[1].value, 300);  // the best of a's two, not the last
    // Positions count from 0, so the third entry has position 2.
    EXPECT_EQ(board.entries[2].position, 2);
    ASSERT_TRUE(store->GetLeaderboard("plays", 0, 10, t0 + 5, board, error));
    EXPECT_EQ(board.entries.at(0).value, 2);

    // Two weeks and a bit later: season 2, empty until someone plays.
    ASSERT_TRUE(store->GetLeaderboard("weekly", 0, 10, t0 + 15 * day, board, error));
    // 15 days hold two whole steps of 7 days, which makes it season 2. No call was made at either
    // boundary; the season follows from the time passed in.
    EXPECT_EQ(board.season, 2);
    EXPECT_TRUE(board.entries.empty());
    ASSERT_TRUE(store->UpdateStatistics(c, {{"weekly", 50}}, t0 + 15 * day, error));
    ASSERT_TRUE(store->GetLeaderboard("weekly", 0, 10, t0 + 15 * day, board, error));
    ASSERT_EQ(board.entries.size(), 1u);
    // 50 is less than the 200 that c had in season 0, so it would be lost if the best value were
    // still compared across seasons.
    EXPECT_EQ(board.entries[0].value, 50);

    ASSERT_TRUE(store->ResetStatistic("plays", t0 + 6, error));
    ASSERT_TRUE(store->GetLeaderboard("plays", 0, 10, t0 + 6, board, error));
    // The reset takes the count from 0 to 1 and leaves a's sum of 2 behind in the old season.
    EXPECT_EQ(board.season, 1);
    EXPECT_TRUE(board.entries.empty());
    EXPECT_FALSE(store->ResetStatistic("unknown", t0, error));
}

// The expected outcome holds twice: for the definition itself and for the board read after it.
struct ScheduleCase {
    const char* name;
    double resetSeconds;
    bool taken;
};
class SeasonSchedules : public CloudStoreTest, public testing::WithParamInterface<ScheduleCase> {};

// Season lengths no season can follow are refused: counted in such steps the season number ran past
// 32 bits at the first board read.
TEST_P(SeasonSchedules, AreTakenOnlyWhenASeasonCanFollowThem) {
    auto store = Open();
    const auto& c = GetParam();
    // Defined at 1e9 and read at 1.8e9, the statistic is 8e8 seconds old. One-second seasons give
    // number 800,000,000, which fits in 32 bits; millisecond seasons would give 8e11, which does
    // not.
    EXPECT_EQ(store->DefineStatistic("s", CloudBackend::Aggregation::Best, c.resetSeconds, 1e9, error),
              c.taken)
        << error;
    CloudBackend::Leaderboard board;
    // A refused definition must leave no statistic behind, so the read has to fail as well.
    EXPECT_EQ(store->GetLeaderboard("s", 0, 10, 1.8e9, board, error), c.taken) << error;
    // The next reset must lie strictly after the read. With one-second seasons the read falls
    // exactly on a boundary, so the boundary itself would be a wrong answer.
    if (c.taken && c.resetSeconds > 0) EXPECT_GT(board.nextReset, 1.8e9);
}

// Zero and negative lengths both mean no schedule. Not-a-number needs its own case because it
// compares false with everything, so a plain "shorter than the minimum" check would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonSchedules,
    testing::Values(ScheduleCase{"a week", 7 * 86400.0, true}, ScheduleCase{"one second", 1, true},
                    ScheduleCase{"never resets", 0, true}, ScheduleCase{"negative never resets", -60, true},
                    ScheduleCase{"a millisecond", 0.001, false}, ScheduleCase{"a microsecond", 1e-6, false},
                    ScheduleCase{"infinite", std::numeric_limits<double>::infinity(), false},
                    ScheduleCase{"not a number", std::numeric_limits<double>::quiet_NaN(), false}),
    MuvraTest::NameField());

TEST_F(CloudStoreTest, AClockFarAheadStopsTheSeasonCountAtItsLastSeasonInsteadOfWrappingRound) {
    auto store = Open();
    std::string a = Login(*store, "a");
    ASSERT_TRUE(store->DefineStatistic("s", CloudBackend::Aggregation::Best, 1, 0, error));
    CloudBackend::Leaderboard board;
    // Some 9.5e9 one-second seasons: more than a 32-bit count holds.
    ASSERT_TRUE(store->GetLeaderboard("s", 0, 10, 9.5e9, board, error)) << error;
    EXPECT_EQ(board.season, std::numeric_limits<int32_t>::max());
    // By the schedule this write and the next read are 1e8 seasons apart. Both are held in the
    // last season, so the value is still on the board.
    ASSERT_TRUE(store->UpdateStatistics(a, {{"s", 7}}, 9.6e9, error)) << error;
    ASSERT_TRUE(store->GetLeaderboard("s", 0, 10, 9.7e9, board, error)) << error;
    EXPECT_EQ(board.season, std::numeric_limits<int32_t>::max());
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].value, 7);
    // A reset by the operator there does not wrap the count round to a negative season either.
    ASSERT_TRUE(store->ResetStatistic("s", 9.7e9, error)) << error;
    // Only the season number is checked after this reset; what happens to the entries is left open
    // here.
    ASSERT_TRUE(store->GetLeaderboard("s", 0, 10, 9.7e9, board, error)) << error;
    EXPECT_EQ(board.season, std::numeric_limits<int32_t>::max());
}

// Past 64 bits SQLite would carry on in floating point: such sums read back clamped but ranked by their
// unclamped size, out of step with the values the board shows.
TEST_F(CloudStoreTest, ASumPastThe64BitRangeIsHeldAtItsEndAndTiesRankByPlayer) {
    auto store = Open();
    std::string a = Login(*store, "a"), b = Login(*store, "b");
    // The store chooses the ids, so they are sorted first to know which player has to win the tie.
    const std::string first = std::min(a, b), second = std::max(a, b);
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    ASSERT_TRUE(store->DefineStatistic("total", CloudBackend::Aggregation::Sum, 0, 0, error));
    // The player ranked second by id sends more: unclamped, that sum would rank first.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(store->UpdateStatistics(first, {{"total", most}}, 1, error));
    // Unclamped, the sums would be three times the maximum against two times. Held at the maximum
    // they are equal, and the smaller id comes first.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(store->UpdateStatistics(second, {{"total", most}}, 1, error));
    CloudBackend::Leaderboard board;
    ASSERT_TRUE(store->GetLeaderboard("total", 0, 10, 1, board, error)) << error;
    ASSERT_EQ(board.entries.size(), 2u);
    EXPECT_EQ(board.entries[0].value, most);
    EXPECT_EQ(board.entries[1].value, most);
    EXPECT_EQ(board.entries[0].playerId, first);
}

TEST_F(CloudStoreTest, PlayerEventsAreKeptInOrderWithOrWithoutABody) {
    auto store = Open();
    // Player "p" never logged in: the store takes an event without asking for an account.
    ASSERT_TRUE(store->WritePlayerEvent("p", "song_start", R"({"song":"a"})", 10, error));
    ASSERT_TRUE(store->WritePlayerEvent("p", "app_open", "", 11, error));
    std::vector<SqliteCloudStore::StoredEvent> events;
    ASSERT_TRUE(store->ReadPlayerEvents(events, error));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "song_start");
    EXPECT_EQ(events[0].body, R"({"song":"a"})");
    EXPECT_EQ(events[1].body, "");
    EXPECT_EQ(store->IntegrityCheck(), "ok");
}

TEST_F(CloudStoreTest, TwoStoresOnOneFolderSeeEachOthersWrites) {
    auto deviceA = Open();
    auto deviceB = Open();
    std::string p = Login(*deviceA, "a");
    ASSERT_TRUE(deviceA->LinkSocial(p, "facebook", "fb-9", false, error));
    CloudBackend::LoginResult result;
    // The create flag is true, so if the second store missed the link, the login would still
    // succeed but with a new player id, which the next check would catch.
    ASSERT_TRUE(deviceB->LoginWithSocial("facebook", "fb-9", true, result, error));
    EXPECT_EQ(result.playerId, p);
    std::map<std::string, int64_t> versions;
    ASSERT_TRUE(deviceB->UpdateUserData(p, {{"profile", {"from b", std::nullopt}}}, versions, error));
    CloudBackend::UserData data;
    ASSERT_TRUE(deviceA->ReadUserData(p, {"profile"}, data, error));
    EXPECT_EQ(data["profile"].value, "from b");
}

// The frame-loop side of the backend.
class LocalCloudBackendTest : public AccountsTest {};

TEST_F(LocalCloudBackendTest, AnswersComeInALaterFrameNeverDuringTheCall) {
    bool answered = false;
    backend.LoginWithDevice("d", true, [&](const CloudBackend::LoginResult&) { answered = true; }, {});
    EXPECT_FALSE(answered);
    host.Step();
    EXPECT_TRUE(answered);

    double time = 0;
    backend.GetServerTime([&](double t) { time = t; }, {});
    host.Step();
    EXPECT_EQ(time, serverNow);
}

// An answer takes one frame plus the extra ones, so framesToAnswer is extraFrames + 1 in each
// case. The error part is looked at only where a failure is expected.
struct SwitchCase {
    const char* name;
    LocalCloudBackend::Mode mode;
    int extraFrames;
    bool answersWithSuccess;
    const char* errorPart;
    int framesToAnswer;
};

class LocalCloudBackendSwitch : public LocalCloudBackendTest,
                                public testing::WithParamInterface<SwitchCase> {};

TEST_P(LocalCloudBackendSwitch, DecidesHowAndWhenTheCallIsAnswered) {
    const auto& c = GetParam();
    backend.testSwitch.mode = c.mode;
    backend.testSwitch.extraFrames = c.extraFrames;
    // Set in every case but expected only in Fail mode; Unreachable has to answer with its own
    // error.
    backend.testSwitch.failMessage = "Throttled: by the test";
    int frames = 0, successes = 0;
    std::string error;
    backend.LoginWithDevice(
        "d", true, [&](const CloudBackend::LoginResult&) { ++successes; },
        [&](const std::string& e) { error = e; });
    // An empty error text stands for "not answered yet". The limit of 20 frames ends the loop when
    // no answer comes, and the frame count then fails the test.
    while (successes == 0 && error.empty() && frames < 20) {
        host.Step();
        ++frames;
    }
    EXPECT_EQ(frames, c.framesToAnswer);
    EXPECT_EQ(successes, c.answersWithSuccess ? 1 : 0);
    if (!c.answersWithSuccess) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    // A failed call changed nothing in the store.
    CloudBackend::LoginResult result;
    std::string ignored;
    // With the create flag false, this login finds the device only if the call above made its
    // account, so it has to succeed exactly when that call did.
    EXPECT_EQ(backend.store()->LoginWithDevice("d", false, result, ignored), c.answersWithSuccess);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LocalCloudBackendSwitch,
    testing::Values(SwitchCase{"Answer", LocalCloudBackend::Mode::Answer, 0, true, "", 1},
                    SwitchCase{"Delayed", LocalCloudBackend::Mode::Answer, 5, true, "", 6},
                    SwitchCase{"Fail", LocalCloudBackend::Mode::Fail, 0, false, "Throttled", 1},
                    SwitchCase{"Unreachable", LocalCloudBackend::Mode::Unreachable, 2, false,
                               "ServiceUnavailable", 3}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST_F(LocalCloudBackendTest, ASocialTokenTheProviderDoesNotVouchForIsRefused) {
    std::string error;
    // The create flag is true, so the refusal cannot come from a missing account.
    backend.LoginWithSocial("facebook", "made-up-token", true, {}, [&](const std::string& e) { error = e; });
    Settle(2);
    EXPECT_NE(error.find("InvalidToken"), std::string::npos) << error;
    // Cleared so that the next check sees only the answer of the second call.
    error.clear();
    backend.LoginWithSocial("elsewhere", "token", true, {}, [&](const std::string& e) { error = e; });
    Settle(2);
    EXPECT_NE(error.find("InvalidProvider"), std::string::npos) << error;
}

TEST_F(LocalCloudBackendTest, AFolderThatCannotHoldTheDatabaseAnswersEveryCallWithAnError) {
    // A plain file takes the path that the backend wants as its folder, so no database can be
    // opened there.
    auto blocked = folder.Write("blocked", "a file where the folder should be");
    LocalCloudBackend broken(world(), blocked);
    EXPECT_FALSE(broken.ok());
    std::string error;
    // The backend object can still be used after the failed open: the caller learns of it through
    // the error handler, as with any other failed call.
    broken.ReadUserData("p", {}, {}, [&](const std::string& e) { error = e; });
    Settle(2);
    EXPECT_NE(error.find("ServiceUnavailable"), std::string::npos);
}

}  // namespace
}  // namespace MuvraTest

namespace MuvraTest {
namespace {

TEST_F(LocalCloudBackendTest, PlayerEventsGoToTheStoreOfThePlayerLoggedIn) {
    std::string player;
    // The player is asked for through a function, so the change of the local string further down
    // is seen by the same object.
    Platform::CloudPlayerEvents events(backend, [&] { return player; });
    std::vector<std::string> errors;
    int stored = 0;
    auto onError = [&](const std::string& e) { errors.push_back(e); };
    events.WritePlayerEvent(
        "song_start", nullptr, [&] { ++stored; }, onError);
    // This refusal comes during the call itself, as no frame has been stepped yet.
    ASSERT_EQ(errors.size(), 1u);  // nobody logged in

    player = "P1";
    Platform::AnalyticsParameters body;
    body.SetValue("song", std::string("s1"));
    body.SetValue("stars", 2);
    events.WritePlayerEvent(
        "song_start", &body, [&] { ++stored; }, onError);
    events.WritePlayerEvent(
        "app_open", nullptr, [&] { ++stored; }, onError);
    EXPECT_EQ(stored, 0);
    Settle(2);
    EXPECT_EQ(stored, 2);
    std::vector<Platform::SqliteCloudStore::StoredEvent> kept;
    std::string error;
    ASSERT_TRUE(backend.store()->ReadPlayerEvents(kept, error));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].playerId, "P1");
    // The text is compared whole: strings are quoted, numbers are not, and there are no spaces
    // between the parts.
    EXPECT_EQ(kept[0].body, R"({"song":"s1","stars":2})");
    // A null body is stored as empty text. With two events kept in all, the refused first one
    // never reached the store.
    EXPECT_EQ(kept[1].body, "");
    EXPECT_EQ(kept[1].time, serverNow);
}

}  // namespace
}  // namespace MuvraTest
