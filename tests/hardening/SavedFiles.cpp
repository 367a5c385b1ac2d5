/*
 * Fills a table of save and read closures, one pair for each kind of file, and points the
 * process-wide writable root and preferences folder at the given folder while the object lives. A
 * save stores the round with bulk padding beside it and reports success only after a flush or, for
 * the cloud store, on the store's own result. A read loads from disk again and gives the round
 * only when its checks pass. Some closures capture this object for its folder, player id and
 * lazily opened store, so they must not be called after it is destroyed.
 */
#include "hardening/SavedFiles.h"

#include "content/files/AssetDownloader.h"
#include "content/files/DownloadedAssetDatabase.h"
#include "content/files/FileUtilities.h"
#include "core/game/GameDataModel.h"
#include "core/game/GameManager.h"
#include "core/profile/UserDataModel.h"
#include "platform/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

namespace MuvraTest {

namespace {

using Vantu::Keyfall::GameManager;
using Vantu::Utils::AssetDownloader;
using Vantu::Utils::FileUtilities;

// Each entry carries the round and its index, so the text differs from round to round: Padding(7,
// 2) gives "song_7_0,song_7_1,". A bulk of zero or less gives an empty text.
std::string Padding(int round, int bulk) {
    std::string text;
    for (int i = 0; i < bulk; ++i) text += "song_" + std::to_string(round) + "_" + std::to_string(i) + ",";
    return text;
}

}  // namespace

// The previous locations are read in the initializer list, before the body redirects them; reading
// them later would make the destructor restore this folder instead.
SavedFiles::SavedFiles(const std::filesystem::path& folder)
    : folder_(folder),
      previousWritable_(Platform::Storage::WritablePath()),
      previousPrefs_(Platform::PlayerPrefs::filePath().parent_path()) {
    std::filesystem::create_directories(folder);
    Platform::Storage::SetWritablePath(folder.string());
    Platform::PlayerPrefs::SetDirectory(folder);
    // Comes after the writable root has moved; the destructor keeps the same order when it moves
    // the root back.
    AssetDownloader::Reload();

    files_.push_back({"PlayerRecord",
                      [](int round, int bulk) {
                          // As the game manager saves the player: the profile's JSON text, password form,
                          // plain.
                          Vantu::Keyfall::UserDataModel player;
                          // The round goes into two fields so the read can compare them. An empty
                          // result from the save counts as failure, and then the flush is not
                          // reached.
                          player.diamond = round;
                          player.dataVersion = round;
                          player.achievementPropertiesValueCSV = Padding(round, bulk);
                          return !FileUtilities::SaveFileWithPassword(Platform::Json::ToText(player),
                                                                      GameManager::USER_DATA_FILE,
                                                                      GameManager::ENCRYPTION_KEY)
                                      .empty() &&
                                 Platform::FileWriter::Flush();
                      },
                      []() -> std::optional<int> {
                          auto player =
                              FileUtilities::DeserializeObjectFromFile<Vantu::Keyfall::UserDataModel>(
                                  GameManager::USER_DATA_FILE, GameManager::ENCRYPTION_KEY);
                          // A record holding 7 in one field and 6 in the other gives nothing, the
                          // same answer as a file that does not load.
                          if (!player || player->diamond != player->dataVersion) return std::nullopt;
                          return player->diamond;
                      }});
    files_.push_back({"StateFile",
                      [](int round, int bulk) {
                          Vantu::Keyfall::GameDataModel state;
                          state.numStart = round;
                          state.lastPlaySongID = Padding(round, bulk);
                          FileUtilities::SerializeObjectToFile(state, GameManager::GAME_STATE_DATA_FILE,
                                                               GameManager::ENCRYPTION_KEY);
                          // The record's save says nothing; a save that did not land shows in the file.
                          if (!Platform::FileWriter::Flush()) return false;
                          // Read back only after the flush. If the file still holds round 7 after
                          // round 8 was saved, the comparison makes this save fail.
                          auto back = FileUtilities::DeserializeObjectFromFile<Vantu::Keyfall::GameDataModel>(
                              GameManager::GAME_STATE_DATA_FILE, GameManager::ENCRYPTION_KEY);
                          return back && back->numStart == round;
                      },
                      []() -> std::optional<int> {
                          auto state =
                              FileUtilities::DeserializeObjectFromFile<Vantu::Keyfall::GameDataModel>(
                                  GameManager::GAME_STATE_DATA_FILE, GameManager::ENCRYPTION_KEY);
                          // Only one field holds the round here, so the test is whether the file
                          // loads at all.
                          if (!state) return std::nullopt;
                          return state->numStart;
                      }});
    files_.push_back({"Preferences",
                      [](int round, int bulk) {
                          // Both keys are set before the single Save, so the padding makes the
                          // write that carries the round larger.
                          Platform::PlayerPrefs::SetInt("round", round);
                          Platform::PlayerPrefs::SetString("padding", Padding(round, bulk));
                          return Platform::PlayerPrefs::Save() && Platform::FileWriter::Flush();
                      },
                      [this]() -> std::optional<int> {
                          // A fresh read of the file, as at the next start.
                          Platform::PlayerPrefs::SetDirectory(folder_);
                          // Without this check a missing key would come back as an ordinary
                          // integer and pass for a saved round.
                          if (!Platform::PlayerPrefs::HasKey("round")) return std::nullopt;
                          return Platform::PlayerPrefs::GetInt("round");
                      }});
    files_.push_back(
        {"DownloadDatabase",
         [this](int round, int bulk) {
             // An entry replaced and one forgotten, each a line of the database's journal: a finished
             // download is one line, whole or absent (the padding rides in the replaced entry).
             AssetDownloader::Initialize();
             AssetDownloader::Remember("forgotten", {"x", (folder_ / "x").string(), "", 0, ""});
             AssetDownloader::Forget("forgotten");
             // The round is stored twice, as the url's text and as the version number, for the
             // read to compare.
             AssetDownloader::Remember("round", {std::to_string(round), (folder_ / "round.ogg").string(), "",
                                                 round, Padding(round, bulk)});
             if (!Platform::FileWriter::Flush()) return false;
             auto text = FileUtilities::LoadFileWithPassword(AssetDownloader::DATABASE_FILE, "");
             auto back = text ? Vantu::Utils::DownloadedAssetDatabase::FromText(*text) : std::nullopt;
             // The count comes first because at() throws when the key is absent.
             return back && back->assets.count("round") && back->assets.at("round").version == round;
         },
         []() -> std::optional<int> {
             auto text = FileUtilities::LoadFileWithPassword(AssetDownloader::DATABASE_FILE, "");
             if (!text) return std::nullopt;
             auto db = Vantu::Utils::DownloadedAssetDatabase::FromText(*text);
             if (!db || !db->assets.count("round")) return std::nullopt;
             const auto& item = db->assets.at("round");
             // For round 12 the url must be "12" and the version 12; an entry mixing two rounds
             // gives nothing.
             if (item.url != std::to_string(item.version)) return std::nullopt;
             return item.version;
         }});
    files_.push_back({"CloudBackend",
                      [this](int round, int bulk) {
                          // Must run before player_ is used, since opening the store is what logs
                          // in and sets it.
                          auto* store = cloud();
                          if (!store) return false;
                          std::map<std::string, int64_t> versions;
                          std::string error;
                          // Round and padding go to the store in one call. The versions and the
                          // error text it fills are dropped; only its result counts.
                          Platform::CloudBackend::Writes writes{
                              {"round", {std::to_string(round), std::nullopt}},
                              {"padding", {Padding(round, bulk), std::nullopt}}};
                          return store->UpdateUserData(player_, writes, versions, error);
                      },
                      [this]() -> std::optional<int> {
                          // Closing first makes the read go through a newly opened database and a
                          // new login. Pointers obtained earlier from cloud() dangle after this.
                          CloseCloud();
                          auto* store = cloud();
                          // "ok" is SQLite's answer when its integrity check finds no problem; any
                          // other text makes the read give nothing, even if the round could still
                          // be fetched.
                          if (!store || store->IntegrityCheck() != "ok") return std::nullopt;
                          Platform::CloudBackend::UserData data;
                          std::string error;
                          if (!store->ReadUserData(player_, {"round"}, data, error) || !data.count("round"))
                              return std::nullopt;
                          return std::stoi(data["round"].value);
                      }});
}

SavedFiles::~SavedFiles() {
    // The store is closed before the shared paths go back. The folder and its files are left on
    // disk.
    cloud_.reset();
    Platform::Storage::SetWritablePath(previousWritable_);
    Platform::PlayerPrefs::SetDirectory(previousPrefs_);
    AssetDownloader::Reload();
}

// Returns a pointer this object still owns, or null when opening or login fails. A failure leaves
// cloud_ empty, so the next call tries again.
Platform::SqliteCloudStore* SavedFiles::cloud() {
    if (!cloud_) {
        std::string error;
        cloud_ = Platform::SqliteCloudStore::Open(folder_ / "cloud", &error);
        if (!cloud_) return nullptr;
        Platform::CloudBackend::LoginResult login;
        if (!cloud_->LoginWithDevice("device", true, login, error)) {
            // Dropping the store on a failed login keeps the rule that an open store always comes
            // with a player_ from a successful login.
            cloud_.reset();
            return nullptr;
        }
        player_ = login.playerId;
    }
    return cloud_.get();
}

}  // namespace MuvraTest
