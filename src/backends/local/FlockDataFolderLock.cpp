/*
 * Holds the folder through one open descriptor: fd_ is both the lock and the record of having it,
 * -1 when free. TryLock asks without waiting and leaves its process id in the file, which a
 * refused caller reads to name the holder.
 */
#include "backends/local/FlockDataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

FlockDataFolderLock::~FlockDataFolderLock() {
    Release();
}

bool FlockDataFolderLock::TryLock(const std::string& folder, std::string* why) {
    // While held, a repeat call succeeds whatever folder it names.
    if (fd_ >= 0) return true;
    const std::string path = folder + "/" + FILE_NAME;
    // No O_TRUNC: the lock isn't ours yet, and the holder's id would be lost. O_CLOEXEC keeps an
    // exec'd program from inheriting the descriptor and with it the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as pread and close may overwrite errno.
        const int error = errno;
        std::string holder;
        char text[32] = {};
        ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        // "4711\n" gives "4711"; an empty file or failed read gives no id.
        for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
        ::close(fd);
        inUseElsewhere_ = error == EWOULDBLOCK;
        if (why) {
            if (error == EWOULDBLOCK)
                *why = "the data folder " + folder + " is in use by another game" +
                       (holder.empty() ? std::string() : " (process " + holder + ")");
            else
                *why = "cannot lock " + path + ": " + std::strerror(error);
        }
        return false;
    }
    // Cut to nothing first, or "97\n" over "4711\n" would leave "97\n1\n".
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        // The id is only for the message: the lock holds without it.
    }
    fd_ = fd;
    return true;
}

void FlockDataFolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

}  // namespace Platform
