#pragma once
// One game per data folder: two games writing one folder lose each other's cache entries. The
// program claims the folder at start; a second program on the same folder is told who holds it and
// stops. The lock belongs to the process, so one that is killed never leaves the folder held. The
// backend decides how the lock is taken (a file lock on the desktop).
#include <string>

namespace Platform {

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "muvra.lock";

    virtual ~DataFolderLock() = default;

    // Creates the folder when missing, takes its lock and, once held, removes the temporaries that
    // killed writers left there. False when another process holds it (*why names it) or the lock
    // cannot be taken (*why says why).
    bool Claim(const std::string& folder, std::string* why);
    // Lets the folder go (also done when the lock object goes).
    virtual void Release() = 0;
    virtual bool held() const = 0;
    // After a failed Claim: true when another program holds the folder, false when the lock could not
    // be taken at all (a folder that cannot be written: the game starts and says so).
    bool inUseElsewhere() const { return inUseElsewhere_; }

protected:
    bool inUseElsewhere_ = false;
    // Takes the lock without waiting; false with *why when it is held elsewhere or cannot be taken.
    virtual bool TryLock(const std::string& folder, std::string* why) = 0;
};

}  // namespace Platform
