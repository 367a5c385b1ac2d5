/*
 * Turns a share request into a folder on disk and hands that folder to an opener. Share makes the
 * folder, copies the picture, writes the two text files, and only then calls the opener and
 * reports through `done`, all before it returns. A failure on the way skips the remaining writes
 * and the opener.
 */
#include "backends/local/LocalShareOutbox.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/storage/Storage.h"

extern char** environ;

namespace Platform {
namespace {

// A package name as part of a folder name: only letters, digits, dots, dashes and underscores, so
// that no target can reach outside the outbox.
std::string FolderPart(const std::string& target) {
    std::string out;
    for (char c : target) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                     c == '_' || c == '.';
        out += plain ? c : '_';
    }
    // A name of dots alone could mean this folder or its parent, so ".." becomes "app", while
    // "a/../b" has already become "a_.._b" above.
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "app";
    return out.substr(0, 64);
}

std::string Stamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

LocalShareOutbox::LocalShareOutbox(std::filesystem::path outbox, Opener opener)
    : outbox_(std::move(outbox)), opener_(std::move(opener)) {}

// With no list given the answer is true for each name; with an empty list it is false for each.
bool LocalShareOutbox::IsAppInstalled(const std::string& packageName) const {
    return !installed_ || installed_->count(packageName) > 0;
}

void LocalShareOutbox::Share(const ShareRequest& request, Done done) {
    std::error_code ec;
    std::filesystem::path folder;
    // A fresh folder for every share, never one that is there already.
    for (int tries = 0; tries < 1000; ++tries) {
        // The stamp is only exact to a second, so the counter tells apart shares within one and
        // gives each try a new name. It starts again at 1 with a new object, which is why the disk
        // is asked too.
        folder = outbox_ / (Stamp() + "-" + std::to_string(++sequence_) + "-" + FolderPart(request.target));
        if (!std::filesystem::exists(folder, ec)) break;
    }
    std::filesystem::create_directories(folder, ec);
    bool ok = !ec;
    std::string picture;
    if (ok && !request.filePath.empty()) {
        std::filesystem::path from(request.filePath);
        picture = from.filename().string();
        std::filesystem::copy_file(from, folder / picture, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec) {
            Log::Warning("Share picture not copied to the outbox: " + ec.message());
            ok = false;
        }
    }
    if (ok) {
        nlohmann::ordered_json asked = {{"subject", request.subject},
                                        {"target", request.target},
                                        {"text", request.text},
                                        {"picture", picture}};
        ok = Storage::WriteFileAtomically((folder / MESSAGE_FILE).string(), request.text) &&
             Storage::WriteFileAtomically((folder / REQUEST_FILE).string(), asked.dump(2) + "\n");
    }
    std::string result = "Error";
    // A share that could not be written whole leaves nothing half-made in the outbox.
    if (!ok) std::filesystem::remove_all(folder, ec);
    if (ok) {
        // Set before the opener runs; a failed share leaves the previous folder here.
        lastShare_ = folder;
        Log::Info("Share put in the outbox: " + folder.string());
        // "Saved" means the files are written but there is no opener, or it did not take the
        // folder.
        result = opener_ && opener_(folder) ? "Success" : "Saved";
    }
    if (done) done(result, request.target);
}

LocalShareOutbox::Opener LocalShareOutbox::DesktopOpener() {
    return [](const std::filesystem::path& folder) {
        std::string path = folder.string();
        // The list points into `path`, so both must live until posix_spawnp has returned; the null
        // ends the list.
        std::vector<char*> args = {const_cast<char*>("xdg-open"), path.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // Returns an error number instead of setting errno. Zero means that the opener was
        // started, not that it could show the folder.
        int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0) {
            Log::Warning("No desktop opener for the share outbox");
            return false;
        }
        // The opener hands the folder on and ends; it is reaped beside the frame loop, never waited for.
        std::thread([pid] {
            // Without the wait the ended child would stay a zombie for as long as the game runs.
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
        return true;
    };
}

}  // namespace Platform
