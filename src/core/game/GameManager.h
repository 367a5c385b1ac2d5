#pragma once
// The holder of the game's shared state: configuration, versions of the remote files, the catalogue,
// the small game record, this run's session, and every local data file except the song files. It
// refreshes the version file, the catalogue and the downloaded text table from the content server and
// falls back to the local copies.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/catalogue/StoreDataModel.h"
#include "content/files/DownloadedFile.h"
#include "content/files/SessionLevelSource.h"
#include "content/posters/TriviaData.h"
#include "core/game/GameConfigModel.h"
#include "core/game/GameDataModel.h"
#include "core/game/GameFont.h"
#include "core/game/GameManagerServices.h"
#include "core/game/GameVersionModel.h"
#include "core/game/ReferenceFontAtlas.h"
#include "core/game/SessionDataModel.h"
#include "events/Message.h"
#include "platform/core/MonoSingleton.h"

namespace Vantu::Keyfall {

class GameManager : public Platform::MonoSingleton<GameManager>, public SessionLevelSource {
public:
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using ChangedCallback = std::function<void(bool changed)>;

    static constexpr const char* GAME_STATE_DATA_FILE = "state";
    static constexpr const char* GAME_VERSION_DATA_FILE = "version";
    static constexpr const char* STORE_DATA_FILE = "store";
    static constexpr const char* USER_DATA_FILE = "player";
    static constexpr const char* ACHIEVEMENT_PROPERTY_DATA_FILE = "ach_property";
    static constexpr const char* ACHIEVEMENT_DATA_FILE = "achieve";
    static constexpr const char* ACHIEVEMENT_PROPERTY_DATA_DUMP_FILE = "achpro_dump";
    static constexpr const char* ACHIEVEMENT_DATA_DUMP_FILE = "ach_dump";
    static constexpr const char* GAME_CONFIG_FILE = "config";  // reserved: the configuration is never cached
    static constexpr const char* LOCALIZATION_DATA_FILE = "Localization";
    // The built-in songs' rows of the catalogue, made with them by the content build: what the list
    // shows while no catalogue was ever fetched.
    static constexpr const char* BUILT_IN_CATALOGUE_RESOURCE = "songs/built-in";
    static constexpr const char* ACHIEVEMENT_PROPERTY_FILE = "achievementProperties";
    static constexpr const char* ACHIEVEMENT_FILE = "achievement";
    static constexpr const char* GAME_CONFIG_RESOURCE = "config";
    static constexpr const char* DOWNLOADED_LOCALIZATION_FILE = "LocalizationData.csv";
    static constexpr const char* VERSION_FILE_NAME = "version.txt";
    static constexpr const char* STORE_FILE_NAME = "store.csv";
    static constexpr const char* CODE_VERSION_KEY = "CodeVersion";
    static constexpr const char* FONT_RESOURCE_DEFAULT = "Fonts/fontLatin";
    static constexpr const char* FONT_RESOURCE_JAPANESE = "Fonts/fontJapanese";
    static constexpr const char* FONT_RESOURCE_KOREAN = "Fonts/fontKorean";
    static constexpr const char* FONT_RESOURCE_CHINESE = "Fonts/fontChinese";  // defined, not used
    static constexpr float DOWNLOAD_TIMEOUT = 15.0f;
    // A catalogue kept on disk carries the version file's store number plus this.
    static constexpr int32_t STORE_VERSION_OFFSET = 4;

    // Every password-protected file operation gets this password; empty: the files are plain text.
    static constexpr std::string_view ENCRYPTION_KEY = "";
    static inline const Utils::Message msgGameDataChanged{Utils::MessageBusType::GameDataChanged};
    static inline const Utils::Message MSG_STORE_DATA_DOWNLOADED{Utils::MessageBusType::StoreDataDownloaded};

    // While true, UltilityExtensions::Print writes its lines.
    bool printDebug = true;
    std::string localData;  // the downloaded text table as last read

    // Labels name the reference font; the language decides which loaded font it points to.
    ReferenceFontAtlas referenceFontAtlas;
    std::shared_ptr<GameFont> defaultFont;
    std::shared_ptr<GameFont> japaneseFont;
    std::shared_ptr<GameFont> koreanFont;

    std::shared_ptr<GameConfigModel> configs;
    std::shared_ptr<SessionDataModel> sessionData;
    std::shared_ptr<StoreDataModel> storeData;
    std::string gameVersionURL;
    std::string storeURL;
    std::shared_ptr<GameVersionModel> versionsData;
    std::string deviceID;
    bool deviceIDFetched = false;
    std::shared_ptr<GameDataModel> gameData;
    std::optional<std::vector<uint8_t>> LocalizationData;  // the built-in UI text table
    TriviaData triviaData;

