#include "platform/storage/Storage.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Platform {
namespace fs = std::filesystem;

namespace {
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
    std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return fail("cannot write " + temporary);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(temporary, ec);
        return fail("cannot write " + temporary);
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fail("cannot move " + temporary + " into place: " + ec.message());
    }
    return true;
}

bool Storage::WriteFileAtomically(const std::string& path, std::string_view text, std::string* error) {
    return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                               error);
}

}  // namespace Platform
