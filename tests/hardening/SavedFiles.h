#pragma once
// The files the game saves while it runs, each written the way the game writes it and read back the way
// the game reads it at start: the player record, the state file, the preferences, the download
// database and the embedded cloud backend's database. Each save stores a round number (and, with
// `bulk`, enough padding to make the write take a while); each read gives the round the file holds,
// or nothing when the file is missing or does not read.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/local/SqliteCloudStore.h"

namespace MuvraTest {

struct SavedFile {
    const char* name;
    // False when the save reported a failure.
    std::function<bool(int round, int bulk)> save;
    std::function<std::optional<int>()> read;
};

// The game's own file folder for the saves: the writable root, the preference store's folder and
// the cloud store's folder all point into `folder` while this lives.
class SavedFiles {
public:
    explicit SavedFiles(const std::filesystem::path& folder);
    ~SavedFiles();
    SavedFiles(const SavedFiles&) = delete;
    SavedFiles& operator=(const SavedFiles&) = delete;

    // In the order a round saves them.
    const std::vector<SavedFile>& files() const { return files_; }
    // The cloud store is opened on first use and kept (as the game keeps it open).
    Platform::SqliteCloudStore* cloud();
    // Closes the cloud store (the next use opens it again, as a restarted game does).
    void CloseCloud() { cloud_.reset(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::string previousWritable_;
    std::filesystem::path previousPrefs_;
    std::unique_ptr<Platform::SqliteCloudStore> cloud_;
    std::string player_;
    std::vector<SavedFile> files_;
};

}  // namespace MuvraTest
