// The game killed (SIGKILL) at random moments while it saves its files: a child process saves the player
// record, the state file, the preferences, the download database and the cloud backend's database
// round after round, and is killed. After each kill every file reads as the game reads it at start and
// holds the round of before or after the save that was cut: never a half file, never a lost round.
//
// The test command runs a short soak; the long one is the same test with more kills:
//   MUVRA_SOAK_KILLS=1000 ./build/debug/tests/tests_hardening --gtest_filter='CrashSoak.*'
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "hardening/SavedFiles.h"
#include "platform/storage/Storage.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {

int Kills() {
    const char* text = std::getenv("MUVRA_SOAK_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 30;
}

// The child's work: rounds from `first` on, each saving every file in turn and then reporting the
// round through the pipe.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& folder, int first, int reportFd) {
    SavedFiles files(folder);
    for (int round = first;; ++round) {
        for (const auto& file : files.files())
            if (!file.save(round, 200)) _exit(10);
        if (write(reportFd, &round, sizeof round) != sizeof round) _exit(11);
    }
}

TEST(CrashSoak, EveryFileHoldsTheRoundOfBeforeOrAfterTheKilledSave) {
    TempDirectory folder;
    const auto data = folder.path() / "data";
    std::mt19937 random(2026);
    const int kills = Kills();
    int reported = 0;   // the last round the child finished
    int cutRounds = 0;  // kills that fell between the first and the last save of a round
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const auto started = std::chrono::steady_clock::now();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(data, reported + 1, fds[1]);
        }
        close(fds[1]);
        // Killed once it is saving: after its first whole round, at a random moment of the next ones.
        int round = 0;
        ASSERT_EQ(read(fds[0], &round, sizeof round), static_cast<ssize_t>(sizeof round));
        reported = round;
        const auto roundTime = std::chrono::steady_clock::now() - started;
        std::uniform_int_distribution<int64_t> delay(
            0, std::chrono::duration_cast<std::chrono::microseconds>(roundTime).count() * 3 / 2);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &round, sizeof round) == sizeof round) reported = round;
        close(fds[0]);

        // The restart: the game's own readers over what the kill left.
        Platform::Storage::RemoveStaleTemporaries(data.string());
        SavedFiles files(data);
        int previous = reported + 1;
        int oldest = reported + 1;
        for (const auto& file : files.files()) {
            const std::optional<int> held = file.read();
            ASSERT_TRUE(held.has_value()) << file.name << " does not read after kill " << k;
            ASSERT_TRUE(*held == reported || *held == reported + 1)
                << file.name << " holds round " << *held << ", the last finished round is " << reported;
            // The files of a round are saved in order: a later file is never newer than an earlier one.
            ASSERT_LE(*held, previous) << file.name << " is newer than the file saved before it";
            previous = *held;
            oldest = std::min(oldest, *held);
        }
        // The first file saved holds the newest round, the last the oldest: they differ when the kill
        // came between the saves of one round.
        cutRounds += files.files().front().read() != oldest;
    }
    RecordProperty("kills", kills);
    RecordProperty("roundsCutBetweenSaves", cutRounds);
    RecordProperty("rounds", reported);
    std::printf("%d kills over %d rounds; %d fell between the saves of one round\n", kills, reported,
                cutRounds);
    EXPECT_GE(reported, kills);
    // The soak is only worth its name when kills cut rounds in the middle (three in four do over a long
    // soak): one whose kills all fell between rounds showed nothing about half-saved rounds.
    EXPECT_GT(cutRounds, 0) << "no kill fell between the saves of one round";
}

}  // namespace
}  // namespace MuvraTest
