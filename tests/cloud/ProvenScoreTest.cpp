// A song's score is ranked only when the replay posted with it plays, on the service's own bare board,
// to that very score on that very song: a genuine run is ranked; a raised score, another song's
// replay, a damaged or missing replay are refused with a clear error and nothing is stored.
#include <nlohmann/json.hpp>

#include <filesystem>

#include "cloud/ReplayVerifier.h"
#include "cloud/ServiceFixture.h"
#include "cloud/SongShelf.h"
#include "platform/net/Base64.h"
#include "support/CaseName.h"
#include "support/RecordedRun.h"
#include "support/ShippedSongs.h"

namespace MuvraTest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Checks that a posted song score reaches the ranking only together with a replay that plays to
// it. The fixture loads the shipped songs, records a run on each of the first two, and builds the
// service over a fresh SQLite store with a verifier between them. Posts go straight into the
// service's Handle without a network, and the results are read from the store itself, so an answer
// and its effect are checked separately. The tests at the end cover the song lookup and the Base64
// coding that the replays depend on.
std::optional<Cloud::SongShelf> ShippedShelf(std::string* error) {
    const fs::path source = MUVRA_SOURCE_DIR;
    return Cloud::SongShelf::Load({source / "cdn", source / "assets" / "songs"}, error);
}

class ProvenScores : public testing::Test {
protected:
    void SetUp() override {
        const auto songs = ShippedSongs();
        // Two songs are needed because one case posts the second song's replay for the first. The
        // size is tested first, so front() is not reached on an empty list.
        if (songs.size() < 2 || !fs::exists(songs.front().document))
            GTEST_SKIP() << "the content is not built (the normal build makes it)";
        std::string error;
        shelf_ = ShippedShelf(&error);
        ASSERT_TRUE(shelf_) << error;
        first_ = songs[0].record.storeID;
        second_ = songs[1].record.storeID;
        // Goes over the addresses of the two members, so each id serves both to find the song and
        // as the key of its recorded run.
        for (const auto* id : {&first_, &second_}) {
            const auto* song = shelf_->Find(*id);
            ASSERT_TRUE(song);
            runs_[*id] = RecordRun(song->document, &song->record, "miss-after=30", 1080, 1920);
            ASSERT_TRUE(runs_[*id].error.empty()) << runs_[*id].error;
            // A score above zero also keeps the case that lowers it by one from posting a negative
            // value.
            ASSERT_GT(runs_[*id].summary.score, 0);
        }
        Platform::SqliteCloudStore::Options options;
        options.fullSync = false;
        store_ = Platform::SqliteCloudStore::OpenFile(dir_.path() / "cloud.sqlite", options);
        ASSERT_TRUE(store_);
        // The order matters: the verifier needs the loaded shelf, and the service needs the open
        // store and the verifier. The clock is fixed at 1.0e9, the same time the board reads below
        // pass in.
        replays_.emplace(bounds_, *shelf_, Vantu::Keyfall::BareReplayBoard());
        service_.emplace(*store_, tokens_, *replays_, Cloud::CloudService::Options{}, [] { return 1.0e9; });
        // A device login creates the player and yields the session token that Post sends along
        // with its requests.
        auto login = service_->Handle(
            {"POST", "/v1/login/device", "", R"({"deviceId":"phone","create":true})", "", "127.0.0.1"});
        ASSERT_EQ(login.status, 200) << login.body;
        player_ = Json::parse(login.body)["playerId"];
        token_ = Json::parse(login.body)["token"];
    }
    Cloud::HttpAnswer Post(const Json& body) {
        return service_->Handle({"POST", "/v1/players/" + player_ + "/statistics", "", body.dump(),
                                 "Bearer " + token_, "127.0.0.1"});
    }
    // Reads the ranking of one song from the store and not through the service, so a wrong answer
    // from the service cannot hide what was stored.
    std::vector<int64_t> Board(const std::string& storeID) {
        Platform::CloudBackend::Leaderboard board;
        std::string error;
        store_->GetLeaderboard(Cloud::ReplayVerifier::SCORE_PREFIX + storeID, 0, 10, 1.0e9, board, error);
        std::vector<int64_t> values;
        for (const auto& e : board.entries) values.push_back(e.value);
        return values;
    }

    // Members are destroyed in reverse order, so the service goes first, then the verifier, later
    // the store and the shelf, and last the folder that holds the database file. Keep a member
    // below those it uses.
    TempDirectory dir_;
    std::optional<Cloud::SongShelf> shelf_;
    std::string first_, second_;
    std::map<std::string, RecordedRun> runs_;
    std::unique_ptr<Platform::SqliteCloudStore> store_;
    Cloud::SessionTokens tokens_{[](std::string_view m) { return Backends::HmacSha256Hex("k", m); }, 3600};
    Cloud::BoundVerifier bounds_{{}, 10000000};
    std::optional<Cloud::ReplayVerifier> replays_;
    std::optional<Cloud::CloudService> service_;
    std::string player_, token_;
};

