#pragma once
// Moves the cloud database's log (WAL) into the database file on a thread of its own, so the commits
// the game waits for on the frame never sync a disk. Its own connection is the last one closed: the
// fold made on closing happens here too.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace Platform {

class WalCheckpointer {
public:
    explicit WalCheckpointer(std::filesystem::path file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // A commit landed in the log: a fold follows shortly (a burst of commits makes one).
    void Nudge();

private:
    void Loop();

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool nudged_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace Platform
