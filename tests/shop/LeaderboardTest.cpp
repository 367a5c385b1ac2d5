// The leaderboard: its rows' badges, backgrounds and frames by place, the player's totals sent to the
// embedded cloud backend and the top of the total score read back with names and the other totals,
// the season countdown, and a backend that fails.
#include <gtest/gtest.h>

#include <limits>

#include "accounts/ProfileFixture.h"
#include "economy/TimeHelper.h"
#include "gameplay/replay/ReplayFile.h"
#include "meta/leaderboard/LeaderboardManager.h"
#include "meta/leaderboard/LeaderboardProfile.h"
#include "meta/leaderboard/LevelRankingController.h"
#include "meta/leaderboard/ProfilePictureDownloader.h"
#include "meta/leaderboard/TopAndAround.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/CaseName.h"

namespace {

using Platform::Image;
using Platform::Label;
using Platform::RectTransform;
using Vantu::Keyfall::LeaderboardManager;
using Vantu::Keyfall::LeaderboardProfile;

// A row as the scene data makes it: labels, the four images and the place's looks.
LeaderboardProfile& MakeRow(RectTransform& holder, int index) {
    // The row belongs to the object made here, and the pointers stored in it below lead to
    // components of that object's own children, so they stay good as long as the row does. The
    // index only names the child: the place shown comes later, with SetProfile.
    auto& rowRect = holder.Child("row" + std::to_string(index));
    auto& row = rowRect.gameObject().AddComponent<LeaderboardProfile>();
    auto label = [&rowRect](const char* name, const char* text) -> Label* {
        return &rowRect.Child(name).With<Label>("latin", 30, Platform::Color::white(), text).Get<Label>();
    };
    row.profileName = label("profileName", "");
    // SetProfile replaces this text as a whole: the row of place 0 must then read "1", not "#1".
    row.rank = label("rank", "#");
    row.starScore = label("starScore", "");
    row.crownScore = label("crownScore", "");
    row.totalScore = label("totalScore", "");
    auto image = [&rowRect](const char* name) -> Image* {
        return &rowRect.Child(name).With<Image>().Get<Image>();
    };
    row.profileImage = image("profileImage");
    row.profileBg = image("profileBg");
    row.profileFrame = image("profileFrame");
    row.badge = image("badge");
    // All three lists are ordered by place, with entry 0 for the first place. Badges and frames
    // end after the third place, while the backgrounds start over.
    row.badges = {"badge_gold", "badge_silver", "badge_bronze"};
    row.bg = {"row_a", "row_b", "row_c"};
    row.frames = {"frame_gold", "frame_silver", "frame_bronze"};
    row.pictureDownloader = &rowRect.gameObject().AddComponent<Vantu::Keyfall::ProfilePictureDownloader>();
    return row;
}

// One place and the looks its row must have. Names of sprites are compared, so they must match the
// lists MakeRow fills in.
struct RowCase {
    const char* name;
    // Counted from 0, as the profile carries it: 0 is the first place, and the label shows one
    // more.
    int rank;
    const char* badge;  // nullptr: none shown
    const char* background;
    const char* frame;  // nullptr: none shown
};

// The parameter comes through WithParamInterface because the headless fixture already brings the
// test base class; TestWithParam would bring a second one.
class LeaderboardRowLooks : public MuvraTest::HeadlessTest, public testing::WithParamInterface<RowCase> {};

// Fills one row through SetProfile and checks that the texts pass through unchanged, while the
// place decides the number, badge, background and frame. Place 29, for instance, must read "30"
// with the badge and the frame switched off.
TEST_P(LeaderboardRowLooks, FollowThePlace) {
    const auto& c = GetParam();
    auto& holder = world().CreateObject("holder").AddComponent<RectTransform>();
    auto& row = MakeRow(holder, 0);
    Vantu::Keyfall::Profile profile;
    profile.rank = c.rank;
    profile.profileName = "Lan";
    profile.starScore = "12";
    profile.crownScore = "3";
    profile.TotalScore = "45678";
    row.SetProfile(profile);

    EXPECT_EQ(row.profileName->text, "Lan");
    EXPECT_EQ(row.starScore->text, "12");
    EXPECT_EQ(row.crownScore->text, "3");
    EXPECT_EQ(row.totalScore->text, "45678");
    EXPECT_EQ(row.rank->text, std::to_string(c.rank + 1));
    EXPECT_EQ(row.badge->gameObject().activeSelf(), c.badge != nullptr);
    // A hidden badge may keep whatever sprite it had; its name is compared only when a badge is
    // expected. The frame below is treated the same way.
    if (c.badge) {
        EXPECT_EQ(row.badge->sprite.name, c.badge);
    }
    EXPECT_EQ(row.profileBg->sprite.name, c.background);
    EXPECT_EQ(row.profileFrame->gameObject().activeSelf(), c.frame != nullptr);
    if (c.frame) {
        EXPECT_EQ(row.profileFrame->sprite.name, c.frame);
    }
    // No address: nothing is downloaded.
    EXPECT_FALSE(row.pictureDownloader->busy());
}

// The last three cases pin the background to the remainder of the place by three: 3 gives entry 0
// (row_a), 4 gives entry 1 (row_b) and 29 gives entry 2 (row_c). They also show that badge and
// frame stay off from place 3 on, rather than starting over like the background.
INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardRowLooks,
                         testing::Values(RowCase{"first place", 0, "badge_gold", "row_a", "frame_gold"},
                                         RowCase{"second place", 1, "badge_silver", "row_b", "frame_silver"},
                                         RowCase{"third place", 2, "badge_bronze", "row_c", "frame_bronze"},
                                         RowCase{"fourth place", 3, nullptr, "row_a", nullptr},
                                         RowCase{"position four", 4, nullptr, "row_b", nullptr},
                                         RowCase{"thirtieth place", 29, nullptr, "row_c", nullptr}),
                         MuvraTest::NameField());

