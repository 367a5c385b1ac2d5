#include "backends/local/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace Platform {

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {
    thread_ = std::thread([this] { Loop(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WalCheckpointer::Nudge() {
    {
        std::lock_guard lock(mutex_);
        nudged_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::Loop() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
    }
    if (db) {
        sqlite3_busy_timeout(db, 2000);
        // The same durability as the game's connection: a fold syncs, a commit does not.
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    }
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || nudged_; });
        if (stop_) break;
        // A short wait gathers the commits of one moment (the end of a run saves several things).
        wake_.wait_for(lock, std::chrono::milliseconds(250), [&] { return stop_; });
        nudged_ = false;
        lock.unlock();
        if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    // The last connection to close folds the whole log into the file: on this thread, not the game's.
    if (db) sqlite3_close_v2(db);
}

}  // namespace Platform
