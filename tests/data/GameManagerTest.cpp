// The game manager's local files, bus handlers, pause handling, fonts and device identifier.
#include "GameManagerFixture.h"
#include "core/game/DeviceIdentifier.h"
#include "core/game/UltilityExtensions.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextTable.h"
#include "support/CaseName.h"

using namespace Vantu::Keyfall;
using Vantu::Utils::Message;
using Vantu::Utils::MessageBus;
using Vantu::Utils::MessageBusType;

namespace {

using LocalFiles = MuvraTest::GameManagerTest;

// Loading finds no saved record, so it makes one with a count of 1. Each later load reads the
// saved count and adds one, which only the save that follows makes lasting: the loop sees 2 and
// then 3, and the file ends with 3.
TEST_F(LocalFiles, EveryLaunchAddsOneToTheLaunchCount) {
    manager().LoadLocalGameData();
    EXPECT_TRUE(log.Contains("No local game data found, creating new one..."));
    EXPECT_EQ(manager().GameData()->numStart, 1);
    manager().SaveGameData();
    for (int launch = 2; launch <= 3; ++launch) {
        // Dropping the record held in memory plays the part of a new launch, so the next count has
        // to build on what the previous save wrote.
        manager().gameData.reset();
        manager().LoadLocalGameData();
        manager().SaveGameData();
        EXPECT_EQ(manager().GameData()->numStart, launch);
    }
    GameDataModel kept;
    ASSERT_TRUE(Platform::Json::FromText(ReadWritable("state"), kept));
    EXPECT_EQ(kept.numStart, 3);
}

// These names are the contract with records already on a player's disk. Changing one would make
// the next launch look for a file that does not exist, as if nothing had been saved.
TEST_F(LocalFiles, WritePathsAreTheWritableDirectoryAndTheFileNames) {
    auto& m = manager();
    EXPECT_EQ(m.storedataWritePath, writable + "/store");
    EXPECT_EQ(m.gamestateWritePath, writable + "/state");
    EXPECT_EQ(m.gameversionWritePath, writable + "/version");
    EXPECT_EQ(m.userdataWritePath, writable + "/player");
    EXPECT_EQ(m.gameconfigWritePath, writable + "/config");
    EXPECT_EQ(m.achievementPropertiesWritePath, writable + "/ach_property");
    EXPECT_EQ(m.achievementDataWritePath, writable + "/achieve");
    EXPECT_EQ(m.achievementPropertiesDumpWritePath, writable + "/achpro_dump");
    EXPECT_EQ(m.achievementDataDumpWritePath, writable + "/ach_dump");
}

// The message goes out after the attempt to load, whatever its outcome, so a listener waiting for
// the catalogue is not left hanging when there is no local copy.
TEST_F(LocalFiles, LoadingTheCatalogueAnnouncesItEvenWhenThereIsNone) {
    int announced = 0;
    auto handler = Vantu::Utils::MessageHandler::FromCallable([&](const Message&) { ++announced; });
    MessageBus::Instance().Subscribe(MessageBusType::StoreDataDownloaded, handler);
    // Starts from a non-null catalogue, so the null seen afterwards proves that a failed load
    // clears the old value instead of keeping it.
    manager().storeData = std::make_shared<StoreDataModel>();
    manager().LoadStoreDataFromLocal();
    EXPECT_EQ(manager().StoreData(), nullptr);
    EXPECT_TRUE(log.Contains(" Load Store Data from Local"));
    EXPECT_EQ(announced, 0);  // queued, delivered by the frame loop
    host.Step(2);
    EXPECT_EQ(announced, 1);
    // The handler captures a local counter by reference while the bus is shared, so it has to be
    // taken off before the test returns.
    MessageBus::Instance().Unsubscribe(MessageBusType::StoreDataDownloaded, handler);
}

// With no resource, the load still yields a model filled with defaults, such as 3 for
// facebookLoginPosition. With one, its keys are laid over the defaults: the text sets
// maxContinuePerGame to 6 and says nothing of maxLifeGuestUser, which stays 20.
TEST_F(LocalFiles, TheConfigurationComesFromTheBuiltInResourceOrTheDefaults) {
    manager().LoadGameConfigDataFromLocal();
    ASSERT_NE(manager().GameConfigs(), nullptr);
    EXPECT_EQ(manager().GameConfigs()->facebookLoginPosition, 3);
    WriteResource("config.json", R"({"maxContinuePerGame":6,"videoAdsReward":10})");
    manager().LoadGameConfigDataFromLocal();
    EXPECT_EQ(manager().GameConfigs()->maxContinuePerGame, 6);
    EXPECT_EQ(manager().GameConfigs()->maxLifeGuestUser, 20);
}

// A missing table counts as completion, not as an error: the first call logs, leaves
// LocalizationData empty and still runs the completion callback, while its error callback would
// fail the test. The second call stores the file's bytes unchanged, and the two calls together
// give two completions.
TEST_F(LocalFiles, TheBuiltInTextTableIsReadAndCompletesEvenWhenMissing) {
    int completes = 0;
    manager().RefreshLocalizationData([&] { ++completes; }, [](const std::string&) { FAIL(); });
    EXPECT_FALSE(manager().LocalizationData.has_value());
    EXPECT_TRUE(log.Contains("Could not load localization data"));
    WriteResource("Localization.csv", "KEY,English\nbtn_ok,OK\n");
    manager().RefreshLocalizationData([&] { ++completes; }, nullptr);
    ASSERT_TRUE(manager().LocalizationData.has_value());
    EXPECT_EQ(std::string(manager().LocalizationData->begin(), manager().LocalizationData->end()),
              "KEY,English\nbtn_ok,OK\n");
    EXPECT_EQ(completes, 2);
}

// The first pass finds no written files, takes both tables from the resources and writes them to
// ach_property and achieve. The second pass starts with empty raw data and must hand the services
// the same pair again.
TEST_F(LocalFiles, AchievementTablesComeFromResourcesOnceAndFromTheirFilesAfter) {
    WriteResource("achievementProperties.csv", "props");
    WriteResource("achievement.csv", "achs");
    int completes = 0;
    manager().LoadLocalAchievementData();
    manager().RefreshAchievementData([&] { ++completes; }, nullptr);
    EXPECT_EQ(ReadWritable("ach_property"), "props");
    EXPECT_EQ(ReadWritable("achieve"), "achs");

    // With this resource gone, the copy written by the first pass is the only place left from
    // which "achs" can come.
    std::filesystem::remove(assets / "achievement.csv");
    manager().rawPropertiesData.clear();
    manager().rawAchievementData.clear();
    manager().LoadLocalAchievementData();
    manager().RefreshAchievementData([&] { ++completes; }, nullptr);
    EXPECT_EQ(completes, 2);
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(services.initialized, (std::vector<Pair>{{"props", "achs"}, {"props", "achs"}}));
}

// StoreLastPlayLevel changes the session and the game record in memory at once, but leaves the
// write to a bus message. Initialize has to come first, because it subscribes the handler that
// does the saving.
TEST_F(LocalFiles, StoringTheLastLevelSavesTheGameRecordThroughTheBus) {
    manager().Initialize();
    manager().LoadLocalGameData();
    manager().SetSessionData(std::make_shared<SessionDataModel>());
    auto level = std::make_shared<LevelDataModel>();
    level->songData.storeID = "song7";
    manager().SessionData()->currentLevel = level;
    manager().StoreLastPlayLevel();
    EXPECT_EQ(manager().SessionData()->lastLevel, level);
    EXPECT_EQ(manager().GameData()->lastPlaySongID, "song7");
    // No file yet: the save message is still queued, and the two frames below deliver it.
    EXPECT_FALSE(WritableExists("state"));
    host.Step(2);
    GameDataModel kept;
    ASSERT_TRUE(Platform::Json::FromText(ReadWritable("state"), kept));
    EXPECT_EQ(kept.lastPlaySongID, "song7");
}

using Handlers = MuvraTest::GameManagerTest;

// Pausing and resuming take the same path: each call raises the data version, pushes, writes the
// player file and uploads the same text under "profile". Two calls therefore give version 2, two
// pushes and two uploads.
TEST_F(Handlers, PausingOrResumingSavesAndUploadsTheInitialisedPlayerData) {
    manager().OnApplicationPause(true);
    manager().OnApplicationPause(false);
    EXPECT_EQ(services.dataVersion, 2);
    EXPECT_EQ(services.pushes, (std::vector<bool>{true, true}));
    EXPECT_EQ(ReadWritable("player"), services.userData);
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(services.cloud,
              (std::vector<Pair>{{"profile", services.userData}, {"profile", services.userData}}));
    EXPECT_TRUE(log.Contains("uploading local user data"));

    // Before the player data is initialised there is nothing worth keeping, and saving could
    // overwrite a good record with an empty one. The third call must leave the version and the
    // number of pushes at 2.
    services.userDataInitialized = false;
    manager().OnApplicationPause(true);
    EXPECT_EQ(services.dataVersion, 2);
    EXPECT_EQ(services.pushes.size(), 2u);
}

// The local save does not depend on the platform services; only the upload does. The second half
// closes the circle: the text written to the player file is what LoadLocalUserData passes on to be
// deserialized.
TEST_F(Handlers, UserDataChangesAreSavedWithoutUploadWhenThereAreNoPlatformServices) {
    services.platformServices = false;
    manager().Initialize();
    // This message waits in the queue until a frame runs, unlike the high priority ones in the
    // tests below, whose effects are checked straight after the call.
    MessageBus::Annouce(Message(MessageBusType::UserDataChanged));
    host.Step(2);
    EXPECT_TRUE(log.Contains("User Data save"));
    EXPECT_EQ(ReadWritable("player"), services.userData);
    EXPECT_TRUE(services.cloud.empty());

    manager().LoadLocalUserData();
    ASSERT_EQ(services.deserialized.size(), 1u);
    EXPECT_EQ(services.deserialized[0], std::optional<std::string>(services.userData));
}

// One reward message and what it should cause: hidden is the number of times the loading display
// is hidden, diamonds the amount added, and skipped whether the null data line is logged.
struct RewardCase {
    const char* what;
    Message message;
    int hidden;
    int diamonds;
    bool skipped;
};

class VideoReward : public MuvraTest::GameManagerTest, public testing::WithParamInterface<RewardCase> {};

// The configuration sets the reward to 15 and is loaded before the message is sent, so the amount
// added has to come from it.
TEST_P(VideoReward, AddsTheConfiguredDiamondsOnlyForAWatchedVideo) {
    WriteResource("config.json", R"({"videoAdsReward":15})");
    manager().LoadGameConfigDataFromLocal();
    manager().Initialize();
    MessageBus::AnnouceHighPriorityMessage(GetParam().message);
    EXPECT_EQ(services.loadingHidden, GetParam().hidden) << GetParam().what;
    EXPECT_EQ(services.diamondsAdded, GetParam().diamonds) << GetParam().what;
    EXPECT_EQ(log.Contains("Null data in video reward event, skip processing"), GetParam().skipped);
}

// The payload tells whether the video was watched. True hides the loading display and adds 15;
// false hides it and adds nothing. Without a payload the handler stops before either step, so even
// the display is left alone and only the log line shows that the message came.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoReward,
    testing::Values(RewardCase{"watched", Message(MessageBusType::RewardVideoDiamond, true), 1, 15, false},
                    RewardCase{"skipped", Message(MessageBusType::RewardVideoDiamond, false), 1, 0, false},
                    RewardCase{"no payload", Message(MessageBusType::RewardVideoDiamond), 0, 0, true}),
    [](const auto& info) { return MuvraTest::CaseName(info.param.what); });