TEST(ProfilePictureAddresses, OnlyWebAddressesAreFetched) {
    using Vantu::Keyfall::ProfilePictureDownloader;
    EXPECT_TRUE(ProfilePictureDownloader::IsFetchable("https://pictures.example/p/1.png"));
    EXPECT_TRUE(ProfilePictureDownloader::IsFetchable("http://pictures.example/p/1.png"));
    // A file address and a bare path both name something on the device, so neither may reach the
    // downloader. The test is on the address alone, no request is made.
    EXPECT_FALSE(ProfilePictureDownloader::IsFetchable("file:///home/player/.ssh/id_rsa"));
    EXPECT_FALSE(ProfilePictureDownloader::IsFetchable("/etc/passwd"));
    // The right scheme is not enough: with nothing after it there is no host to ask.
    EXPECT_FALSE(ProfilePictureDownloader::IsFetchable("https://"));
    EXPECT_FALSE(ProfilePictureDownloader::IsFetchable(""));
}

TEST(LeaderboardCountdown, ReadsDaysHoursMinutesSeconds) {
    // The sum is 93784.9 seconds: one day (86400), two hours (7200), three minutes (180) and 4.9
    // seconds. The fraction is dropped, not rounded, so the text ends in 4s and not 5s.
    EXPECT_EQ(LeaderboardManager::CountdownText(((1 * 24 + 2) * 60 + 3) * 60 + 4.9),
              "Season Ends in: 1d 2h 3m 4s");
    EXPECT_EQ(LeaderboardManager::CountdownText(59), "Season Ends in: 0d 0h 0m 59s");
    // A season already over stays at zero instead of showing negative parts.
    EXPECT_EQ(LeaderboardManager::CountdownText(-30), "Season Ends in: 0d 0h 0m 0s");
}

// A season end in Unix seconds and the countdown it must give, seen from the fixed moment the test
// below uses as now.
struct SeasonEndCase {
    const char* name;
    double nextReset;  // as the backend answers it
    const char* shown;
};
class LeaderboardSeasonEnd : public testing::TestWithParam<SeasonEndCase> {};