TEST_F(ProvenScores, AGenuineRunIsRanked) {
    const auto& run = runs_[first_];
    const std::string stat = Cloud::ReplayVerifier::SCORE_PREFIX + first_;
    // Only the song's score comes with a replay. The stars value in the same post has none and
    // must not cause a refusal.
    auto answer = Post({{"values", {{stat, run.summary.score}, {"LevelStars_" + first_, 1}}},
                        {"replays", {{stat, Platform::ToBase64(run.replay)}}}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(Board(first_), std::vector<int64_t>{run.summary.score});
}

// One way of spoiling a genuine post. Apart from the fields set in a case, the post is the one
// that would be accepted, so the expected message points to that single change.
struct RefusedCase {
    const char* description;
    int raise;              // added to the score posted
    bool otherSongsReplay;  // the second song's replay posted as the first's
    enum { Whole, Damaged, Missing, NotBase64 } replay;
    int status;
    const char* says;  // a piece of the error's message
};

TEST_F(ProvenScores, AnythingButTheRunItselfIsRefusedAndNothingStored) {
    const RefusedCase cases[] = {
        {"a score raised by one", 1, false, RefusedCase::Whole, 422, "the replay scores"},
        {"a score lowered by one", -1, false, RefusedCase::Whole, 422, "the replay scores"},
        {"another song's replay", 0, true, RefusedCase::Whole, 422, "not of"},
        {"a damaged replay", 0, false, RefusedCase::Damaged, 422, "the replay does not play"},
        {"no replay", 0, false, RefusedCase::Missing, 422, "only with the replay"},
        {"a replay that is not Base64", 0, false, RefusedCase::NotBase64, 400, "not Base64"},
    };
    const std::string stat = Cloud::ReplayVerifier::SCORE_PREFIX + first_;
    // The cases share one service and store, so a value stored wrongly by one case would also show
    // up in the checks of those after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // Only the replay changes with the song. The score posted below is still the first song's,
        // under the first song's name.
        const auto& run = runs_[c.otherSongsReplay ? second_ : first_];
        std::string replay = run.replay;
        // Flipping bits with a nonzero mask always changes the byte, and the length stays the
        // same, so the damage is in the content and not a cut.
        if (c.replay == RefusedCase::Damaged) replay[replay.size() / 2] ^= 0x55;
        // TotalHighScore rides along as a value that needs no replay, to show that a refusal drops
        // the whole post and not just the song's score.
        Json body{{"values", {{stat, runs_[first_].summary.score + c.raise}, {"TotalHighScore", 5}}}};
        if (c.replay == RefusedCase::NotBase64)
            body["replays"][stat] = "not*base64!";
        else if (c.replay != RefusedCase::Missing)
            body["replays"][stat] = Platform::ToBase64(replay);
        auto answer = Post(body);
        // A replay that cannot be decoded at all is a malformed request, 400. One that is missing,
        // or decodes but does not prove the score, is 422.
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_NE(answer.body.find(c.says), std::string::npos) << answer.body;
        EXPECT_TRUE(Board(first_).empty());
        Platform::CloudBackend::Leaderboard totals;
        std::string error;
        store_->GetLeaderboard("TotalHighScore", 0, 10, 1.0e9, totals, error);
        EXPECT_TRUE(totals.entries.empty()) << "a refused post stored its other values";
    }
}

// The songs come from the operator's folders by their storeID alone: a name that could be a path is
// never looked up, and a song the catalogue does not list is not there.
TEST(SongShelf, FindsOnlyTheCataloguesSongsByPlainIds) {
    if (ShippedSongs().empty() || !fs::exists(ShippedSongs().front().document))
        GTEST_SKIP() << "the content is not built (the normal build makes it)";
    std::string error;
    auto shelf = ShippedShelf(&error);
    ASSERT_TRUE(shelf) << error;
    EXPECT_TRUE(shelf->Find(ShippedSongs().front().record.storeID));
    // Only "nosuchsong" is a plain id that the catalogue lacks. The others are empty or contain
    // dots, slashes, a space or a backslash.
    for (const char* id : {"", "../store", "songs/x", "a b", "nosuchsong", "..", "x\\y"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(shelf->Find(id));
    }
    TempDirectory empty;
    // A folder without a catalogue fails the load, so no empty shelf is handed out.
    EXPECT_FALSE(Cloud::SongShelf::Load({empty.path()}, &error));
}

// The replay's bytes through Base64 and back, every length of a last quad, and the texts refused.
TEST(Base64, CarriesEveryByteAndRefusesWhatIsNotIt) {
    std::string all;
    // Byte b stands at index b, so the text includes the zero byte and the values above 127, which
    // a signed char holds as negative numbers.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // The lengths leave 0, 1 and 2 bytes over after groups of three: 255 divides evenly, while 4
    // and 256 leave one. Length 0 must decode to an empty text and not count as a refusal.
    for (size_t n : {0, 1, 2, 3, 4, 255, 256}) {
        const std::string bytes = all.substr(0, n);
        EXPECT_EQ(Platform::FromBase64(Platform::ToBase64(bytes)), bytes) << n;
    }
    EXPECT_EQ(Platform::ToBase64("Ma"), "TWE=");
    // In turn: a missing pad, a pad before a data character, a single data character that cannot
    // fill a byte, a character outside the alphabet, and padding in the middle of the text.
    for (const char* bad : {"TWE", "TW=E", "T===", "TWE*", "TWE=TWE="})
        EXPECT_FALSE(Platform::FromBase64(bad)) << bad;
}

}  // namespace
}  // namespace MuvraTest
