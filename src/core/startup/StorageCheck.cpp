/*
 * Tries the data folder by really using it: the folder is made if missing, then a probe file of
 * zero bytes is written, flushed, closed and removed. The first step that fails decides the
 * answer, and its error code is sorted into Full or NotWritable. MessageKey then turns that answer
 * into the key of the player's message.
 */
#include "core/startup/StorageCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/localization/TextKeys.h"

namespace Vantu::Keyfall {
namespace fs = std::filesystem;

namespace {
StorageProblem FromErrno(int error) {
#ifdef EDQUOT
    // A used-up quota counts as full storage; the guard is there because EDQUOT is not defined on
    // every platform.
    if (error == EDQUOT) return StorageProblem::Full;
#endif
    return error == ENOSPC ? StorageProblem::Full : StorageProblem::NotWritable;
}
}  // namespace

StorageProblem StorageCheck::Check(const std::string& folder, std::string* detail) {
    auto fail = [&](int error, const std::string& what) {
        if (detail) *detail = what + ": " + std::strerror(error);
        return FromErrno(error);
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        if (detail) *detail = "cannot make " + folder + ": " + ec.message();
        return ec == std::errc::no_space_on_device ? StorageProblem::Full : StorageProblem::NotWritable;
    }
    const fs::path probe = fs::path(folder) / PROBE_FILE;
    errno = 0;
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    // When fopen leaves errno at 0, EACCES stands in, which gives NotWritable.
    if (!file) return fail(errno ? errno : EACCES, "cannot write in " + folder);
    const std::vector<char> block(PROBE_BYTES, '\0');
    errno = 0;
    bool written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    // fwrite may only fill the buffer, so a full disk can first show at the flush or the close.
    // Each call stands left of && so that it runs even after an earlier failure.
    written = std::fflush(file) == 0 && written;
    const int error = errno;
    written = std::fclose(file) == 0 && written;
    const int closeError = errno;
    // Removed before the result is looked at, so a failed write does not leave a partial probe
    // behind by returning early.
    fs::remove(probe, ec);
    if (!written)
        return fail(error ? error : (closeError ? closeError : ENOSPC), "cannot write in " + folder);
    return StorageProblem::None;
}

const char* StorageCheck::MessageKey(StorageProblem problem) {
    switch (problem) {
        case StorageProblem::Full:
            return Utils::TextKeys::ER_STORAGE_FULL;
        case StorageProblem::NotWritable:
            return Utils::TextKeys::ER_STORAGE_NOT_WRITABLE;
        case StorageProblem::None:
            break;
    }
    return "";
}

}  // namespace Vantu::Keyfall
