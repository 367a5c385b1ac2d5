// The stall clock runs on the World's real time: headless time is stepped while the server holds.
#include <gtest/gtest.h>

#include "files/DownloadFixture.h"

namespace MuvraTest {
namespace {

using StallClock = DownloadTest;

// True once the latest progress report has come to `fraction`, less 0.0001 for float rounding;
// with no report yet it is false. The tests pump until this holds, so the server is known to be
// holding the body, and only then step the World's time past or just short of the timeout.
bool Reached(const Outcome& o, float fraction) {
    return !o.progress.empty() && o.progress.back() >= fraction - 1e-4f;
}

TEST_F(StallClock, AStallAtFortyPercentTimesOutAfterFifteenSecondsHoweverLongItRanBefore) {
    server.AddFile("store.csv", std::string(10000, 's'));
    server.StallAt("store.csv", {0.1f, 0.2f, 0.3f, 0.4f});
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, o.Progress(), o.Fail(), o.Finished(), true,
                                       15);

    // 40 s of slow but steady progress: every rise restarts the clock.
    for (float stop : {0.1f, 0.2f, 0.3f}) {
        ASSERT_TRUE(Pump([&] { return Reached(o, stop); }));
        // 13 s stays under the 15 s timeout, but three rounds make 39 s, so a clock that counted
        // from the start of the request would fail here in the second round.
        host.StepSeconds(13);
        ASSERT_TRUE(o.failures.empty()) << "timed out while still moving, at " << stop;
        server.Release();
    }
    ASSERT_TRUE(Pump([&] { return Reached(o, 0.4f); }));
    EXPECT_GT(world().time().realtimeSinceStartup, 39.0);

    // 14.8 s without a rise is still inside the limit; the next 0.4 s makes 15.2 s and crosses it.
    host.StepSeconds(14.8);
    EXPECT_TRUE(o.failures.empty());
    host.StepSeconds(0.4);
    EXPECT_EQ(o.failures, std::vector<std::string>{"Request timed out"});
    EXPECT_FALSE(o.finished);
    EXPECT_TRUE(Vantu::Utils::AssetDownloader::db.assets.empty());
    // The request was dropped: nothing more is reported.
    size_t reports = o.progress.size();
    host.StepSeconds(1);
    EXPECT_EQ(o.progress.size(), reports);
}

TEST_F(StallClock, TheSongsTileDataGetsAFreshClockAndATimeOutEndsTheDownload) {
    server.AddFile("songs/a.wav", Wav(100));
    server.AddFile("songs/S1.bytes", std::string(5000, 't'));
    server.StallAt("songs/S1.bytes", {0.4f});
    Outcome o;
    downloader().DownloadAndCacheLevelData(server.Url("songs/a.wav"), "S1", 1, o.Progress(), o.Fail(),
                                           o.LevelFinished(), o.SongDownloadFinished(), true, 15);
    // The one event shows that the audio is complete, so the stall that follows belongs to the
    // tile data.
    ASSERT_TRUE(Pump([&] { return o.events.size() == 1 && Reached(o, 0.4f); }));
    host.StepSeconds(15.2);
    EXPECT_EQ(o.failures, std::vector<std::string>{"Request timed out"});
    // No event joined the first, and nothing was recorded in the database although the audio had
    // arrived whole.
    EXPECT_EQ(o.events, std::vector<std::string>{"songDownloadFinished"});
    EXPECT_TRUE(Vantu::Utils::AssetDownloader::db.assets.empty());
}

}  // namespace
}  // namespace MuvraTest
