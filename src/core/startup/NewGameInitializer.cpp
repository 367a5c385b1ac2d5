/*
 * Runs the game's start behind the splash screen. Initialize readies the managers while the login
 * is still open; InitializeGame, called on its success, resets the step flags and starts two
 * routines. C_InitializeGameSteps starts the steps, and C_EnterGame polls the flags until all are
 * set. A completed step reports through SetDone, while a failed one gives up its running mark, so
 * that a retry can start it again without repeating the others.
 */
#include "core/startup/NewGameInitializer.h"

#include <utility>

#include "content/audio/BuiltInSounds.h"
#include "content/audio/MidiPlayer.h"
#include "core/game/GameManager.h"
#include "core/game/UltilityExtensions.h"
#include "core/localization/SystemLanguage.h"
#include "events/MessageBus.h"
#include "platform/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Storage.h"
#include "platform/ui/TextTable.h"

namespace Vantu::Keyfall {

using Platform::Log;
using Platform::WaitForSeconds;
using Utils::MidiPlayer;
using Utils::UltilityExtensions;

namespace {
// The step's slot in both gamestepInitialized and running_: GameStoreData gives 7, the last of the
// eight.
constexpr int Index(InitializeState s) {
    return static_cast<int>(s);
}
}  // namespace

// A handler that does nothing once this component is gone (a download or the profile may answer after
// the landing screen replaced the first one).
template <class F>
auto NewGameInitializer::Guarded(F f) {
    // Only a weak reference is captured, so waiting handlers do not keep the holder alive after
    // OnDestroy has dropped it.
    std::weak_ptr<NewGameInitializer*> weak = alive_;
    return [weak, f = std::move(f)](auto&&... args) {
        if (auto self = weak.lock(); self && *self) f(std::forward<decltype(args)>(args)...);
    };
}

void NewGameInitializer::SetServices(StartupServices* services) {
    // The old services are disconnected before the pointer changes, or their login would still
    // start the game. While the component is disabled nothing is connected here; OnEnable does it
    // later.
    if (services_ && isActiveAndEnabled()) services_->DisconnectLoginSuccess();
    services_ = services;
    if (services_ && isActiveAndEnabled()) OnEnable();
}

void NewGameInitializer::OnEnable() {
    if (services_) services_->ConnectLoginSuccess(Guarded([this] { InitializeGame(); }));
}

void NewGameInitializer::OnDisable() {
    if (services_) services_->DisconnectLoginSuccess();
}

// The pointer is cleared before the holder is dropped: a handler that has the holder locked at
// this moment keeps it alive, and the null tells later checks that the component is gone.
void NewGameInitializer::OnDestroy() {
    *alive_ = nullptr;
    alive_.reset();
}

StartupRefreshes& NewGameInitializer::refreshes() {
    // A replacement set in refreshes_ comes first; otherwise the game manager's own downloads are
    // used.
    return refreshes_ ? *refreshes_ : gameManagerRefreshes_;
}

bool NewGameInitializer::IsStepDone(InitializeState state) const {
    // False for every step until InitializeGame has made the flags.
    return gamestepInitialized && (*gamestepInitialized)[Index(state)];
}

int NewGameInitializer::StepsDone() const {
    int n = 0;
    if (gamestepInitialized)
        for (bool done : *gamestepInitialized) n += done;
    return n;
}

// Sets the flag, frees the running mark and moves the progress bar: three steps done give 3 / 8 =
// 0.375. Calling it again for the same step leaves the count unchanged, which the catalogue step
// relies on.
void NewGameInitializer::SetDone(InitializeState state) {
    if (!gamestepInitialized) return;
    (*gamestepInitialized)[Index(state)] = true;
    running_[Index(state)] = false;
    if (splashScreen) splashScreen->UpdateLoadProgress(static_cast<float>(StepsDone()) / NUM_INITIALIZE_STEP);
}

// Step A: right after a login is asked for, before its answer.
void NewGameInitializer::Initialize() {
    // The tween engine is the World's own and needs no start.
    // Started once per app; a second login attempt finds it running.
    if (auto& bus = Utils::MessageBus::Instance(); !bus.IsInitialized()) bus.Initialize();
    if (splashScreen) splashScreen->Initialize();
    auto& manager = GameManager::Instance();
    manager.LoadLocalGameData();
    manager.SaveGameData();
    manager.Initialize();
    if (services_) services_->InitializeSceneManager();
    MidiPlayer::Instance().Initialize();  // once per app start; a second call changes nothing
    OnLanguageConfirmed();
}

// Step B: the login succeeded.
void NewGameInitializer::InitializeGame() {
    Log::Info("initializing game");
    // Each successful login starts from clean flags. GameStarted is set at once, so the count
    // begins at 1 of 8.
    gamestepInitialized = std::make_unique<std::array<bool, NUM_INITIALIZE_STEP>>();
    gamestepInitialized->fill(false);
    (*gamestepInitialized)[Index(InitializeState::GameStarted)] = true;
    running_.fill(false);
    GameManager::Instance().DeviceID();
    // The flags already exist at this point, which is how RetryLastInitialization later knows that
    // the login has succeeded.
    if (!StorageReady()) return;
    StartCoroutine(C_InitializeGameSteps());
    StartCoroutine(C_EnterGame());
}

// A full storage or a folder the game cannot write: the player is told which, with a retry; no step
// starts (each would fail to keep what it fetched, and the splash would wait for ever).
bool NewGameInitializer::StorageReady() {
    std::string detail;
    // Only the built-in check fills detail; with checkStorage set, the log line carries no reason.
    const StorageProblem problem =
        checkStorage ? checkStorage() : StorageCheck::Check(Platform::Storage::WritablePath(), &detail);
    // Remembered so that a retry checks the storage again before it starts anything.
    storageBlocked_ = problem != StorageProblem::None;
    if (!storageBlocked_) return true;
    Log::Warning("The data folder cannot be written" + (detail.empty() ? std::string() : ": " + detail));
    ShowFailure(StorageCheck::MessageKey(problem));
    return false;
}

void NewGameInitializer::RetryLastInitialization() {
    if (splashScreen) {
        splashScreen->HideMessage();
        splashScreen->HideRetryButton();
    }
    if (storageBlocked_) {
        if (!StorageReady()) return;
        // No flags means that InitializeGame has not run yet, so there are no steps to resume and
        // the held-back login is run instead.
        if (!gamestepInitialized) {
            // Taken out and cleared before the call, so it runs once and may itself set a new
            // handler.
            auto login = std::move(onStorageReady);
            onStorageReady = nullptr;
            if (login) login();
            return;
        }
        // InitializeGame returned before starting this routine. Later retries find storageBlocked_
        // false and skip this, so a second one is not added.
        StartCoroutine(C_EnterGame());
    }
    // A new pass over all steps, in which Begin lets through only those neither done nor running.
    // If only the achievements failed, the waits pass at once and that step alone starts again. An
    // earlier pass may still be polling; Begin keeps the two from starting a step twice.
    if (gamestepInitialized) StartCoroutine(C_InitializeGameSteps());
}

// Restarts the version step alone. The pass that is still polling its flag goes on by itself once
// it is set.
void NewGameInitializer::RetryVersionStep() {
    if (!gamestepInitialized || Done(InitializeState::GameVersions) ||
        running_[Index(InitializeState::GameVersions)])
        return;
    StartCoroutine(C_GameVersions());
}

// Claims a step for the caller. The mark is set before the step's routine starts, so a second pass
// gets false until SetDone or a failure handler clears it; after SetDone the done flag refuses
// instead.
bool NewGameInitializer::Begin(InitializeState state) {
    if (!gamestepInitialized || Done(state) || running_[Index(state)]) return false;
    running_[Index(state)] = true;
    return true;
}

Platform::Routine NewGameInitializer::C_InitializeGameSteps() {
    using S = InitializeState;
    // Versions, configuration and catalogue run strictly one after another, each started only when
    // the flag of the one before is set.
    if (Begin(S::GameVersions)) StartCoroutine(C_GameVersions());
    while (!Done(S::GameVersions)) co_await WaitForSeconds(STEP_POLL_SECONDS);
    if (Begin(S::GameConfigs)) StartCoroutine(C_GameConfigs());
    while (!Done(S::GameConfigs)) co_await WaitForSeconds(STEP_POLL_SECONDS);
    if (Begin(S::GameStoreData)) StartCoroutine(C_StoreData());
    while (!Done(S::GameStoreData)) co_await WaitForSeconds(STEP_POLL_SECONDS);
    // From here the steps do not wait for each other; C_EnterGame sees when the last of them is
    // done.
    if (Begin(S::AchievementData)) StartCoroutine(C_AchievementData());
    if (Begin(S::UserData)) StartCoroutine(C_UserData());
    if (Begin(S::GameLocalization)) StartCoroutine(C_Localization());
    if (Begin(S::GameStates)) PrepareGameState();
}

// There is no time limit: after a failed step this keeps polling until a retry completes it.
Platform::Routine NewGameInitializer::C_EnterGame() {
    while (StepsDone() < NUM_INITIALIZE_STEP) co_await WaitForSeconds(STEP_POLL_SECONDS);
    if (services_) {
        // Read only now, when the achievement and user data steps are done. Both texts are needed;
        // if either is empty, nothing is restored.
        const std::string properties = services_->AchievementPropertiesCSV();
        const std::string achievements = services_->AchievementUnlockedAndClaimedCSV();
        if (!properties.empty() && !achievements.empty())
            services_->RestoreAchievementDataFromDump(properties, achievements);
    }
    while (!MidiPlayer::Instance().IsInitialized()) co_await WaitForSeconds(MUSIC_POLL_SECONDS);
    entered_ = true;
    if (splashScreen) splashScreen->EnterGame();
}

// ---- the steps ----

Platform::Routine NewGameInitializer::C_GameVersions() {
    // Set here as well because RetryVersionStep starts this routine without going through Begin.
    running_[Index(InitializeState::GameVersions)] = true;
    co_await WaitForSeconds(STEP_WAIT_SECONDS);
    refreshes().RefreshGameVersionsData(
        Guarded([this] { OnGameVersionsInitialized(); }),
        Guarded([this](const std::string& m) { OnGameVersionRefreshFailed(m); }));
}

void NewGameInitializer::OnGameVersionsInitialized() {
    SetDone(InitializeState::GameVersions);
}

void NewGameInitializer::OnGameVersionRefreshFailed(const std::string& message) {
    Log::Warning("Error downloading game version data: " + message);
    auto& manager = GameManager::Instance();
    // A record kept from an earlier launch is enough to complete the step offline.
    manager.LoadLocalGameVersions();
    if (manager.VersionsData()) {
        SetDone(InitializeState::GameVersions);
        return;
    }
    // Nothing kept from an earlier launch: the step cannot complete without the network. Rather than
    // a spinner for ever, the player is told and given a retry that starts this step again.
    running_[Index(InitializeState::GameVersions)] = false;
    if (splashScreen) splashScreen->ShowNoInternet();
}

Platform::Routine NewGameInitializer::C_GameConfigs() {
    GameManager::Instance().LoadGameConfigDataFromLocal();
    co_await WaitForSeconds(STEP_WAIT_SECONDS);
    // Nothing is downloaded for this step: the configuration loaded above is final, hence the
    // fixed false.
    OnGameConfigInitialized(false);
}

void NewGameInitializer::OnGameConfigInitialized(bool /*configChanged*/) {
    UltilityExtensions::Print(this, "Initializing ads");
    if (services_) services_->InitializeAds();
    UltilityExtensions::Print(this, "Initializing analytics");
    auto* data = GameManager::Instance().GameData();
    // Without a game record the start count is given as 0.
    if (services_) services_->InitializeAnalytics(data ? data->numStart : 0);
    UltilityExtensions::Print(this, "Initializing notification");
    // Runs before the flag is set, so its work is finished before the catalogue step can start.
    if (OnGameConfigInitalized) OnGameConfigInitalized();
    SetDone(InitializeState::GameConfigs);
}

Platform::Routine NewGameInitializer::C_StoreData() {
    co_await WaitForSeconds(STEP_WAIT_SECONDS);
    // The kept catalogue at once, so the start never waits for the download; a newer one replaces it.
    OnStoreDataInitialized(false);
    // The step already counts as done here, so this answer may come while later steps run or after
    // the game was entered.
    refreshes().RefreshStoreData(Guarded([this](bool changed) { OnStoreDataInitialized(changed); }),
                                 Guarded([this](const std::string& m) { OnStoreDataRefreshFailed(m); }));
}

void NewGameInitializer::OnStoreDataInitialized(bool isHasChanges) {
    // False stands for the first call and for an unchanged catalogue, which both use the local
    // copy; after a change nothing is read again.
    if (!isHasChanges) GameManager::Instance().LoadStoreDataFromLocal();
    SetDone(InitializeState::GameStoreData);
}

// Unlike the other downloads, a failure here still completes the step and shows the player no
// message.
void NewGameInitializer::OnStoreDataRefreshFailed(const std::string& message) {
    Log::Warning("Error downloading store data " + message);
    GameManager::Instance().LoadStoreDataFromLocal();
    SetDone(InitializeState::GameStoreData);
}

Platform::Routine NewGameInitializer::C_AchievementData() {
    GameManager::Instance().LoadLocalAchievementData();
    co_await WaitForSeconds(STEP_WAIT_SECONDS);
    refreshes().RefreshAchievementData(
        Guarded([this] { OnAchivementInitialized(); }),
        Guarded([this](const std::string& m) { OnAchievementRefreshFailed(m); }));
}

void NewGameInitializer::OnAchivementInitialized() {
    SetDone(InitializeState::AchievementData);
}

void NewGameInitializer::OnAchievementRefreshFailed(const std::string& message) {
    Log::Warning("Error downloading achievement data: " + message);
    // Without this, Begin would refuse the step on a retry and C_EnterGame would wait for ever.
    running_[Index(InitializeState::AchievementData)] = false;
    ShowFailure("er_download_ach_failed");
}

Platform::Routine NewGameInitializer::C_UserData() {
    // The profile is set up one wait ahead of the user data request below.
    if (services_) services_->InitializeProfile();
    co_await WaitForSeconds(STEP_WAIT_SECONDS);
    if (!services_) {
        Log::Error("No player profile to start with");
        co_return;
    }
    services_->InitializeUserData(Guarded([this](bool success) { OnUserDataInitialized(success); }));
}

void NewGameInitializer::OnUserDataInitialized(bool success) {
    if (!success) {
        Log::Warning("Error loading user data");
        running_[Index(InitializeState::UserData)] = false;
        ShowFailure("er_download_userdata_failed");
        return;
    }
    Log::Info("Initializing user data...true");
    // Done before the flag is set, so C_EnterGame cannot move on ahead of it.
    if (services_) services_->InitializeKeepers();
    SetDone(InitializeState::UserData);
}

Platform::Routine NewGameInitializer::C_Localization() {
    co_await WaitForSeconds(TEXT_TABLE_WAIT_SECONDS);
    refreshes().RefreshLocalizationData(
        Guarded([this] { OnGameLocalizationDataInitialized(); }),
        Guarded([this](const std::string& m) { OnGameLocalizationDataRefreshFailed(m); }));
}

void NewGameInitializer::OnGameLocalizationDataInitialized() {
    auto& manager = GameManager::Instance();
    auto& table = Platform::TextTable::Shared();
    // A missing or unreadable table is only logged; the step still counts as done and the start
    // goes on.
    if (manager.LocalizationData && table.Load(*manager.LocalizationData))
        table.ReloadLanguage();
    else
        Log::Warning("Can't load localization CSV");
    SetDone(InitializeState::GameLocalization);
}

void NewGameInitializer::OnGameLocalizationDataRefreshFailed(const std::string& message) {
    Log::Warning("Error downloading game localization data: " + message);
    running_[Index(InitializeState::GameLocalization)] = false;
    ShowFailure("er_download_localization_failed");
}

// Needs no wait and no download, so it runs directly and its step is done on return.
void NewGameInitializer::PrepareGameState() {
    Utils::BuiltInSounds::LoadBackgroundMidi(MidiPlayer::Instance());
    GameManager::Instance().SetSessionData(std::make_shared<SessionDataModel>());
    SetDone(InitializeState::GameStates);
}

// Shows the text for textKey together with the retry button; without a splash screen there is
// nowhere to show it and nothing happens.
void NewGameInitializer::ShowFailure(const char* textKey) {
    if (!splashScreen) return;
    auto& table = Platform::TextTable::Shared();
    // The text table step may be the one that failed: the built-in table still has the message.
    if (!table.Has(textKey))
        if (auto bytes = Platform::Resources::LoadBytes(GameManager::LOCALIZATION_DATA_FILE);
            bytes && table.Load(*bytes))
            table.ReloadLanguage();
    splashScreen->ShowMessage(table.Get(textKey));
    splashScreen->ShowRetryButton();
}

// ---- language ----

void NewGameInitializer::OnLanguageConfirmed() {
    if (splashScreen) splashScreen->ShowLoading(true);
}

// Picks the first supported language whose name occurs anywhere in systemLanguage, with upper and
// lower case distinct: an entry "French" would match "French (Canada)". The order of the list
// decides between several matches, and its first entry is the answer when none fits.
std::string NewGameInitializer::DefaultLanguage(std::string_view systemLanguage) {
    for (const char* language : SUPPORTED_LANGUAGES)
        if (systemLanguage.find(language) != std::string_view::npos) return language;
    return SUPPORTED_LANGUAGES[0];
}

// The system's language is only offered as the preselected choice; nothing is switched here.
void NewGameInitializer::ShowLanguageConfirmation() {
    if (splashScreen) splashScreen->ShowLanguageOptions(DefaultLanguage(Utils::SystemLanguage::Get()));
}

}  // namespace Vantu::Keyfall
