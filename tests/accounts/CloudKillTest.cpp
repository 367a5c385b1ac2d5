// The embedded cloud's database survives its process being killed at any moment: a child process writes
// as fast as it can and is killed; the reopened database holds the state of before or after each write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "backends/local/SqliteCloudStore.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {

using Platform::CloudBackend;
using Platform::SqliteCloudStore;

// The child's work: write i into "a" and "b" together (one write), then event i (the next write), for
// i = 1, 2, ... Each finished i is reported through the pipe.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, int reportFd) {
    std::string error;
    auto store = SqliteCloudStore::Open(folder, &error);
    if (!store) _exit(2);
    CloudBackend::LoginResult login;
    if (!store->LoginWithDevice("device", true, login, error)) _exit(3);
    CloudBackend::UserData data;
    if (!store->ReadUserData(login.playerId, {"a"}, data, error)) _exit(4);
    int64_t i = data.count("a") ? std::stoll(data["a"].value) : 0;
    int64_t version = data.count("a") ? data["a"].version : 0;
    for (;;) {
        ++i;
        std::map<std::string, int64_t> versions;
        CloudBackend::Writes writes{{"a", {std::to_string(i), version}}, {"b", {std::to_string(i), version}}};
        if (!store->UpdateUserData(login.playerId, writes, versions, error)) _exit(5);
        version = versions["a"];
        if (!store->WritePlayerEvent(login.playerId, "write", std::to_string(i), 0, error)) _exit(6);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(7);
    }
}

TEST(CloudKillTest, EveryKillLeavesTheStateOfBeforeOrAfterEachWrite) {
    TempDirectory folder;
    std::mt19937 random(7);
    int64_t reported = 0;
    int kills = 0;
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(folder.path(), fds[1]);
        }
        close(fds[1]);
        // Killed only once it is writing: after its first finished write, at a random moment.
        int64_t first = 0;
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        reported = first;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        ++kills;
        int64_t value;
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        close(fds[0]);

        std::string error;
        auto store = SqliteCloudStore::Open(folder.path(), &error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->IntegrityCheck(), "ok");
        CloudBackend::LoginResult login;
        if (!store->LoginWithDevice("device", false, login, error)) {
            ASSERT_EQ(reported, 0) << "the account is gone: " << error;
            continue;  // killed before it made the account
        }
        CloudBackend::UserData data;
        ASSERT_TRUE(store->ReadUserData(login.playerId, {}, data, error)) << error;
        if (reported == 0 && data.empty()) continue;  // killed before its first write
        ASSERT_EQ(data.count("a"), 1u);
        const int64_t a = std::stoll(data["a"].value);
        EXPECT_EQ(data["b"].value, data["a"].value) << "a write was half done";
        EXPECT_EQ(data["a"].version, a);
        EXPECT_EQ(data["b"].version, a);
        // The write in flight at the kill may or may not have landed, nothing before it is missing.
        EXPECT_TRUE(a == reported || a == reported + 1) << "a " << a << ", last reported " << reported;
        std::vector<SqliteCloudStore::StoredEvent> events;
        ASSERT_TRUE(store->ReadPlayerEvents(events, error));
        EXPECT_TRUE(static_cast<int64_t>(events.size()) == a || static_cast<int64_t>(events.size()) == a - 1)
            << events.size() << " events after " << a << " writes";
        for (size_t e = 0; e < events.size(); ++e) ASSERT_EQ(events[e].body, std::to_string(e + 1));
        // The next writer goes on from what is there.
        reported = a;
        if (static_cast<int64_t>(events.size()) == a - 1) {
            ASSERT_TRUE(store->WritePlayerEvent(login.playerId, "write", std::to_string(a), 0, error));
        }
    }
    RecordProperty("writes", static_cast<int>(reported));
    EXPECT_EQ(kills, 30);
    EXPECT_GE(reported, 30);
}

}  // namespace
}  // namespace MuvraTest