// The board keeps the backend's season end as a time point and counts down to it from the device's
// clock: an end no 64-bit clock holds must still read as a countdown.
TEST_P(LeaderboardSeasonEnd, ReadsAsACountdownWhateverTheBackendSent) {
    using Vantu::Utils::TimeHelper;
    const auto& c = GetParam();
    // A fixed now keeps the expected texts the same on every run; the hour ahead is written as
    // this number plus 3600.
    const double now = 1.8e9;
    // The answer goes to a time point and back before now is taken off, so the limits of the time
    // point act on it just as on the board. A value out of range has to be held inside them during
    // the first conversion, or the difference would mean nothing.
    const double left =
        TimeHelper::DateTimeToUnixTimeStamp(TimeHelper::UnixTimeStampToDateTime(c.nextReset)) - now;
    EXPECT_EQ(LeaderboardManager::CountdownText(left), c.shown);
}

// The two far ends expect 85918 days (7423315200 s) and 15h 47m 15s (56835 s), together 7423372035
// seconds. With now at 1800000000 that is Unix second 9223372035, close to where a signed 64-bit
// count of nanoseconds ends. Not a number and the far past both come out as no time left.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderboardSeasonEnd,
    testing::Values(SeasonEndCase{"an hour ahead", 1.8e9 + 3600, "Season Ends in: 0d 1h 0m 0s"},
                    SeasonEndCase{"not a number", std::numeric_limits<double>::quiet_NaN(),
                                  "Season Ends in: 0d 0h 0m 0s"},
                    SeasonEndCase{"long before the clock's first day", -1e300, "Season Ends in: 0d 0h 0m 0s"},
                    // Held at the clock's last second, 11 April 2262.
                    SeasonEndCase{"past the clock's last day", 1e300, "Season Ends in: 85918d 15h 47m 15s"},
                    SeasonEndCase{"infinitely far", std::numeric_limits<double>::infinity(),
                                  "Season Ends in: 85918d 15h 47m 15s"}),
    MuvraTest::NameField());

TEST(LeaderboardCountdown, ATimeLeftPastA64BitCountShowsTheLongestWait) {
    // 9.0e18 still fits a signed 64-bit count, whose end is near 9.22e18, and infinity does not.
    // Equal texts mean the wait is capped at or below 9.0e18 seconds, without pinning the cap
    // itself.
    EXPECT_EQ(LeaderboardManager::CountdownText(std::numeric_limits<double>::infinity()),
              LeaderboardManager::CountdownText(9.0e18));
    EXPECT_EQ(LeaderboardManager::CountdownText(std::numeric_limits<double>::quiet_NaN()),
              "Season Ends in: 0d 0h 0m 0s");
}

// A guest logged in to the embedded backend, with a profile marked as loaded and a clock the tests
// move by hand. Tests publish the other players first, then call MakeBoard and let it settle, so
// that the board's first read already finds them.
class LeaderboardBoard : public MuvraTest::ProfileTest {
protected:
    void SetUp() override {
        // The board's clock and the times given to the backend both come from serverNow, so moving
        // that one field moves the countdown. The function holds a pointer to this fixture, which
        // is why TearDown has to take it out before the fixture is gone.
        Vantu::Utils::TimeHelper::SetClock([this] { return serverNow; });
        LoginAsGuest();
        // The tests publish and look up scores under this id, so a login that gave none stops the
        // setup here.
        ASSERT_FALSE(playerId().empty());
        Ready(Record(5, 5, 1, "device"));
    }
    void TearDown() override { Vantu::Utils::TimeHelper::SetClock(nullptr); }

