/*
 * Runs the startup pipeline on a headless world against recording fakes and checks which steps
 * run, in what order and how often. A typical test sets a failure switch on a fake, calls Start()
 * to initialize, log in and advance game time, then reads the fakes' counters, the recorded screen
 * and the captured log. Tests of a failed start go on to call a retry and advance time again, so
 * the counters show which steps were repeated. The parameterised storage cases put the same
 * pipeline behind a check that can refuse to let it begin. Two smaller groups test the folder
 * check and the choice of language without a pipeline.
 */
#include "core/startup/NewGameInitializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "StartupFakes.h"
#include "backends/midi/StandardMidiFileReader.h"
#include "content/audio/MidiPlayer.h"
#include "core/game/GameManager.h"
#include "data/TempFolder.h"
#include "platform/net/Reachability.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Storage.h"
#include "platform/ui/TextTable.h"
#include "support/HeadlessFixture.h"

using namespace Vantu::Keyfall;
using MuvraTest::CountingRefreshes;
using MuvraTest::FakeStartupServices;
using MuvraTest::RecordingStartupScreen;

namespace {

// Outlive the World, whose end disables the pipeline (which then lets go of the login).
struct StartupStandIns {
    // Pipeline names this struct before HeadlessTest in its base list, so these members are built
    // first and destroyed after the host and its world. Swapping the two bases would leave the
    // component with pointers to dead fakes during teardown.
    MuvraTest::TempFolder folder;
    RecordingStartupScreen screen;
    FakeStartupServices services;
    CountingRefreshes refreshes;
};

// The pipeline on a headless first screen, with a fresh data folder and the game's own resources.
class Pipeline : public StartupStandIns, public MuvraTest::HeadlessTest {
protected:
    // The fakes are connected before any test calls Initialize(). Reachability is fixed to true
    // here, so a failed download in these tests comes from a counter in CountingRefreshes and not
    // from the machine's network. The text table is shared by the whole process, so it is cleared
    // to keep an earlier test's texts out.
    Pipeline() {
        Platform::Storage::SetWritablePath((folder.path() / "data").string());
        Platform::Reachability::SetProvider([] { return true; });
        Platform::StandardMidiFileReader::Install();
        Platform::TextTable::Shared().Clear();
        initializer = &world().CreateObject("NewSplashScreen").AddComponent<NewGameInitializer>();
        initializer->splashScreen = &screen;
        initializer->SetRefreshes(&refreshes);
        initializer->SetServices(&services);
    }
    // The provider is global to the process; without this reset the next test would inherit it.
    ~Pipeline() override { Platform::Reachability::SetProvider(nullptr); }

    // Step A, the login's success, then game time.
    void Start(double seconds = 3) {
        initializer->Initialize();
        services.SucceedLogin();
        host.StepSeconds(seconds);
    }
    bool Done(InitializeState s) const { return initializer->IsStepDone(s); }

