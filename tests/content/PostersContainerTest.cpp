/*
 * Exercises the two poster containers, plain and vinyl, mostly against a scripted downloader that
 * records each request and answers when a test calls Answer. A test puts bytes under an address,
 * asks with TryGetPoster, lets the downloader answer, and then looks at the callbacks, the request
 * list and what the container holds. The random draws depend on the order in which entries were
 * stored, so they are filled through Hold. The last test runs the same calls through the program's
 * own downloader against a loopback server, to show which requests the device cache saves.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/posters/PostersContainer.h"
#include "content/posters/VinylPostersContainer.h"
#include "files/DownloadFixture.h"
#include "platform/Random.h"
#include "platform/storage/ContentSettings.h"
#include "support/HeadlessFixture.h"
#include "support/ScriptedPosterDownloader.h"

using namespace Vantu::Keyfall;

namespace {

// Both containers share one downloader, so its request list shows their calls in the order made.
// The downloader is declared before them and so is destroyed after them, which keeps the pointer
// they were given valid for their whole life.
class PostersContainerTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        posters.SetDownloader(&downloader);
        posters.SetContentBaseUrl("http://127.0.0.1:8080/cdn");
        vinyls.SetDownloader(&downloader);
        // This base ends in a slash and the posters' base does not; the addresses expected further
        // down have a single slash after "cdn" in both cases.
        vinyls.SetContentBaseUrl("http://127.0.0.1:8080/cdn/");
    }
    // Fetches each key once so the container holds them, in this order.
    void Hold(const std::vector<std::string>& keys) {
        // Keys must be distinct and the container empty beforehand, or the count at the end does
        // not match. That assertion leaves only this helper, not the calling test.
        for (const auto& k : keys) {
            downloader.files[posters.AddressOf(k)] = MuvraTest::Png(4, 3);
            posters.TryGetPoster(k, nullptr, nullptr);
        }
        downloader.Answer();
        ASSERT_EQ(posters.Count(), keys.size());
    }
    // The sprite carries the key it was stored under, which lets the random tests tell which
    // entries were drawn.
    std::string KeyOf(const PosterImagePtr& image) const { return image->sprite.name; }

    MuvraTest::ScriptedPosterDownloader downloader;
    PostersContainer posters;
    VinylPostersContainer vinyls;
};

}  // namespace

TEST_F(PostersContainerTest, PosterInMemoryAnswersAtOnceWithoutARequest) {
    downloader.files["http://127.0.0.1:8080/cdn/posters/canon.png"] = MuvraTest::Png(512, 256);
    PosterImagePtr first;
    posters.TryGetPoster(
        "canon", [&](const PosterImagePtr& i) { first = i; }, nullptr);
    ASSERT_EQ(downloader.requests.size(), 1u);
    EXPECT_EQ(first, nullptr);  // the download answers later
    downloader.Answer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 512);
    EXPECT_EQ(first->height, 256);
    EXPECT_EQ(first->rect, (Platform::Rect{0, 0, 512, 256}));
    EXPECT_EQ(first->pivot, (Platform::Vector2{0, 0}));

    // Counts only callbacks that receive the very same image object. Answer is not called again,
    // so a count of 2 means both calls were served inside TryGetPoster.
    int answers = 0;
    for (int i = 0; i < 2; ++i)
        posters.TryGetPoster(
            "canon", [&](const PosterImagePtr& img) { answers += img == first; }, nullptr);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(downloader.requests.size(), 1u);
    EXPECT_TRUE(downloader.pending.empty());
}

TEST_F(PostersContainerTest, VinylAndPosterOfOneKeyAreDifferentEntriesAtDifferentAddresses) {
    downloader.files[posters.AddressOf("canon")] = MuvraTest::Png(10, 10);
    downloader.files[vinyls.AddressOf("canon")] = MuvraTest::Png(20, 20);
    posters.TryGetPoster("canon", nullptr, nullptr);
    vinyls.TryGetPoster("canon", nullptr, nullptr);
    downloader.Answer();

    ASSERT_EQ(downloader.requests.size(), 2u);
    const auto& poster = downloader.requests[0];
    const auto& vinyl = downloader.requests[1];
    EXPECT_EQ(poster.url, "http://127.0.0.1:8080/cdn/posters/canon.png");
    EXPECT_EQ(vinyl.url, "http://127.0.0.1:8080/cdn/vinylposters/canon.png");
    EXPECT_FALSE(poster.hideRealFileName);
    EXPECT_TRUE(vinyl.hideRealFileName);
    for (const auto& r : downloader.requests) {
        EXPECT_EQ(r.version, 0);
        EXPECT_FLOAT_EQ(r.timeout, 15.0f);
    }
    // The vinyl entry is held under the key with "vinyl" on both sides, while its address uses the
    // plain key. Looking up plain "canon" among the vinyls therefore finds nothing.
    EXPECT_EQ(posters.Find("canon")->width, 10);
    EXPECT_EQ(vinyls.Find("vinylcanonvinyl")->width, 20);
    EXPECT_EQ(vinyls.Find("canon"), nullptr);
}

TEST_F(PostersContainerTest, FailedDownloadReachesTheCallerAndALaterRequestTriesAgain) {
    std::string failure;
    bool completed = false;
    // No file is set for this address, so the scripted answer is a 404. The caller gets the bare
    // message, and the log gets it with "onFail" directly in front.
    posters.TryGetPoster(
        "missing", [&](const PosterImagePtr&) { completed = true; },
        [&](const std::string& m) { failure = m; });
    downloader.Answer();
    EXPECT_FALSE(completed);
    EXPECT_EQ(failure, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(log.Contains("onFailHTTP/1.1 404 Not Found"));
    EXPECT_EQ(posters.Count(), 0u);

    downloader.files[posters.AddressOf("missing")] = MuvraTest::Png(1, 1);
    posters.TryGetPoster(
        "missing", [&](const PosterImagePtr&) { completed = true; }, nullptr);
    downloader.Answer();
    EXPECT_TRUE(completed);
    // A failure leaves no entry behind, so the second call sends a request of its own instead of
    // repeating the old result.
    EXPECT_EQ(downloader.requests.size(), 2u);
}

TEST_F(PostersContainerTest, ASongWithoutAPosterAsksForNothingAndLogsNoError) {
    std::string failure;
    posters.TryGetPoster("", nullptr, [&](const std::string& m) { failure = m; });
    // Both callbacks are null here, so the refusal has nobody to tell and the call must still
    // return normally.
    vinyls.TryGetPoster("", nullptr, nullptr);
    downloader.Answer();
    EXPECT_EQ(failure, "no poster");
    EXPECT_TRUE(downloader.requests.empty());
    EXPECT_FALSE(log.Contains("onFail"));
}

TEST_F(PostersContainerTest, FileThatIsNoPictureFailsAndIsNotKept) {
    // The download itself succeeds; it is the decoding of these bytes that fails. That failure
    // must reach the same callback and leave the container empty.
    downloader.files[posters.AddressOf("broken")] = {'<', 'h', 't', 'm', 'l', '>'};
    std::string failure;
    posters.TryGetPoster("broken", nullptr, [&](const std::string& m) { failure = m; });
    downloader.Answer();
    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(posters.Count(), 0u);
}

TEST_F(PostersContainerTest, TwoRequestsInFlightBothDownloadAndTheFirstStoredImageStays) {
    downloader.files[posters.AddressOf("canon")] = MuvraTest::Png(8, 8);
    PosterImagePtr a, b;
    posters.TryGetPoster(
        "canon", [&](const PosterImagePtr& i) { a = i; }, nullptr);
    posters.TryGetPoster(
        "canon", [&](const PosterImagePtr& i) { b = i; }, nullptr);
    downloader.Answer();
    EXPECT_EQ(downloader.requests.size(), 2u);
    ASSERT_TRUE(a && b);
    // Requests for one key are not merged while the first is still under way. Each caller gets the
    // image from its own download, but the container keeps the first, so later lookups share that
    // one.
    EXPECT_NE(a, b);
    EXPECT_EQ(posters.Find("canon"), a);
    EXPECT_EQ(posters.Count(), 1u);
}

TEST_F(PostersContainerTest, RandomPostersAreNoneForCountsOutsideWhatIsHeld) {
    Hold({"a", "b", "c"});
    // With three posters held, 4 asks for more than there are. The result is then empty, not a
    // shorter list.
    for (int count : {0, -1, 4}) EXPECT_TRUE(posters.GetRandomPoster(count).empty()) << count;
}

TEST_F(PostersContainerTest, RandomDrawNeverTakesTheLastEntryWhileOthersRemain) {
    Hold({"a", "b", "c"});
    std::set<std::string> single;
    for (uint64_t seed = 1; seed <= 64; ++seed) {
        // Seeding once per round makes the three draws below repeatable; they continue one random
        // sequence.
        Platform::Random::InitState(seed);
        auto one = posters.GetRandomPoster(1);
        ASSERT_EQ(one.size(), 1u);
        single.insert(KeyOf(one[0]));

        // Two of three: the first draw is a or b, the second the first that remains, so never c.
        auto two = posters.GetRandomPoster(2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ((std::set<std::string>{KeyOf(two[0]), KeyOf(two[1])}), (std::set<std::string>{"a", "b"}));

        auto all = posters.GetRandomPoster(3);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ((std::set<std::string>{KeyOf(all[0]), KeyOf(all[1]), KeyOf(all[2])}),
                  (std::set<std::string>{"a", "b", "c"}));
        // Drawing all three, the first is a or b, the second is whichever of those two is left,
        // and c comes last because nothing else remains.
        EXPECT_EQ(KeyOf(all[2]), "c");
    }
    // The sets must be equal, so over the 64 seeds both a and b have to turn up and c must not.
    EXPECT_EQ(single, (std::set<std::string>{"a", "b"}));
}

// Through the game's own downloader, from a content server on loopback.
class PostersFromTheServer : public MuvraTest::DownloadTest {
protected:
    // The base URL is set through a static call and would outlast this test. The old value is read
    // when the fixture object is built, before the test body changes it.
    void TearDown() override { Platform::ContentSettings::SetBaseUrl(contentBefore); }
    const std::string contentBefore = Platform::ContentSettings::BaseUrl();
};

TEST_F(PostersFromTheServer, FetchedOnceWithVersionZeroThenServedFromTheDeviceCache) {
    auto png = MuvraTest::Png(64, 32);
    server.AddFile("posters/canon.png", std::string(png.begin(), png.end()));
    server.AddFile("vinylposters/canon.png", std::string(png.begin(), png.end()));
    Platform::ContentSettings::SetBaseUrl(server.BaseUrl());

    // These containers are given neither a downloader nor an address of their own, so the content
    // settings must already point at the server.
    PostersContainer posters;
    VinylPostersContainer vinyls;
    PosterImagePtr poster, vinyl;
    posters.TryGetPoster(
        "canon", [&](const PosterImagePtr& i) { poster = i; }, nullptr);
    vinyls.TryGetPoster(
        "canon", [&](const PosterImagePtr& i) { vinyl = i; }, nullptr);
    ASSERT_TRUE(Pump([&] { return poster && vinyl; }));
    EXPECT_EQ(poster->width, 64);
    EXPECT_EQ(poster->height, 32);
    // The downloader's record is found under the full URL, not under the poster's key.
    EXPECT_EQ(Vantu::Utils::AssetDownloader::db.assets.at(server.Url("posters/canon.png")).version, 0);

    // A new start of the app: memory is empty, the device cache answers.
    PostersContainer afterRestart;
    PosterImagePtr cached;
    afterRestart.TryGetPoster(
        "canon", [&](const PosterImagePtr& i) { cached = i; }, nullptr);
    ASSERT_TRUE(Pump([&] { return cached != nullptr; }));
    EXPECT_EQ(cached->width, 64);
    // Still one request after two containers asked: the second had nothing in memory, so its image
    // came from the copy the first download left on the device.
    EXPECT_EQ(server.RequestCount("posters/canon.png"), 1);
    EXPECT_EQ(server.RequestCount("vinylposters/canon.png"), 1);
}
