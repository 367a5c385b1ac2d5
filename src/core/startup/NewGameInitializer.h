#pragma once
// The start-up pipeline on the first screen. Step A (Initialize) prepares the shared services right
// after a login is asked for; step B (InitializeGame), on a successful login, runs the numbered steps —
// version file, configuration, catalogue, then achievements, player data, text table and game state side
// by side — and the entry routine opens the landing screen once every step is done and the music player
// is ready. A failed step shows its message and the retry button; a retry runs only the missing steps.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/startup/InitializeState.h"
#include "core/startup/StartupRefreshes.h"
#include "core/startup/StartupScreen.h"
#include "core/startup/StartupServices.h"
#include "core/startup/StorageCheck.h"
#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class NewGameInitializer : public Platform::Behaviour {
public:
    static constexpr std::array<const char*, 3> SUPPORTED_LANGUAGES = {"English", "Japanese", "Vietnamese"};
    // The step routines look at their flags this often.
    static constexpr float STEP_POLL_SECONDS = 0.3f;
    static constexpr float MUSIC_POLL_SECONDS = 0.2f;
    static constexpr float STEP_WAIT_SECONDS = 0.25f;
    static constexpr float TEXT_TABLE_WAIT_SECONDS = 0.1f;

    // Raised when the configuration step completes; other services connect to it.
    static inline std::function<void()> OnGameConfigInitalized;

    StartupScreen* splashScreen = nullptr;
    // Null until the pipeline starts; then one flag per InitializeState.
    std::unique_ptr<std::array<bool, NUM_INITIALIZE_STEP>> gamestepInitialized;

    // Not owned; must outlive this component. Without refreshes the game manager's own are used.
    void SetServices(StartupServices* services);
    void SetRefreshes(StartupRefreshes* refreshes) { refreshes_ = refreshes; }
    // Whether the data folder can be written, asked before the steps and at each retry while it cannot
    // (the steps would write to it). Default: StorageCheck on the platform's writable folder.
    std::function<StorageProblem()> checkStorage;
    // True when the data folder can be written; else the splash says what is wrong with its retry,
    // and a retry that finds it writable calls `onStorageReady` (the login that was held back) when
    // no login got through yet.
    bool StorageReady();
    std::function<void()> onStorageReady;

    void Initialize();
    void InitializeGame();
    void RetryLastInitialization();
    // The no-internet popup's retry: the version step again, unless it is done or already under way.
    void RetryVersionStep();
    void OnLanguageConfirmed();
    void ShowLanguageConfirmation();
    // The first supported language the system's language name contains; "English" when none.
    static std::string DefaultLanguage(std::string_view systemLanguage);

    bool IsStepDone(InitializeState state) const;
    int StepsDone() const;
    bool entered() const { return entered_; }

    // Step handlers.
    void OnGameVersionsInitialized();
    void OnGameVersionRefreshFailed(const std::string& message);
    void OnGameConfigInitialized(bool configChanged);
    void OnStoreDataInitialized(bool isHasChanges);
    void OnStoreDataRefreshFailed(const std::string& message);
    void OnAchivementInitialized();
    void OnAchievementRefreshFailed(const std::string& message);
    void OnUserDataInitialized(bool success);
    void OnGameLocalizationDataInitialized();
    void OnGameLocalizationDataRefreshFailed(const std::string& message);
    void PrepareGameState();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool storageBlocked_ = false;
    Platform::Routine C_InitializeGameSteps();
    Platform::Routine C_EnterGame();
    Platform::Routine C_GameVersions();
    Platform::Routine C_GameConfigs();
    Platform::Routine C_StoreData();
    Platform::Routine C_AchievementData();
    Platform::Routine C_UserData();
    Platform::Routine C_Localization();

    void SetDone(InitializeState state);
    // Marks a step under way; false when it is done or already under way (a retry starts it once).
    bool Begin(InitializeState state);
    bool Done(InitializeState state) const { return IsStepDone(state); }
    StartupRefreshes& refreshes();
    void ShowFailure(const char* textKey);
    // Answers of refreshes and of the profile can come after this component is gone.
    template <class F>
    auto Guarded(F f);

    StartupServices* services_ = nullptr;
    StartupRefreshes* refreshes_ = nullptr;
    GameManagerRefreshes gameManagerRefreshes_;
    std::shared_ptr<NewGameInitializer*> alive_ = std::make_shared<NewGameInitializer*>(this);
    std::array<bool, NUM_INITIALIZE_STEP> running_{};
    bool entered_ = false;
};

}  // namespace Vantu::Keyfall
