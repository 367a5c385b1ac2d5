/*
 * Moves the game's records between memory, keyed files in the writable folder, built-in resources
 * and the content server. Awake works out the file paths, so it has to run before the loads and
 * saves that use them. The local loads then fill shared records, and the refreshes compare those
 * with the server and replace them when a newer one arrives. RefreshStoreData depends on earlier
 * steps: it needs the configuration loaded, and it needs the version record to know which
 * catalogue to fetch. Changes made elsewhere come in as bus messages, whose handlers save the
 * matching record. Player and achievement data belong to the services object, and while that is
 * absent those steps are skipped.
 */
#include "core/game/GameManager.h"

#include <any>

#include "content/catalogue/LocalCatalogue.h"
#include "content/catalogue/StoreDataParser.h"
#include "content/files/AssetDownloader.h"
#include "content/files/FileUtilities.h"
#include "content/files/KeptFiles.h"
#include "core/game/DeviceIdentifier.h"
#include "core/localization/LocalizationManager.h"
#include "events/MessageBus.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/storage/ContentSettings.h"
#include "platform/ui/UIInput.h"
#include "reporting/ReportingSettings.h"

namespace Vantu::Keyfall {

using Platform::Log;
using Utils::AssetDownloader;
using Utils::DownloadedFile;
using Utils::FileUtilities;
using Utils::MessageBus;
using Utils::MessageBusType;

// Downloads never land on the manager's own files: every one of them is a kept name.
static_assert(Utils::KeptFiles::IsListed(GameManager::GAME_STATE_DATA_FILE));
// The check runs at compile time, so a file constant missing from the kept names stops the build.
// A new file written by the manager needs its own line here as well as its entry in that list.
static_assert(Utils::KeptFiles::IsListed(GameManager::GAME_VERSION_DATA_FILE));
static_assert(Utils::KeptFiles::IsListed(GameManager::STORE_DATA_FILE));
static_assert(Utils::KeptFiles::IsListed(GameManager::USER_DATA_FILE));
static_assert(Utils::KeptFiles::IsListed(GameManager::ACHIEVEMENT_PROPERTY_DATA_FILE));
static_assert(Utils::KeptFiles::IsListed(GameManager::ACHIEVEMENT_DATA_FILE));
static_assert(Utils::KeptFiles::IsListed(GameManager::ACHIEVEMENT_PROPERTY_DATA_DUMP_FILE));
static_assert(Utils::KeptFiles::IsListed(GameManager::ACHIEVEMENT_DATA_DUMP_FILE));
static_assert(Utils::KeptFiles::IsListed(GameManager::GAME_CONFIG_FILE));
static_assert(Utils::KeptFiles::IsListed(GameManager::DOWNLOADED_LOCALIZATION_FILE));

// Joins by plain concatenation and adds no separator, so the base address must already end with
// one.
std::string GameManager::ContentUrl(std::string_view fileName) {
    return Platform::ContentSettings::BaseUrl() + std::string(fileName);
}

// The slot is taken only if this object is the registered singleton, so a second manager in the
// scene does not displace the first as the source of the session's level. The paths must be set
// before the coroutine starts or a local load is called.
void GameManager::Awake() {
    MonoSingleton::Awake();
    if (InstanceOrNull() == this) world().Service<SessionLevelSlot>().source = this;
    ComputeWritePaths();
    StartCoroutine(C_LoadLocalizationData());
}

void GameManager::Update() {
    world().Service<Platform::UIInput>();
}

// Undoes Awake and Initialize in reverse order. The slot is cleared only when it still points
// here, so destroying a duplicate leaves the real manager registered, and destroying the real one
// leaves no dangling pointer behind.
void GameManager::OnDestroy() {
    Subscribe(false);
    if (auto& slot = world().Service<SessionLevelSlot>(); slot.source == this) slot.source = nullptr;
    MonoSingleton::OnDestroy();
}

// Until this has run the path members hold no usable location, and the loads and saves below use
// them without checking.
void GameManager::ComputeWritePaths() {
    storedataWritePath = FileUtilities::GetWritablePath(STORE_DATA_FILE);
    gamestateWritePath = FileUtilities::GetWritablePath(GAME_STATE_DATA_FILE);
    gameconfigWritePath = FileUtilities::GetWritablePath(GAME_CONFIG_FILE);
    gameversionWritePath = FileUtilities::GetWritablePath(GAME_VERSION_DATA_FILE);
    userdataWritePath = FileUtilities::GetWritablePath(USER_DATA_FILE);
    achievementPropertiesWritePath = FileUtilities::GetWritablePath(ACHIEVEMENT_PROPERTY_DATA_FILE);
    achievementDataWritePath = FileUtilities::GetWritablePath(ACHIEVEMENT_DATA_FILE);
    achievementPropertiesDumpWritePath = FileUtilities::GetWritablePath(ACHIEVEMENT_PROPERTY_DATA_DUMP_FILE);
    achievementDataDumpWritePath = FileUtilities::GetWritablePath(ACHIEVEMENT_DATA_DUMP_FILE);
}

// Can be called again without harm: Subscribe ignores a repeated request, and the camera flag is
// simply set to the same value. A scene without the object, or an object without a camera, is
// accepted.
void GameManager::Initialize() {
    Subscribe(true);
    if (Platform::GameObject* solid = world().Find("SolidCamera"))
        if (auto* camera = solid->GetComponent<Platform::Camera>()) camera->clearsBackground = false;
}

// The subscribed_ flag makes repeated calls harmless, so a handler is not registered twice and
// does not run twice for one message. The two lists must stay matched: a handler added to the
// first and left out of the second would still be registered with the bus after this object is
// destroyed.
void GameManager::Subscribe(bool on) {
    if (on == subscribed_) return;
    if (!on && !MessageBus::HasInstance()) {  // the bus went first
        // With the bus gone there is nothing to unsubscribe from. Resetting the flag lets a later
        // Subscribe(true) register with a new bus.
        subscribed_ = false;
        return;
    }
    auto& bus = MessageBus::Instance();
    if (on) {
        bus.Subscribe(MessageBusType::UserDataChanged, this, &GameManager::OnUserDataChanged);
        bus.Subscribe(MessageBusType::UserDataConflictSolved, this, &GameManager::OnUserDataConflictSolved);
        bus.Subscribe(MessageBusType::GameDataChanged, this, &GameManager::OnGameDataChanged);
        bus.Subscribe(MessageBusType::OnUserDataInitialized, this, &GameManager::OnUserDataInitialized);
        bus.Subscribe(MessageBusType::RewardVideoDiamond, this, &GameManager::OnRewardVideoDiamond);
    } else {
        bus.Unsubscribe(MessageBusType::UserDataChanged, this, &GameManager::OnUserDataChanged);
        bus.Unsubscribe(MessageBusType::UserDataConflictSolved, this, &GameManager::OnUserDataConflictSolved);
        bus.Unsubscribe(MessageBusType::GameDataChanged, this, &GameManager::OnGameDataChanged);
        bus.Unsubscribe(MessageBusType::OnUserDataInitialized, this, &GameManager::OnUserDataInitialized);
        bus.Unsubscribe(MessageBusType::RewardVideoDiamond, this, &GameManager::OnRewardVideoDiamond);
    }
    subscribed_ = on;
}

// Fetched on first use and then kept. A separate flag records the fetch, so even an empty
// identifier counts as fetched and is not asked for again.
const std::string& GameManager::DeviceID() {
    if (!deviceIDFetched) {
        deviceID = DeviceIdentifier::Fetch();
        deviceIDFetched = true;
    }
    return deviceID;
}

// ---- local files ----

void GameManager::LoadLocalGameData() {
    // A file that is missing or does not read gives an empty optional, and the game then starts
    // from a default record.
    auto read =
        FileUtilities::DeserializeObjectFromFile<GameDataModel>(gamestateWritePath, ENCRYPTION_KEY, true);
    if (read) {
        gameData = std::make_shared<GameDataModel>(std::move(*read));
    } else {
        Log::Info("No local game data found, creating new one...");
        gameData = std::make_shared<GameDataModel>();
    }
    // Counted in memory only; the new number reaches the file at the next SaveGameData. A fresh
    // record goes from 0 to 1, and a file holding 4 gives 5. Calling the load twice in one launch
    // would count two launches.
    gameData->numStart += 1;
}

// With no record loaded nothing is written, so an early call cannot replace the existing file with
// an empty one.
void GameManager::SaveGameData() {
    if (gameData) FileUtilities::SerializeObjectToFile(*gameData, gamestateWritePath, ENCRYPTION_KEY, true);
}

// A failed read leaves versionsData as it was. When that is null, RefreshGameVersionsData treats
// the download as required and reports its failure as an error.
void GameManager::LoadLocalGameVersions() {
    auto read = FileUtilities::DeserializeObjectFromFile<GameVersionModel>(gameversionWritePath,
                                                                           ENCRYPTION_KEY, true);
    if (read) versionsData = std::make_shared<GameVersionModel>(std::move(*read));
}

void GameManager::SaveGameVersionsData() {
    if (versionsData)
        FileUtilities::SerializeObjectToFile(*versionsData, gameversionWritePath, ENCRYPTION_KEY, true);
}

// Tries the saved list first and falls back to the built-in one when the file does not read or
// holds no songs. The flag is reset up front so that a reload after a real fetch does not keep the
// built-in mark.
void GameManager::LoadStoreDataFromLocal() {
    auto read =
        FileUtilities::DeserializeObjectFromFile<StoreDataModel>(storedataWritePath, ENCRYPTION_KEY, true);
    storeData = read ? std::make_shared<StoreDataModel>(std::move(*read)) : nullptr;
    storeIsBuiltIn_ = false;
    if (!storeData || storeData->listAllSongs.empty()) {
        // Nothing fetched yet: the songs that come with the game are listed all the same.
        auto builtIn = std::make_shared<StoreDataModel>();
        // The built-in list replaces what was read only if it parses and has at least one song.
        // Otherwise storeData stays null or empty, and RefreshStoreData then sees that a download
        // is needed.
        auto text = Platform::Resources::LoadText(BUILT_IN_CATALOGUE_RESOURCE);
        if (text && StoreDataParser::Parse(*text, *builtIn) == StoreDataParser::Result::Parsed &&
            !builtIn->listAllSongs.empty()) {
            builtIn->version = -1;  // never the server's: the next refresh fetches the real one
            storeData = std::move(builtIn);
            storeIsBuiltIn_ = true;
        } else if (!text) {
            Log::Warning("No built-in catalogue among the resources");
        }
    }
    // Runs for the saved list and the built-in one alike, because the device's own songs are not
    // part of either.
    if (storeData) LocalCatalogue::LoadAndMerge(*storeData);
    // Sent even when no list could be loaded, so listeners must cope with storeData being null.
    MessageBus::Annouce(MSG_STORE_DATA_DOWNLOADED);
    Log::Info(" Load Store Data from Local");
}

// Writes the list exactly as it stands. Called after LoadAndMerge it would also store the device's
// own songs.
void GameManager::SaveStoreData() {
    if (storeData) FileUtilities::SerializeObjectToFile(*storeData, storedataWritePath, ENCRYPTION_KEY, true);
}

void GameManager::LoadGameConfigDataFromLocal() {
    auto text = Platform::Resources::LoadText(GAME_CONFIG_RESOURCE);
    std::optional<GameConfigModel> read;
    if (text) read = FileUtilities::DeserializeObjectFromText<GameConfigModel>(*text);
    // An unreadable resource is treated like a missing one: the game always has a configuration.
    configs = std::make_shared<GameConfigModel>(read ? std::move(*read) : GameConfigModel{});
    // When the resource did not read, the default record has empty addresses here, so the
    // reporting settings keep their own values.
    ApplyReportingSettings(*configs);
}

// Copies a setting only when the configuration gives one; an empty text means no opinion and does
// not erase the current value.
void GameManager::ApplyReportingSettings(const GameConfigModel& config) {
    auto keep = [](std::string& setting, const std::string& value) {
        if (!value.empty()) setting = value;
    };
    keep(ReportingSettings::androidStoreUrl, config.androidStoreURL);
    keep(ReportingSettings::iosStoreUrl, config.iosStoreURL);
    keep(ReportingSettings::supportAddress, config.supportEmail);
    keep(ReportingSettings::pushTopic, config.pushTopic);
}

// The optional text is handed over as it is, so the services object must accept an empty optional,
// which is what a first launch gives.
void GameManager::LoadLocalUserData() {
    auto text = FileUtilities::LoadFileWithPassword(userdataWritePath, ENCRYPTION_KEY, true);
    if (services_) services_->DeserializeUserData(text);
}

// The argument has no effect: whether a cloud copy is sent depends only on the services having a
// platform behind them.
void GameManager::SaveUserData(bool /*alsoSaveToParse*/) {
    Log::Info("User Data save");
    if (!services_) return;
    // The version is raised before serializing so that the file and the cloud copy carry the same
    // new number. Serializing first would store the data under its previous version.
    services_->IncreaseDataVersion();
    std::string content = services_->SerializedUserData();
    FileUtilities::SaveFileWithPassword(content, userdataWritePath, ENCRYPTION_KEY, true);
    if (services_->HasPlatformServices()) {
        Log::Info("uploading local user data");
        services_->SetCloudUserData("profile", content);
    }
}

// Missing files become empty texts, which RefreshAchievementData reads as a sign to use the
// resources. This load therefore has to come first; otherwise the refresh would overwrite the
// player's saved files with the built-in data.
void GameManager::LoadLocalAchievementData() {
    rawPropertiesData =
        FileUtilities::LoadFileWithPassword(achievementPropertiesWritePath, ENCRYPTION_KEY, true)
            .value_or("");
    rawAchievementData =
        FileUtilities::LoadFileWithPassword(achievementDataWritePath, ENCRYPTION_KEY, true).value_or("");
    LoadLocalAchievementValue();
}

// The dumps are the copies taken when a user data conflict was solved, and they live in their own
// files apart from the working data.
void GameManager::LoadLocalAchievementValue() {
    rawPropertyDump =
        FileUtilities::LoadFileWithPassword(achievementPropertiesDumpWritePath, ENCRYPTION_KEY, true)
            .value_or("");
    rawAchievementDump =
        FileUtilities::LoadFileWithPassword(achievementDataDumpWritePath, ENCRYPTION_KEY, true).value_or("");
}

// Empty texts are skipped, so a failed resource read does not wipe a file that still has content.
void GameManager::SaveAchievementData() {
    if (!rawPropertiesData.empty())
        FileUtilities::SaveFileWithPassword(rawPropertiesData, achievementPropertiesWritePath, ENCRYPTION_KEY,
                                            true);
    if (!rawAchievementData.empty())
        FileUtilities::SaveFileWithPassword(rawAchievementData, achievementDataWritePath, ENCRYPTION_KEY,
                                            true);
}

// ---- refreshes ----

void GameManager::RefreshGameVersionsData(Callback onComplete, ErrorCallback onError) {
    // Taken once, before the request, and copied into the callbacks, so the outcome is judged by
    // what was held when the refresh began.
    const bool needDownload = versionsData == nullptr;
    auto complete = [onComplete] {
        if (onComplete) onComplete();
    };
    auto fail = [onError](const std::string& message) {
        if (onError) onError(message);
    };
    if (!Platform::Reachability::IsReachable()) {
        if (needDownload) {
            fail("Fail to initial game version file");
        } else {
            complete();
            Log::Warning("Can not connect to the Internet, using local game version data");
        }
        return;
    }
    gameVersionURL = ContentUrl(VERSION_FILE_NAME);
    AssetDownloader::Instance().DownloadAsset(
        gameVersionURL, nullptr,
        [needDownload, complete, fail](const std::string& m) {
            if (needDownload) {
                fail("Error trying to download game versions data \n " + m);
            } else {
                Log::Warning("Failed to download game versions data from the Internet, using local one");
                complete();
            }
        },
        Guard([this, needDownload, complete, fail](const DownloadedFile& file) {
            // Parsed into a separate record, so text that does not read leaves the current
            // versionsData untouched.
            GameVersionModel read;
            std::string error;
            if (!Platform::Json::FromText(file.text(), read, &error)) {
                Log::Error("Could not de-serialize game version data downloaded from server");
                if (needDownload) {
                    fail("Error trying to parse game version data \n ");
                } else {
                    Log::Warning(
                        "Failed to download game version data from the Internet, using local game version");
                    complete();
                }
                return;
            }
            // The record is stored and saved before complete runs, because the caller may start
            // RefreshStoreData from there and that compares against it.
            versionsData = std::make_shared<GameVersionModel>(read);
            SaveGameVersionsData();
            complete();
            // The bundle cache is cleared when no code version was stored yet or the server's is
            // higher. Stored 3 and received 4 clears it; 4 and 4 does not. Received 3 after 4 does
            // not clear it either, but 3 is stored, so a later 4 clears it again.
            const bool known = Platform::PlayerPrefs::HasKey(CODE_VERSION_KEY);
            if (!known || Platform::PlayerPrefs::GetInt(CODE_VERSION_KEY) < read.codeVersion) {
                if (services_) services_->ClearAssetBundleCache();
            }
            Platform::PlayerPrefs::SetInt(CODE_VERSION_KEY, read.codeVersion);
            Platform::PlayerPrefs::Save();
        }),
        DOWNLOAD_TIMEOUT, AssetDownloader::SizeLimit::VERSION_FILE);
}

// Acceptance check handed to the downloader. It parses into a throwaway record, so the held
// catalogue is not touched by a file that may yet be refused.
bool GameManager::IsCatalogue(const DownloadedFile& file) {
    StoreDataModel probe;
    return StoreDataParser::Parse(file.text(), probe) == StoreDataParser::Result::Parsed;
}

bool GameManager::IsTextTable(const DownloadedFile& file) {
    return Utils::LocalizationManager::IsTable(file.text());
}

bool GameManager::ParseStoreData(std::string_view csv, StoreDataModel& target, std::string* error) {
    return StoreDataParser::Parse(csv, target, error) == StoreDataParser::Result::Parsed;
}

// Brings the catalogue up to the version record. The callback's argument tells whether a new list
// was loaded: false means the held one stays in use. Errors are kept for cases where no fetched
// list is held, apart from a missing configuration and a malformed download, which are reported
// regardless.
void GameManager::RefreshStoreData(ChangedCallback onComplete, ErrorCallback onError) {
    auto complete = [onComplete](bool changed) {
        if (onComplete) onComplete(changed);
    };
    // Each failure also marks the catalogue as unavailable. A later successful parse takes the
    // mark away, while completing with the held list leaves it as it is.
    auto fail = [this, onError](const std::string& message) {
        catalogueUnavailable_ = true;
        if (onError) onError(message);
    };
    // Without a version record (no version file ever read) the catalogue can be neither compared nor
    // fetched at a version: what is held is used, and nothing is fetched.
    if (versionsData) RefreshLocalizationData(versionsData->tid);
    if (!configs) {
        fail("Config is null");
        return;
    }
    // The built-in list counts as needing a download although it has songs: it lets the game show
    // something, but failing to replace it is still reported as an error.
    const bool needDownload = !storeData || storeData->listAllSongs.empty() || storeIsBuiltIn_;
    // Tests for equality, not for a higher number, so a server that goes back to an earlier
    // catalogue is followed too. The kept number includes the offset, so changing the offset makes
    // previously saved lists count as outdated and fetches them again.
    if (!needDownload && versionsData && storeData->version == versionsData->store + STORE_VERSION_OFFSET) {
        Log::Info("No changes to store data, skipping updates...");
        complete(false);
        return;
    }
    if (!Platform::Reachability::IsReachable()) {
        if (!needDownload) {
            complete(false);
            Log::Warning("Can not connect to the Internet, using local game store data");
        } else {
            fail("Fail to load store data file");
        }
        return;
    }
    if (!versionsData) {
        if (needDownload) {
            fail("Version data is null");
        } else {
            Log::Warning("No version data, using local game store data");
            complete(false);
        }
        return;
    }
    // Worked out now and captured, so the list is labelled with the version it was requested at
    // even if the version record changes during the download. The downloader itself is given the
    // server's number without the offset.
    const int32_t keptVersion = versionsData->store + STORE_VERSION_OFFSET;
    storeURL = ContentUrl(STORE_FILE_NAME);
    AssetDownloader::Instance().DownloadAndCacheAsset(
        storeURL, versionsData->store, nullptr,
        [needDownload, complete, fail](const std::string& m) {
            if (needDownload) {
                fail("Error trying to download store data \n " + m);
            } else {
                Log::Warning("Failed to download game data from the Internet, using local game store data");
                complete(false);
            }
        },
        Guard([this, needDownload, keptVersion, complete, fail](const DownloadedFile& file) {
            Log::Info("Successfully download store data");
            std::string text = file.text();
            // An existing record is filled in place, so holders of the shared pointer see the new
            // songs without asking for it again. A new record is made only when none is held.
            auto target = storeData ? storeData : std::make_shared<StoreDataModel>();
            std::string error;
            auto result = StoreDataParser::Parse(text, *target, &error);
            if (result == StoreDataParser::Result::Parsed) {
                storeData = target;
                storeIsBuiltIn_ = false;
                catalogueUnavailable_ = false;
                storeData->version = keptVersion;
                // The server's list is what is kept; the player's own songs join it in memory only,
                // so a song deleted from the device leaves the list at the next start.
                SaveStoreData();
                LocalCatalogue::LoadAndMerge(*storeData);
                Log::Info("New game store data loaded, version: " + std::to_string(keptVersion));
                complete(true);
                return;
            }
            // The downloader kept nothing of it (IsCatalogue), so the next refresh fetches it again.
            Log::Error("Could not de-serialize game data downloaded from server");
            // Malformed text is reported with the parser's message even if a usable list is held.
            // For other unsuccessful results the held list, if there is one, lets the refresh
            // complete without a change.
            if (result == StoreDataParser::Result::Malformed) {
                fail("Error trying to parse store data: " + error);
            } else if (needDownload) {
                fail("Error trying to parse store data");
            } else {
                Log::Warning("Failed to download game data from the Internet, using local store data");
                complete(false);
            }
        }),
        true, DOWNLOAD_TIMEOUT, AssetDownloader::SizeLimit::CATALOGUE, &IsCatalogue);
}

void GameManager::RefreshLocalizationData(int version) {
    // Lowered before the request so that C_LoadLocalizationData does not take an earlier download
    // for this one. It is raised again only after the new table has been checked and written.
    localizationFileAvailable = false;
    AssetDownloader::Instance().DownloadAndCacheAsset(
        ContentUrl(DOWNLOADED_LOCALIZATION_FILE), version, nullptr,
        [](const std::string&) { Log::Warning("localization file download error"); },
        Guard([this](const DownloadedFile& file) {
            if (!IsTextTable(file)) {
                Log::Warning("localization file download error: the text table does not read");
                return;
            }
            std::string text = file.text() + "\n";
            // An empty return is taken as a failed write. The flag then stays down and the waiting
            // coroutine does not go on to read a file that was not stored.
            if (FileUtilities::SaveFileWithPassword(text, DOWNLOADED_LOCALIZATION_FILE, "").empty()) {
                Log::Warning("localization file download error");
                return;
            }
            localizationFileAvailable = true;
        }),
        true, DOWNLOAD_TIMEOUT, AssetDownloader::SizeLimit::TEXT_TABLE, &IsTextTable);
}

// Reads the table that ships with the game, unlike the overload taking a version, which downloads
// one. A missing resource leaves LocalizationData empty and still completes; the error callback is
// not used.
void GameManager::RefreshLocalizationData(Callback onComplete, ErrorCallback /*onError*/) {
    LocalizationData = Platform::Resources::LoadBytes(LOCALIZATION_DATA_FILE);
    if (!LocalizationData) Log::Warning("Could not load localization data");
    if (onComplete) onComplete();
}

void GameManager::RefreshAchievementData(Callback onComplete, ErrorCallback /*onError*/) {
    // If either text is missing both are taken from the resources, so the properties and the
    // achievements come from the same set. Saving straight away lets the next launch find them as
    // local files.
    if (rawAchievementData.empty() || rawPropertiesData.empty()) {
        auto properties = Platform::Resources::LoadText(ACHIEVEMENT_PROPERTY_FILE);
        auto achievements = Platform::Resources::LoadText(ACHIEVEMENT_FILE);
        if (!properties || !achievements) Log::Warning("Can't read achievement data from resource =.=");
        rawPropertiesData = properties.value_or("");
        rawAchievementData = achievements.value_or("");
        if (services_) services_->InitializeAchievementsWithCSV(rawPropertiesData, rawAchievementData);
        SaveAchievementData();
    } else if (services_) {
        services_->InitializeAchievementsWithCSV(rawPropertiesData, rawAchievementData);
    }
    if (onComplete) onComplete();
}

// Without a session nothing changes and nothing is announced. With a session but no current level,
// lastLevel becomes empty as well while the stored song ID keeps its previous value.
void GameManager::StoreLastPlayLevel() {
    if (!sessionData) return;
    sessionData->lastLevel = sessionData->currentLevel;
    if (gameData && sessionData->currentLevel)
        gameData->lastPlaySongID = sessionData->currentLevel->songData.storeID;
    MessageBus::Annouce(msgGameDataChanged);
}

// ---- fonts ----

void GameManager::SetupGameFont(std::string_view language) {
    auto contains = [language](std::string_view part) {
        return language.find(part) != std::string_view::npos;
    };
    // Points at the member that caches the chosen font, so the loading code below serves each
    // language group without being repeated.
    std::shared_ptr<GameFont>* slot = nullptr;
    const char* resource = nullptr;
    const char* error = nullptr;
    if (contains("Vietnamese") || contains("English") || contains("Russian")) {
        slot = &defaultFont;
        resource = FONT_RESOURCE_DEFAULT;
        error = "Can't load default font from resource. No text will be shown";
    } else if (contains("Japanese")) {
        slot = &japaneseFont;
        resource = FONT_RESOURCE_JAPANESE;
        error = "Can't load Japanese font from resource. No text will be shown";
    } else if (contains("Korean")) {
        slot = &koreanFont;
        resource = FONT_RESOURCE_KOREAN;
        error = "Can't load Korean font from resource. No text will be shown";
    } else {
        return;
    }
    // A font is loaded once and reused on later switches. A failed load leaves the slot empty, so
    // the next call for that language tries again.
    if (!*slot) *slot = GameFont::Load(resource);
    if (!*slot) {
        Log::Error(error);
        return;
    }
    // Reached only with a loaded font, so after a failure the labels keep the font they had.
    referenceFontAtlas.Redirect(*slot);
}

// ---- the downloaded text table ----

Platform::Routine GameManager::C_LoadLocalizationData() {
    const std::string path = FileUtilities::GetWritablePath(DOWNLOADED_LOCALIZATION_FILE);
    // A kept table that does not read would leave every text empty for good: it is fetched again.
    if (auto kept = FileUtilities::LoadFileWithPassword(path, "", true);
        kept && !Utils::LocalizationManager::IsTable(*kept)) {
        Log::Warning(std::string(DOWNLOADED_LOCALIZATION_FILE) + " does not read: fetched again");
        FileUtilities::DeleteFile(path, true);
    }
    // Checked after the deletion above, so an unreadable table takes the same path as a missing
    // one.
    if (!FileUtilities::IsFileExist(path, true)) {
        RefreshLocalizationData(1);
        // Waits for a successful download, not merely a finished one. After a failure the
        // coroutine stays suspended, and a later success started by RefreshStoreData can still
        // wake it.
        co_await Platform::WaitUntil([this] { return localizationFileAvailable; });
    }
    localData = FileUtilities::LoadFileWithPassword(path, "", true).value_or("");
    Utils::LocalizationManager::LoadLocalizationData(localData);
}

// ---- app pause and bus handlers ----

void GameManager::OnApplicationPause(bool /*paused*/) {
    // The argument is ignored, so the same steps run for either value. Before the user data is
    // initialized nothing is written, which keeps an unfinished record from replacing the player's
    // file. The save comes first because it raises the data version, and the push should follow
    // that.
    if (services_ && services_->IsUserDataInitialized()) {
        SaveUserData(false);
        services_->PushUserData(true);
    }
}

// Raising the data version while saving must not announce this same message, or one save would set
// off the next.
void GameManager::OnUserDataChanged(const Utils::Message&) {
    SaveUserData(false);
}

void GameManager::OnUserDataConflictSolved(const Utils::Message&) {
    if (!services_) return;
    std::string properties = services_->AchievementPropertiesCSV();
    std::string achievements = services_->AchievementUnlockedAndClaimedCSV();
    // Both texts are required. If one is missing the earlier dumps stay in memory and on disk,
    // instead of being replaced by half a pair.
    if (properties.empty() || achievements.empty()) {
        Log::Warning(
            "Achievement data is null or empty when trying to solve user data conflict. Skipping...");
        return;
    }
    rawPropertyDump = properties;
    rawAchievementDump = achievements;
    FileUtilities::SaveFileWithPassword(rawPropertyDump, achievementPropertiesDumpWritePath, ENCRYPTION_KEY,
                                        true);
    FileUtilities::SaveFileWithPassword(rawAchievementDump, achievementDataDumpWritePath, ENCRYPTION_KEY,
                                        true);
    // Comes last, so the dumps are already stored by the time the services start changing
    // achievement state from them.
    services_->RestoreAchievementDataFromDump(rawPropertyDump, rawAchievementDump);
}

// Code that changes the game record only has to announce GameDataChanged; the write to the file
// happens here.
void GameManager::OnGameDataChanged(const Utils::Message&) {
    SaveGameData();
}

void GameManager::OnUserDataInitialized(const Utils::Message&) {}

void GameManager::OnRewardVideoDiamond(const Utils::Message& message) {
    // The pointer form gives null instead of throwing when the data is empty or of another type.
    // The type must match exactly: an int holding 1 is treated as no data and earns nothing.
    const bool* watched = std::any_cast<bool>(&message.data);
    if (!watched) {
        Log::Warning("Null data in video reward event, skip processing");
        return;
    }
    // Done before the result is looked at, so the loading display also goes away when the video
    // was not watched to the end.
    if (services_) services_->HideLoading();
    // The amount comes from the configuration, so without one no reward is given.
    if (*watched && services_ && configs) services_->AddDiamonds(configs->videoAdsReward);
}

}  // namespace Vantu::Keyfall