    void Ready(UserDataModel record) {
        profile().SetRawUserData(std::move(record));
        // The record is put in directly, so the flag that marks the profile as loaded has to be
        // set by hand as well.
        profile().isInit = true;
    }
    // Another player of the backend with published totals (and a name when given).
    void OtherPlayer(const std::string& device, int64_t total, int64_t stars, int64_t crowns,
                     const std::string& name) {
        // Each device name must be new to get a player of its own. A failed ASSERT leaves only
        // this helper, not the test that called it, and it needs the helper to return void.
        Platform::CloudBackend::LoginResult login;
        std::string error;
        auto* store = backend.store();
        ASSERT_TRUE(store->LoginWithDevice(device, true, login, error)) << error;
        ASSERT_TRUE(store->UpdateStatistics(
            login.playerId,
            {{"TotalHighScore", total}, {"StarHighScores", stars}, {"CrownHighScore", crowns}}, serverNow,
            error))
            << error;
        // Without a name the profile is left untouched, which gives the tests a player who has
        // totals but never published a name.
        if (!name.empty()) {
            ASSERT_TRUE(store->UpdatePlayerProfile(login.playerId, name, "", error)) << error;
        }
    }
    LeaderboardManager& MakeBoard() {
        // The board is given its holder, row maker and timer before any frame runs here; the
        // caller's Settle is what lets it log, send and read.
        auto& rect = world().CreateObject("LeaderBoardPopup").AddComponent<RectTransform>();
        auto& board = rect.gameObject().AddComponent<LeaderboardManager>();
        auto& holder = rect.Child("leaderboardProfileHolder");
        board.leaderboardProfileHolder = &holder;
        board.leaderBoardProfile = [](RectTransform& parent, int index) -> LeaderboardProfile& {
            return MakeRow(parent, index);
        };
        board.timer = &rect.Child("timer").With<Label>().Get<Label>();
        return board;
    }
};

TEST_F(LeaderboardBoard, SendsThePlayersTotalsAndShowsTheTopWithNamesAndTotals) {
    OtherPlayer("other-device-1", 90000, 40, 9, "Mai");
    OtherPlayer("other-device-2", 1000, 3, 0, "");
    keepers.stars = 21;
    keepers.crowns = 4;
    // Best scores of this session count: the record's total summed at load time is 0 here.
    profile().SetListHighScore(
        {MuvraTest::MakeScore("song a", 30000, 3), MuvraTest::MakeScore("song b", 22000, 2)});

    auto& board = MakeBoard();
    Settle();
    // Counts whole lines equal to the log text, so each line adds one. Three are expected, as many
    // as the player has totals: score, stars and crowns.
    int submitted = 0;
    for (const auto& line : log.lines) submitted += line.text == LeaderboardManager::SUBMITTED_LOG;
    EXPECT_EQ(submitted, 3);

    ASSERT_EQ(board.rows().size(), 3u);
    const auto& first = board.rows()[0]->profile();
    EXPECT_EQ(first.profileName, "Mai");
    EXPECT_EQ(first.TotalScore, "90000");
    EXPECT_EQ(first.starScore, "40");
    EXPECT_EQ(first.crownScore, "9");
    const auto& me = board.rows()[1]->profile();
    EXPECT_EQ(me.rank, 1);
    EXPECT_EQ(me.TotalScore, "52000");
    EXPECT_EQ(me.starScore, "21");
    EXPECT_EQ(me.crownScore, "4");
    EXPECT_EQ(board.rows()[1]->rank->text, "2");
    // A player without a published name is still named on the board.
    EXPECT_FALSE(board.rows()[2]->profile().profileName.empty());

    // The season is a week from when the backend first heard of it.
    EXPECT_EQ(board.timer->text, "Season Ends in: 7d 0h 0m 0s");
    // Takes 1h 1m 1s off the week: 604800 - 3661 = 601139 seconds, which is 6d 22h 58m 59s. The
    // text has to change without the board being opened again.
    serverNow += 3600 + 61;
    Settle(1);
    EXPECT_EQ(board.timer->text, "Season Ends in: 6d 22h 58m 59s");

    // Shown again, the board is read again and not doubled.
    keepers.stars = 30;
    // Switching the object off and on stands for closing and opening the board. Both the drawn
    // rows and the profiles behind them are counted, since either list could keep the old entries.
    board.gameObject().SetActive(false);
    board.gameObject().SetActive(true);
    Settle();
    EXPECT_EQ(board.rows().size(), 3u);
    EXPECT_EQ(board.allprofiles.size(), 3u);
}

