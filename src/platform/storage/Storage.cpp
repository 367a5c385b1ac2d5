/*
 * Resolves the three root folders and replaces files in one step, so a reader finds either the old
 * content or the new. Each root is a string worked out on first use and overwritten by its setter.
 * WriteFileAtomically puts the process id and a counter in the temporary's name, and
 * RemoveStaleTemporaries parses that name to tell other processes' leftovers from its own, so the
 * two must change together.
 */
#include "platform/storage/Storage.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Platform {
namespace fs = std::filesystem;

namespace {
// A variable set to an empty string counts as unset, so callers fall through to their next choice.
std::string FromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

std::string DefaultWritable() {
    if (auto dir = FromEnvironment("MUVRA_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/muvra";
    if (auto home = FromEnvironment("HOME"); !home.empty()) return home + "/.local/share/muvra";
    return (fs::temp_directory_path() / "muvra-data").string();
}

std::string DefaultTemporary() {
    std::error_code ec;
    fs::path t = fs::temp_directory_path(ec);
    // The error_code overload reports a failure without throwing, and /tmp then stands in.
    if (ec) t = "/tmp";
    return (t / "muvra").string();
}

std::string DefaultResource() {
    if (auto dir = FromEnvironment("MUVRA_ASSETS_DIR"); !dir.empty()) return dir;
    return std::string(MUVRA_SOURCE_DIR) + "/assets";
}

std::string& Writable() {
    static std::string path = DefaultWritable();
    return path;
}
std::string& Temporary() {
    static std::string path = DefaultTemporary();
    return path;
}
std::string& Resource() {
    static std::string path = DefaultResource();
    return path;
}

// "/data//" becomes "/data", but a lone "/" stays, so the root folder does not turn into an empty
// path.
std::string Trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
}  // namespace

const std::string& Storage::WritablePath() {
    return Writable();
}
const std::string& Storage::TemporaryPath() {
    return Temporary();
}
const std::string& Storage::ResourcePath() {
    return Resource();
}
void Storage::SetWritablePath(std::string path) {
    Writable() = Trimmed(std::move(path));
}
void Storage::SetTemporaryPath(std::string path) {
    Temporary() = Trimmed(std::move(path));
}
void Storage::SetResourcePath(std::string path) {
    Resource() = Trimmed(std::move(path));
}

bool Storage::WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                  std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("empty path");
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot create folder " + target.parent_path().string() + ": " + ec.message());
    }
    // Unique per process and call: two writers of one file never share a temporary.
    static std::atomic<unsigned> counter{0};
    // The temporary sits in the target's own folder, since a rename cannot replace a file across
    // file systems.
    std::string temporary =
        path + TEMPORARY_MARK + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return fail("cannot write " + temporary);
    // Empty input skips fwrite, as data() may then be null. In the next three steps the call
    // stands before "&& ok", so flush, sync and close run even after an earlier failure and the
    // handle is released.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    // The bytes should reach the disk before the rename; otherwise a power loss could leave the
    // final name on incomplete content.
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(temporary, ec);
        return fail("cannot write " + temporary);
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        // A separate error_code keeps the rename's reason in ec for the message below.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fail("cannot move " + temporary + " into place: " + ec.message());
    }
    return true;
}

namespace {
// "<name>.tmp-<pid>-<n>": the process id, or 0 when the name is not one of our temporaries.
long TemporaryOwner(const std::string& name) {
    // The last mark counts, so a file whose own name contains one still parses: "a.tmp-b.tmp-12-3"
    // gives 12.
    size_t mark = name.rfind(Storage::TEMPORARY_MARK);
    if (mark == std::string::npos) return 0;
    std::string_view rest =
        std::string_view(name).substr(mark + std::string_view(Storage::TEMPORARY_MARK).size());
    size_t dash = rest.find('-');
    // Both numbers must be present: "-3", "12" and "12-" all give 0.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    long pid = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (i == dash) continue;
        if (rest[i] < '0' || rest[i] > '9') return 0;
        // Digits after the dash are checked but do not enter the id. The bound stops a long run of
        // digits from growing it further.
        if (i < dash && pid < 1000000000L) pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

std::vector<std::string>& KeptNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

int Storage::RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    const long self = static_cast<long>(::getpid());
    // Paths are collected first and removed after the walk, so removal does not disturb the
    // directory iteration.
    std::vector<fs::path> stale;
    for (auto it =
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // A link is never followed out of the folder, nor removed for what it points to.
        if (it->is_symlink(ec)) continue;
        long owner = TemporaryOwner(it->path().filename().string());
        // The old preference store wrote "prefs.json.tmp" with no process id.
        const bool oldPrefs = it->path().filename() == "prefs.json.tmp";
        // This process's own temporaries are kept, as one of its writes may still be in progress.
        if ((owner > 0 && owner != self) || oldPrefs) stale.push_back(it->path());
    }
    for (auto& path : stale) {
        std::error_code removeError;
        if (fs::remove(path, removeError)) ++removed;
    }
    return removed;
}

void Storage::KeepFileName(std::string name) {
    auto& names = KeptNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

const std::vector<std::string>& Storage::KeptFileNames() {
    return KeptNames();
}

bool Storage::WriteFileAtomically(const std::string& path, std::string_view text, std::string* error) {
    return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                               error);
}

}  // namespace Platform
