/*
 * Keeps the preferences as one JSON object in memory, read from disk on first use and handed back
 * to the disk as a whole only by Save. Getters and setters go through Store::Values, which does
 * that first load. Setters and deletes change memory alone, so without a Save they are lost when
 * the process ends.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

namespace Platform {
namespace fs = std::filesystem;
namespace {
// The first variable that is set and not empty wins; the working directory is the last resort.
fs::path DefaultDirectory() {
    if (const char* env = std::getenv("MUVRA_DATA_DIR"); env && *env) return env;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/muvra";
    return fs::current_path();
}

// The unreadable file stays beside the new one for the player's support mail: the first free name of
// "prefs.json.unreadable", "prefs.json.unreadable-2", ...
void KeepUnreadable(const fs::path& file) {
    std::error_code ec;
    for (int n = 1; n <= 100; ++n) {
        fs::path kept = file.parent_path() / (std::string(PlayerPrefs::UNREADABLE_PREFIX) +
                                              (n == 1 ? std::string() : "-" + std::to_string(n)));
        // A rename can replace an existing file, so names already taken are passed over.
        if (fs::exists(kept, ec)) continue;
        fs::rename(file, kept, ec);
        if (!ec) {
            Log::Error("PlayerPrefs: " + file.string() + " is not readable, kept as " +
                       kept.filename().string() + "; starting with no preferences");
            return;
        }
        // A rename that failed is not tried again under another name.
        break;
    }
    // When all hundred names are taken, ec is clear and the message carries no reason.
    Log::Error("PlayerPrefs: " + file.string() + " is not readable and could not be kept aside" +
               (ec ? ": " + ec.message() : std::string()) + "; starting with no preferences");
}

struct Store {
    fs::path directory = DefaultDirectory();
    nlohmann::json values = nlohmann::json::object();
    bool loaded = false;

    nlohmann::json& Values() {
        if (!loaded) Load();
        return values;
    }

    void Load() {
        // Set before reading, so that a missing or unreadable file is tried once and not at every
        // access.
        loaded = true;
        values = nlohmann::json::object();
        fs::path file = directory / PlayerPrefs::FILE_NAME;
        std::string text;
        // A save still on its way to the disk is what the file holds.
        if (auto pending = FileWriter::Pending(file.string()); pending.state == FileWriter::State::Written) {
            text.assign(pending.bytes->begin(), pending.bytes->end());
        } else {
            if (pending.state == FileWriter::State::Changing) FileWriter::Flush();
            std::error_code ec;
            // No file yet is the normal first run: start empty, with nothing to keep aside.
            if (!fs::exists(file, ec)) return;
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // With exceptions off, bad text, an empty file included, comes back as discarded. Valid
        // JSON that is not an object is refused too, since lookups go by key.
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            // Moved away before any later Save can write over it.
            KeepUnreadable(file);
            return;
        }
        values = std::move(parsed);
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

// Null when the key is absent. The pointer leads into the store, so use it before anything deletes
// the key or reloads.
const nlohmann::json* Find(std::string_view key) {
    auto& v = TheStore().Values();
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::json* v = Find(key);
    // A value of another type counts as absent and gives the default; nothing is converted.
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    TheStore().Values()[std::string(key)] = value;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::json* v = Find(key);
    // A number stored by SetInt gives the default here. SetFloat(2) is written as 2.0, so it is
    // still a float after a reload.
    return v && v->is_number_float() ? v->get<float>() : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    TheStore().Values()[std::string(key)] = static_cast<double>(value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    TheStore().Values()[std::string(key)] = std::string(value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& v = TheStore().Values();
    if (auto it = v.find(key); it != v.end()) v.erase(it);
}

void PlayerPrefs::DeleteAll() {
    // Values() loads first, so the old file is not read later over the emptied object.
    TheStore().Values() = nlohmann::json::object();
}

bool PlayerPrefs::Save() {
    Store& s = TheStore();
    // Invalid UTF-8 in a string becomes the replacement character; the default handler would
    // throw.
    std::string text = s.Values().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    fs::path file = s.directory / FILE_NAME;
    // Off the frame, in order with the game's other saves; a failure is logged by the writer.
    FileWriter::Write(file.string(), std::vector<uint8_t>(text.begin(), text.end()), "PlayerPrefs");
    // True means the text was handed to the writer, not that it is on the disk.
    return true;
}

// Changes not yet saved are dropped; the next access reads the file in the new directory.
void PlayerPrefs::SetDirectory(fs::path directory) {
    Store& s = TheStore();
    s.directory = std::move(directory);
    s.loaded = false;
    s.values = nlohmann::json::object();
}

fs::path PlayerPrefs::filePath() {
    return TheStore().directory / FILE_NAME;
}

}  // namespace Platform