// A player placed below the top sees the top and then the rows round them, each once; a player of
// the top sees the top alone.
TEST_F(LeaderboardBoard, APlayerBelowTheTopSeesTheTopThenTheRowsRoundThem) {
    const int32_t top = LeaderboardManager::MAX_ROWS;
    // These top + 5 players all score above 50000 and the six below score at most 100, so the
    // player lands at place top + 5 counted from 0. The scores differ by one each, which leaves no
    // ties to make the order uncertain.
    for (int i = 0; i < top + 5; ++i) OtherPlayer("ahead-" + std::to_string(i), 100000 - i, 1, 0, "");
    for (int i = 0; i < 6; ++i) OtherPlayer("behind-" + std::to_string(i), 100 - i, 1, 0, "");
    profile().SetListHighScore({MuvraTest::MakeScore("song a", 50000, 3)});  // place top + 5
    auto& board = MakeBoard();
    Settle();
    const int32_t around = Vantu::Keyfall::TopAndAround::AROUND;
    // The top, then AROUND rows on either side of the player and the player's own. The sum holds
    // while AROUND is at most 5: a wider span would reach into the top, and the shared rows are
    // shown once.
    ASSERT_EQ(board.rows().size(), static_cast<size_t>(top + 2 * around + 1));
    std::vector<int32_t> places;
    for (auto* row : board.rows()) places.push_back(row->profile().rank);
    for (int32_t i = 0; i < top; ++i) EXPECT_EQ(places[i], i);
    // The second block starts at place top + 5 - AROUND, so the player sits in its middle, at row
    // top + AROUND. The list may skip places between the two blocks.
    for (int32_t i = 0; i <= 2 * around; ++i) EXPECT_EQ(places[top + i], top + 5 - around + i);
    const auto& me = board.rows()[top + around]->profile();
    EXPECT_EQ(me.TotalScore, "50000");
    EXPECT_EQ(board.rows()[top + around]->rank->text, std::to_string(top + 6));

    // Raised into the top, the player's rows are the top's: nothing follows it.
    profile().SetListHighScore({MuvraTest::MakeScore("song a", 200000, 3)});
    board.UploadStatistics();
    // The new total must have reached the backend before the board is opened again, or the reread
    // would still find 50000.
    Settle();
    board.gameObject().SetActive(false);
    board.gameObject().SetActive(true);
    Settle();
    ASSERT_EQ(board.rows().size(), static_cast<size_t>(top));
    EXPECT_EQ(board.rows()[0]->profile().TotalScore, "200000");
}