    // Belongs to the splash object in the world, not to the fixture, so it dangles once a test
    // destroys that object.
    NewGameInitializer* initializer = nullptr;
};

TEST_F(Pipeline, EveryStepRunsOnceAndTheLandingScreenOpens) {
    Start();
    EXPECT_EQ(initializer->StepsDone(), NUM_INITIALIZE_STEP);
    EXPECT_EQ(screen.entered, 1);
    // Compared as one vector so that a failure prints the four counts together.
    EXPECT_EQ((std::vector<int>{refreshes.versions, refreshes.store, refreshes.achievements,
                                refreshes.localization}),
              (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(services.profileInitialized, 1);
    EXPECT_EQ(services.keepers, 1);
    EXPECT_EQ(services.ads, 1);
    EXPECT_EQ(services.sceneManager, 1);
    // The launch counted by step A is the one analytics reports.
    EXPECT_EQ(services.analyticsStarts, std::vector<int>{1});
    EXPECT_TRUE(Vantu::Utils::MidiPlayer::Instance().IsInitialized());
    ASSERT_NE(GameManager::Instance().SessionData(), nullptr);
    EXPECT_TRUE(log.Contains("initializing game"));
    EXPECT_TRUE(log.Contains("Initializing user data..."));
    // The bar moves with each step done and ends full.
    ASSERT_FALSE(screen.progress.empty());
    // Equal neighbours pass this check; a bar that moves backwards fails it.
    EXPECT_TRUE(std::is_sorted(screen.progress.begin(), screen.progress.end()));
    // The first value reported already counts two steps: "game started", which is done even when
    // storage stops the rest, and the next one to finish.
    EXPECT_FLOAT_EQ(screen.progress.front(), 2.0f / NUM_INITIALIZE_STEP);
    EXPECT_FLOAT_EQ(screen.progress.back(), 1.0f);
}

TEST_F(Pipeline, NothingRunsBeforeTheLoginSucceeds) {
    initializer->Initialize();
    // As long as Start() waits by default, which is enough for a full start, so the zeros below
    // come from the missing login and not from too little time.
    host.StepSeconds(3);
    EXPECT_EQ(initializer->gamestepInitialized, nullptr);
    EXPECT_EQ(refreshes.versions, 0);
    EXPECT_EQ(screen.entered, 0);
    // Step A itself showed the loading indicator.
    EXPECT_NE(std::find(screen.calls.begin(), screen.calls.end(), "ShowLoading"), screen.calls.end());
}

TEST_F(Pipeline, TheLandingScreenWaitsForTheLastFlag) {
    services.answerUserData = false;  // the profile has not answered
    Start(5);
    EXPECT_EQ(initializer->StepsDone(), NUM_INITIALIZE_STEP - 1);
    EXPECT_FALSE(Done(InitializeState::UserData));
    EXPECT_EQ(screen.entered, 0);
    // Stops the test here if no request is pending, because the next line would otherwise call an
    // empty callback.
    ASSERT_TRUE(services.pendingUserData);
    services.pendingUserData(true);
    // Slightly longer than the 0.3 s interval, so at least one look falls inside the wait wherever
    // the routine is in its cycle.
    host.StepSeconds(0.35);  // the entry routine looks every 0.3 s
    EXPECT_EQ(screen.entered, 1);
}

TEST_F(Pipeline, ARetryAfterAFailedTextTableRunsOnlyTheMissingSteps) {
    // The fail counters give the number of requests that fail before one succeeds: with 1, the
    // first request fails and the retry's request gets through.
    refreshes.failLocalization = 1;
    Start();
    EXPECT_FALSE(Done(InitializeState::GameLocalization));
    EXPECT_TRUE(screen.retryShown);
    // Read from the built-in table although the text table step is the one that failed.
    EXPECT_EQ(screen.message, "Could not load the game texts. Check your connection and try again.");
    EXPECT_EQ(screen.entered, 0);

    initializer->RetryLastInitialization();
    host.StepSeconds(2);
    EXPECT_FALSE(screen.retryShown);
    EXPECT_EQ(screen.entered, 1);
    // One failed request plus the retry's. The counts below stay at 1 because finished steps keep
    // their flags and are skipped.
    EXPECT_EQ(refreshes.localization, 2);
    EXPECT_EQ((std::vector<int>{refreshes.versions, refreshes.store, refreshes.achievements}),
              (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(services.userDataAsked, 1);
    EXPECT_EQ(services.ads, 1);  // the configuration step ran once
}

TEST_F(Pipeline, AFailedPlayerRecordShowsItsMessageAndARetryAsksAgain) {
    services.userDataSucceeds = false;
    Start();
    EXPECT_EQ(screen.message, "Could not load your progress. Check your connection and try again.");
    EXPECT_TRUE(log.Contains("Error loading user data"));
    // Unlike the counters in CountingRefreshes, this switch holds until it is changed, so it has
    // to be flipped before the retry asks again.
    services.userDataSucceeds = true;
    initializer->RetryLastInitialization();
    host.StepSeconds(2);
    EXPECT_EQ(services.userDataAsked, 2);
    EXPECT_EQ(services.keepers, 1);
    EXPECT_EQ(screen.entered, 1);
}

// A storage that cannot keep anything: the player is told which problem it is, no step starts, and a
// retry once it is solved runs the whole start.
struct StorageCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold
    // characters that gtest accepts in names.
    const char* name;
    StorageProblem problem;
    const char* message;
};
class StorageAtStart : public Pipeline, public testing::WithParamInterface<StorageCase> {};

TEST_P(StorageAtStart, TellsThePlayerAndARetryStartsOnceItIsSolved) {
    StorageProblem problem = GetParam().problem;
    // Captures the local by reference: assigning to problem later changes what the next check
    // answers, without installing a new function.
    initializer->checkStorage = [&problem] { return problem; };
    Start();
    EXPECT_EQ(screen.message, GetParam().message);
    EXPECT_TRUE(screen.retryShown);
    EXPECT_EQ(initializer->StepsDone(), 1);  // only "game started"
    EXPECT_EQ(refreshes.versions, 0);
    initializer->RetryLastInitialization();  // not solved yet: told again, nothing runs
    host.StepSeconds(2);
    EXPECT_EQ(screen.message, GetParam().message);
    EXPECT_EQ(refreshes.versions, 0);
    problem = StorageProblem::None;
    // The login succeeded once, inside Start(), and is not signalled again. The retry must
    // therefore carry on from that login by itself to reach the full step count.
    initializer->RetryLastInitialization();
    host.StepSeconds(3);
    EXPECT_EQ(initializer->StepsDone(), NUM_INITIALIZE_STEP);
    EXPECT_EQ(screen.entered, 1);
}

// Calls StorageReady() directly, without Initialize(), as a screen does before it logs in. The
// refused check shows the message, and the later retry finds the storage usable and runs
// onStorageReady once.
TEST_P(StorageAtStart, IsCheckedBeforeALoginAndTheRetryLogsIn) {
    StorageProblem problem = GetParam().problem;
    initializer->checkStorage = [&problem] { return problem; };
    int logins = 0;
    EXPECT_FALSE(initializer->StorageReady());
    initializer->onStorageReady = [&logins] { ++logins; };
    EXPECT_EQ(screen.message, GetParam().message);
    problem = StorageProblem::None;
    initializer->RetryLastInitialization();
    EXPECT_EQ(logins, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, StorageAtStart,
    testing::Values(StorageCase{"Full", StorageProblem::Full,
                                "Your device's storage is full. Free some space, then tap Retry."},
                    StorageCase{"NotWritable", StorageProblem::NotWritable,
                                "The game cannot save to its data folder. Make the folder writable, then tap "
                                "Retry."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StorageCheck, AWritableFolderPassesAndAPathThroughAFileIsNotWritable) {
    MuvraTest::TempFolder folder;
    // The "data" folder does not exist yet, so this also covers a path that has still to be
    // created. The next line checks that the probe file is not left behind.
    EXPECT_EQ(StorageCheck::Check((folder.path() / "data").string()), StorageProblem::None);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data" / StorageCheck::PROBE_FILE));
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // check. A regular file can never act as a parent folder, so the check below fails even for an
    // account that may write anywhere, which removing a permission would not ensure.
    std::ofstream(folder.path() / "file") << "x";
    std::string detail;
    EXPECT_EQ(StorageCheck::Check((folder.path() / "file" / "data").string(), &detail),
              StorageProblem::NotWritable);
    EXPECT_FALSE(detail.empty());
}

TEST_F(Pipeline, TheCatalogueStepCompletesWhenItsDownloadFails) {
    // A failed catalogue is logged and its step still counts as done, whereas a failed text table
    // or player record holds back the landing screen until a retry.
    refreshes.failStore = 1;
    Start();
    EXPECT_TRUE(Done(InitializeState::GameStoreData));
    EXPECT_TRUE(log.Contains("Error downloading store data store.csv: HTTP 500"));
    EXPECT_EQ(screen.entered, 1);
}

TEST_F(Pipeline, AchievementsAreRestoredFromTheProfilesDumpOnlyWhenItHasBoth) {
    // Only the properties half is supplied; the achievements half keeps the fake's default, and
    // nothing may be restored from one half.
    services.propertiesCsv = "p";
    Start();
    EXPECT_TRUE(services.restored.empty());
}

TEST_F(Pipeline, AchievementsAreRestoredFromTheProfilesDump) {
    services.propertiesCsv = "p";
    services.achievementsCsv = "a";
    Start();
    EXPECT_EQ(services.restored, std::vector<std::string>{"p|a"});
}

// The very first launch without a network: no version record can be had. The player is shown the
// no-internet popup, and its retry starts the version step again.
TEST_F(Pipeline, NoVersionRecordShowsNoInternetAndItsRetryStartsTheVersionStepAgain) {
    // Two failures cover the first attempt and the first retry. The request count goes 1, 2, 3
    // while the popup count goes 1, 2 and stays there, as the third request succeeds.
    refreshes.failVersions = 2;
    Start();
    EXPECT_FALSE(Done(InitializeState::GameVersions));
    EXPECT_EQ(screen.noInternet, 1);
    EXPECT_EQ(refreshes.store, 0);  // the steps after it wait
    EXPECT_TRUE(log.Contains("Error downloading game version data: no connection"));

    initializer->RetryVersionStep();
    host.StepSeconds(1);
    EXPECT_EQ(refreshes.versions, 2);
    EXPECT_EQ(screen.noInternet, 2);  // still nothing: the popup again

    initializer->RetryVersionStep();
    host.StepSeconds(3);
    EXPECT_EQ(refreshes.versions, 3);
    EXPECT_EQ(screen.entered, 1);
}

TEST_F(Pipeline, AKeptVersionRecordCompletesTheVersionStepOffline) {
    GameManager::Instance().versionsData = std::make_shared<GameVersionModel>();
    GameManager::Instance().SaveGameVersionsData();
    // Drops the copy in memory, so the step can complete only from the record just saved.
    GameManager::Instance().versionsData.reset();
    refreshes.failVersions = 1;
    Start();
    EXPECT_TRUE(Done(InitializeState::GameVersions));
    EXPECT_EQ(screen.noInternet, 0);
    EXPECT_EQ(screen.entered, 1);
}

TEST_F(Pipeline, AnswersAfterTheFirstScreenIsGoneAreIgnored) {
    services.answerUserData = false;
    Start();
    // Copied before the teardown, so the late answer can still be delivered whatever happens to
    // the fake's own callback.
    auto answer = services.pendingUserData;
    // From here on initializer points at a destroyed component and must not be used. The fakes
    // live on, so their counters can still be read.
    world().DestroyImmediate(&initializer->gameObject());
    EXPECT_FALSE(services.loginSuccess);  // disconnected with the component
    answer(true);                         // must not touch the destroyed pipeline
    host.StepSeconds(1);
    EXPECT_EQ(services.keepers, 0);
    EXPECT_EQ(screen.entered, 0);
}

struct LanguageCase {
    const char* name;
    const char* system;
    const char* expected;
};
class DefaultLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(DefaultLanguage, IsTheFirstSupportedNameContained) {
    EXPECT_EQ(NewGameInitializer::DefaultLanguage(GetParam().system), GetParam().expected);
}

// The search is by substring and respects case: "Vietnamese (Vietnam)" contains "Vietnamese",
// while "japanese" does not contain "Japanese" and falls back to English, as "Korean" does.
INSTANTIATE_TEST_SUITE_P(Names, DefaultLanguage,
                         testing::Values(LanguageCase{"English", "English", "English"},
                                         LanguageCase{"Japanese", "Japanese", "Japanese"},
                                         LanguageCase{"VietnameseInALongerName", "Vietnamese (Vietnam)",
                                                      "Vietnamese"},
                                         LanguageCase{"NoneContained", "Korean", "English"},
                                         LanguageCase{"Unknown", "Unknown", "English"},
                                         LanguageCase{"CaseMatters", "japanese", "English"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