// Restoring needs both the properties and the achievements from the profile. The first message
// finds only "p1", so nothing is restored, not even half. Once "a1" is there too, the pair is
// restored and both texts are kept in the manager's raw dumps.
TEST_F(Handlers, ASolvedConflictRestoresAchievementsFromTheProfileWhenBothDumpsAreThere) {
    manager().Initialize();
    services.propertiesCsv = "p1";
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::UserDataConflictSolved));
    EXPECT_TRUE(log.Contains(
        "Achievement data is null or empty when trying to solve user data conflict. Skipping..."));
    EXPECT_TRUE(services.restored.empty());
    services.achievementsCsv = "a1";
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::UserDataConflictSolved));
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(services.restored, (std::vector<Pair>{{"p1", "a1"}}));
    EXPECT_EQ(manager().rawPropertyDump, "p1");
    EXPECT_EQ(manager().rawAchievementDump, "a1");
}

// The camera object has to exist before Initialize runs, since that call is what switches off its
// background clearing.
TEST_F(Handlers, InitializeMakesTheSolidCameraClearNothing) {
    auto& solid = world().CreateObject("SolidCamera");
    auto& camera = solid.AddComponent<Platform::Camera>();
    manager().Initialize();
    EXPECT_FALSE(camera.clearsBackground);
}