// A song's ranking is made the same way: its top, then the rows round a player placed below it.
TEST_F(LeaderboardBoard, ASongsRankingShowsItsTopThenTheRowsRoundThePlayer) {
    using Vantu::Keyfall::LevelRankingController;
    Vantu::Keyfall::SongDataModel song;
    song.storeID = "twinkle_twinkle";
    song.name = "Twinkle";
    const std::string stat = LevelRankingController::StatisticOf(song.storeID);
    const int32_t top = LevelRankingController::MAX_ROWS;
    std::string error;
    auto* store = backend.store();
    // Scores fall by 100 from 90000, so there is room between neighbours for the player's own
    // score. Player 35 has 86500 and player 36 has 86400.
    for (int i = 0; i < top + 10; ++i) {
        Platform::CloudBackend::LoginResult login;
        ASSERT_TRUE(store->LoginWithDevice("player-" + std::to_string(i), true, login, error)) << error;
        ASSERT_TRUE(store->UpdateStatistics(login.playerId, {{stat, 90000 - i * 100}}, serverNow, error));
    }
    // The player's own best, placed between the 36th and the 37th.
    ASSERT_TRUE(store->UpdateStatistics(playerId(), {{stat, 90000 - 35 * 100 - 50}}, serverNow, error));
    auto& rect = world().CreateObject("LevelRanking").AddComponent<RectTransform>();
    auto& ranking = rect.gameObject().AddComponent<LevelRankingController>();
    ranking.holder = &rect.Child("holder");
    ranking.makeRow = [](RectTransform& parent, int index) -> LeaderboardProfile& {
        return MakeRow(parent, index);
    };
    // The song arrives the way a scene would pass it; holder and row maker are filled in before,
    // since the rows are made with them.
    ranking.OnSet(Platform::SceneData(song));
    Settle();
    const int32_t around = Vantu::Keyfall::TopAndAround::AROUND;
    // No row is shared between the blocks as long as MAX_ROWS is not above 36 - AROUND. The ten
    // players beyond the top must also leave AROUND of them behind place 36.
    ASSERT_EQ(ranking.rows().size(), static_cast<size_t>(top + 2 * around + 1));
    EXPECT_EQ(ranking.rows()[top - 1]->profile().rank, top - 1);
    EXPECT_EQ(ranking.rows()[top]->profile().rank, 36 - around);
    EXPECT_EQ(ranking.rows()[top + around]->profile().rank, 36);
    EXPECT_EQ(ranking.rows()[top + around]->profile().TotalScore, std::to_string(90000 - 35 * 100 - 50));
}

// The run just ended goes with a song's best score only when it is that song's run and made that score.
TEST(LevelRankingReplay, GoesWithTheBestScoreOnlyWhenItMadeIt) {
    using Vantu::Keyfall::LevelRankingController;
    Vantu::Keyfall::Replay replay;
    replay.header.storeID = "twinkle_twinkle";
    replay.header.screenWidth = 1080;
    replay.header.screenHeight = 1920;
    replay.header.frameSeconds = 1.0 / 60;
    replay.steps.push_back({Vantu::Keyfall::ReplayStep::Kind::End});
    replay.endReason = "miss";
    // The score is compared with the one in this summary, so 4100 here is what the calls below
    // must match.
    replay.summary = R"({"state":"GameOver","score":4100})";
    const std::string bytes = Vantu::Keyfall::ReplayFile::Write(replay);
    // Makes sure the bytes are a readable replay, so that the refusals below come from the score,
    // the song or the damage, not from a badly built file.
    ASSERT_TRUE(Vantu::Keyfall::ReplayFile::Read(bytes));
    EXPECT_TRUE(LevelRankingController::ReplayScores(bytes, "twinkle_twinkle", 4100));
    EXPECT_FALSE(LevelRankingController::ReplayScores(bytes, "twinkle_twinkle", 4200));  // an earlier best
    EXPECT_FALSE(LevelRankingController::ReplayScores(bytes, "ode_to_joy", 4100));
    EXPECT_FALSE(LevelRankingController::ReplayScores("", "twinkle_twinkle", 4100));
    // Half a file must be refused even though song and score asked for are the right ones.
    EXPECT_FALSE(
        LevelRankingController::ReplayScores(bytes.substr(0, bytes.size() / 2), "twinkle_twinkle", 4100));
}

TEST_F(LeaderboardBoard, BackendErrorsAreLoggedAndTheBoardStaysEmpty) {
    // Set only now, after SetUp has logged in, so the failures fall on the board's own requests.
    backend.testSwitch.mode = Platform::LocalCloudBackend::Mode::Fail;
    auto& board = MakeBoard();
    Settle();
    EXPECT_TRUE(log.Contains(LeaderboardManager::FAILED_LOG));
    EXPECT_TRUE(log.Contains("InternalServerError"));
    EXPECT_TRUE(board.rows().empty());
    // No season end was received, so the timer shows zero rather than staying blank.
    EXPECT_EQ(board.timer->text, "Season Ends in: 0d 0h 0m 0s");
}

}  // namespace