    std::string storedataWritePath;
    std::string gamestateWritePath;
    std::string gameconfigWritePath;
    std::string gameversionWritePath;
    std::string userdataWritePath;
    std::string achievementPropertiesWritePath;
    std::string achievementDataWritePath;
    std::string achievementPropertiesDumpWritePath;
    std::string achievementDataDumpWritePath;

    std::string rawPropertiesData;
    std::string rawAchievementData;
    std::string rawAchievementDump;
    std::string rawPropertyDump;

    // The downloaded text table has been written to disk in this run.
    bool localizationFileAvailable = false;

    // Accessors of the shared records (null until loaded).
    GameConfigModel* GameConfigs() const { return configs.get(); }
    SessionDataModel* SessionData() const { return sessionData.get(); }
    void SetSessionData(std::shared_ptr<SessionDataModel> value) { sessionData = std::move(value); }
    std::shared_ptr<LevelDataModel> SessionLevel() const override {
        return sessionData ? sessionData->currentLevel : nullptr;
    }
    StoreDataModel* StoreData() const { return storeData.get(); }
    // True from a catalogue refresh that failed with no fetched catalogue held (only the built-in
    // songs are listed) until one succeeds: the home list says so and offers a retry.
    bool CatalogueUnavailable() const { return catalogueUnavailable_; }
    GameVersionModel* VersionsData() const { return versionsData.get(); }
    GameDataModel* GameData() const { return gameData.get(); }
    const std::string& DeviceID();

    // The keepers beside the manager (profile, achievements, cloud, overlay); not owned.
    void SetServices(GameManagerServices* services) { services_ = services; }
    GameManagerServices* services() const { return services_; }

    void Initialize();

    void LoadLocalGameData();
    void SaveGameData();
    void LoadLocalGameVersions();
    void SaveGameVersionsData();
    void LoadStoreDataFromLocal();
    void SaveStoreData();
    void LoadGameConfigDataFromLocal();
    // The sharing, support and push services' addresses and topic from a configuration (its empty
    // values leave theirs alone).
    static void ApplyReportingSettings(const GameConfigModel& config);
    void LoadLocalUserData();
    void SaveUserData(bool alsoSaveToParse);
    void LoadLocalAchievementData();
    void LoadLocalAchievementValue();
    void SaveAchievementData();

    void RefreshGameVersionsData(Callback onComplete, ErrorCallback onError);
    void RefreshStoreData(ChangedCallback onComplete, ErrorCallback onError);
    void RefreshLocalizationData(int version);
    void RefreshLocalizationData(Callback onComplete, ErrorCallback onError);
    void RefreshAchievementData(Callback onComplete, ErrorCallback onError);
    void StoreLastPlayLevel();
    // Points the reference font at the font of the language's script (names matched by containment);
    // a language of no known script, or a font that cannot be loaded, changes nothing.
    void SetupGameFont(std::string_view language);

    // Builds the three lists from the catalogue table; false only for an empty text. A malformed
    // table also gives false and leaves the lists alone, with *error naming the column and record.
    bool ParseStoreData(std::string_view csv, StoreDataModel& storeData, std::string* error = nullptr);

    // The application was paused or resumed: the player's data is saved and uploaded.
    void OnApplicationPause(bool paused);

    // The content server address of a remote file.
    static std::string ContentUrl(std::string_view fileName);

    // What the downloader may keep: a catalogue table that parses, a text table that reads.
    static bool IsCatalogue(const Utils::DownloadedFile& file);
    static bool IsTextTable(const Utils::DownloadedFile& file);

protected:
    void Awake() override;
    // Makes sure the scene has its touch dispatcher for the UI.
    void Update() override;
    void OnDestroy() override;

private:
    bool catalogueUnavailable_ = false;
    bool storeIsBuiltIn_ = false;  // storeData holds the built-in rows only, never saved

    Platform::Routine C_LoadLocalizationData();
    void OnUserDataChanged(const Utils::Message& message);
    void OnUserDataConflictSolved(const Utils::Message& message);
    void OnGameDataChanged(const Utils::Message& message);
    void OnUserDataInitialized(const Utils::Message& message);
    void OnRewardVideoDiamond(const Utils::Message& message);
    void ComputeWritePaths();
    void Subscribe(bool on);

    GameManagerServices* services_ = nullptr;
    bool subscribed_ = false;
};

}  // namespace Vantu::Keyfall