// The bus outlives the manager, so a handler left behind would call into a destroyed object.
// Destroying the manager's object must bring the count from 1 back to 0.
TEST_F(Handlers, TheManagerHandlersLeaveTheBusWithIt) {
    manager().Initialize();
    EXPECT_EQ(MessageBus::Instance().HandlerCount(MessageBusType::GameDataChanged), 1u);
    world().DestroyImmediate(&manager().gameObject());
    EXPECT_EQ(MessageBus::Instance().HandlerCount(MessageBusType::GameDataChanged), 0u);
}

using Fonts = MuvraTest::GameManagerTest;

TEST_F(Fonts, TheLanguageChoosesTheFontByScript) {
    // The font files hold a plain word, because the checks look at resource names, the face index
    // and pointers, never at glyphs. Each temporary stream closes at the end of its statement, so
    // the file is complete before a font is loaded.
    std::ofstream(folder.path() / "latin.ttf") << "latin";
    std::ofstream(folder.path() / "cjk.ttc") << "cjk";
    WriteResource("Fonts/fontLatin.json", R"({"file":")" + (folder.path() / "latin.ttf").string() + R"("})");
    // The face number travels from this JSON to the loaded font, as the check for face 1 shows.
    WriteResource("Fonts/fontKorean.json",
                  R"({"file":")" + (folder.path() / "cjk.ttc").string() + R"(","face":1})");
    auto& m = manager();
    int redirects = 0;
    m.referenceFontAtlas.onRedirect = [&](const GameFont&) { ++redirects; };

    m.SetupGameFont("Korean");
    ASSERT_NE(m.referenceFontAtlas.target(), nullptr);
    EXPECT_EQ(m.referenceFontAtlas.target()->resource, "Fonts/fontKorean");
    EXPECT_EQ(m.referenceFontAtlas.target()->face, 1);
    EXPECT_EQ(m.koreanFont.get(), m.referenceFontAtlas.target());

    // Chinese has no resource of its own here and shares the Korean one.
    m.SetupGameFont("Chinese");
    EXPECT_EQ(m.referenceFontAtlas.target()->resource, "Fonts/fontKorean");

    // A failed load leaves the atlas on the font it had, so the target is still the Korean
    // resource from the step before.
    m.SetupGameFont("Japanese");  // no such resource here
    EXPECT_TRUE(log.Contains("Can't load Japanese font from resource. No text will be shown"));
    EXPECT_EQ(m.referenceFontAtlas.target()->resource, "Fonts/fontKorean");

    m.SetupGameFont("English (US)");
    EXPECT_EQ(m.referenceFontAtlas.target()->resource, "Fonts/fontLatin");
    auto* latin = m.defaultFont.get();
    m.SetupGameFont("Vietnamese");
    EXPECT_EQ(m.defaultFont.get(), latin);  // loaded once, kept
    // Five calls were made and only three moved the atlas, so a redirect does not follow from
    // every call.
    EXPECT_EQ(redirects, 3);
}

