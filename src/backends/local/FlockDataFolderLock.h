#pragma once
// The data folder's lock on the desktop: an exclusive flock on "muvra.lock" in the folder, which
// holds this process's id for the message the second program shows. The kernel drops the lock with
// the process, however it ends, so a killed game never leaves its folder held.
#include <string>

#include "platform/storage/DataFolderLock.h"

namespace Platform {

class FlockDataFolderLock : public DataFolderLock {
public:
    FlockDataFolderLock() = default;
    ~FlockDataFolderLock() override;
    FlockDataFolderLock(const FlockDataFolderLock&) = delete;
    FlockDataFolderLock& operator=(const FlockDataFolderLock&) = delete;

    void Release() override;
    bool held() const override { return fd_ >= 0; }

protected:
    bool TryLock(const std::string& folder, std::string* why) override;

private:
    int fd_ = -1;
};

}  // namespace Platform
