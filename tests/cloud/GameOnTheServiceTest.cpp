// The whole game on a cloud service: two games (muvra-sim, each with its own data folder) keep their
// players with one service; the second game's ranking lists both, and the service holds both.
#include <cstdlib>
#include <filesystem>

#include "backends/http/ContentServer.h"
#include "cloud/ServiceFixture.h"
#include "support/FileText.h"

namespace MuvraTest {
namespace {

namespace fs = std::filesystem;

TEST(GameOnTheService, TwoGamesWithTheirOwnDataRankOnOneService) {
    const fs::path sim = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "muvra-sim";
    ASSERT_TRUE(fs::is_regular_file(sim)) << "build muvra-sim first";
    TempDirectory dir;
    Platform::SqliteCloudStore::Options options;
    options.fullSync = false;
    auto store = Platform::SqliteCloudStore::OpenFile(dir.path() / "cloud.sqlite", options);
    ASSERT_TRUE(store);
    TestService service(*store);
    // The game's tokens carry the machine's time: the service's clock is the machine's here.
    service.now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    Backends::ContentServer content((fs::path(MUVRA_SOURCE_DIR) / "cdn").string());
    ASSERT_GT(content.Start(), 0);
    content.SetRequestLog([](const std::string&) {});
    const fs::path flows = fs::path(MUVRA_SOURCE_DIR) / "tests" / "cloud" / "flows";
    auto play = [&](const std::string& device, const std::string& script, std::string& output) {
        const fs::path out = dir.path() / (device + ".txt");
        const std::string command = "'" + sim.string() + "' app --content '" + content.BaseUrl() +
                                    "' --cloud '" + service.url() + "' --data '" +
                                    (dir.path() / device).string() + "' --screenshots '" +
                                    (dir.path() / "shots").string() + "' --script '" +
                                    (flows / script).string() + "' > '" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        output = ReadFile(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string output;
    ASSERT_EQ(play("phone", "ranking_first_player.txt", output), 0) << output;
    ASSERT_EQ(play("tablet", "ranking_second_player.txt", output), 0) << output;
    Platform::CloudBackend::Leaderboard board;
    std::string error;
    ASSERT_TRUE(store->GetLeaderboard("TotalHighScore", 0, 10, service.now, board, error)) << error;
    ASSERT_EQ(board.entries.size(), 2u);
    EXPECT_EQ(board.entries[0].value, 68500);
    EXPECT_EQ(board.entries[1].value, 12000);
    // Each game's record is kept by the service under its own player.
    for (const auto& entry : board.entries) {
        Platform::CloudBackend::UserData data;
        ASSERT_TRUE(store->ReadUserData(entry.playerId, {}, data, error)) << error;
        EXPECT_FALSE(data.empty());
    }
    content.Stop();
}

}  // namespace
}  // namespace MuvraTest