TEST_F(Fonts, TheShippedFontResourcesNameInstalledNotoFonts) {
    // The fixture works with its own resource folder; going back to the default root makes the
    // loads below read the shipped files.
    Platform::Resources::ResetRoot();
    for (const char* resource : {GameManager::FONT_RESOURCE_DEFAULT, GameManager::FONT_RESOURCE_JAPANESE,
                                 GameManager::FONT_RESOURCE_KOREAN}) {
        auto font = GameFont::Load(resource);
        ASSERT_NE(font, nullptr) << resource;
        EXPECT_NE(font->file.find("Noto"), std::string::npos) << font->file;
    }
}

using Device = MuvraTest::GameManagerTest;

// The first request makes a 32 character identifier and writes it to a file, and later fetches
// read it back. Making another random one gives a different value, so equality with the first can
// only come from the file.
TEST_F(Device, TheDesktopIdentifierIsMadeOnceAndKept) {
    const std::string first = manager().DeviceID();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_TRUE(manager().deviceIDFetched);
    EXPECT_EQ(ReadWritable(DeviceIdentifier::FILE_NAME), first);
    EXPECT_EQ(DeviceIdentifier::Fetch(), first);  // a later launch
    EXPECT_NE(DeviceIdentifier::MakeRandom(), first);

    // The file now holds 17 characters that are no identifier. Fetch must not return them: it
    // makes a new identifier and writes it over the bad text, so later launches agree again.
    std::ofstream(std::filesystem::path(writable) / DeviceIdentifier::FILE_NAME) << "not an identifier";
    const std::string remade = DeviceIdentifier::Fetch();
    EXPECT_EQ(remade.size(), 32u);
    EXPECT_NE(remade, first);
    EXPECT_EQ(ReadWritable(DeviceIdentifier::FILE_NAME), remade);

    // A platform provider goes before the file, and its text is returned as it is, without the 32
    // character form. The provider is static, so it is removed at the end to keep it from later
    // tests.
    DeviceIdentifier::SetProvider([] { return std::string("android-1234"); });
    EXPECT_EQ(DeviceIdentifier::Fetch(), "android-1234");
    DeviceIdentifier::SetProvider(nullptr);
}

}  // namespace

namespace {

using Print = MuvraTest::GameManagerTest;

// A printed line carries the object's type name in brackets. The switch is read on every call, so
// turning it off silences the very next line.
TEST_F(Print, WritesOnlyWhilePrintDebugIsOn) {
    auto& m = manager();
    Vantu::Utils::UltilityExtensions::Print(&m, "first line");
    EXPECT_TRUE(log.Contains("[GameManager] first line"));
    m.printDebug = false;
    Vantu::Utils::UltilityExtensions::Print(&m, "second line");
    EXPECT_FALSE(log.Contains("second line"));
}

}  // namespace

namespace {

// The resources the game ships: the configuration reads whole and the UI table has the start-up keys
// in every language the popup offers.
TEST(ShippedResources, ConfigurationAndUiTableRead) {
    MuvraTest::TempFolder folder;
    // An earlier test may have pointed the resource root at a temporary folder, and this test is
    // about the shipped files.
    Platform::Resources::ResetRoot();
    auto config = Platform::Resources::LoadText(GameManager::GAME_CONFIG_RESOURCE);
    ASSERT_TRUE(config.has_value());
    GameConfigModel model;
    std::string error;
    ASSERT_TRUE(Platform::Json::FromText(*config, model, &error)) << error;
    EXPECT_EQ(model.defaultSpeedTable.size(), 5u);
    // The two lists describe the same exchange offers, so an entry added to one needs its partner
    // in the other.
    EXPECT_EQ(model.lives_exchange_sku.size(), model.lives_exchange_prices.size());

    auto bytes = Platform::Resources::LoadBytes(GameManager::LOCALIZATION_DATA_FILE);
    ASSERT_TRUE(bytes.has_value());
    Platform::TextTable table;
    ASSERT_TRUE(table.Load(*bytes));
    for (const char* language : {"English", "Vietnamese", "Japanese", "Korean", "Russian"}) {
        ASSERT_TRUE(table.SetLanguage(language)) << language;
        // Get returns the key itself when it finds no text, so a result different from the key
        // means that the language has a translation.
        for (const char* key :
             {"er_download_ach_failed", "er_download_userdata_failed", "er_download_localization_failed"})
            EXPECT_NE(table.Get(key), key) << language << " " << key;
    }
}

}  // namespace
