#pragma once
// The player's progress record and its cloud copy: loads the device copy and then the cloud's, settles
// differences between them (silently for guests, through the data chooser otherwise), grants the
// first-login reward, offers typed accessors, announces changes of hearts and diamonds, saves and
// uploads, and runs the account flows (guest, social login, linking, signing out).
//
// Until InitializeUserData has run every getter gives 0, empty or nothing, and every guarded setter
// does nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/profile/FbProfile.h"
#include "core/profile/PlayerDataServices.h"
#include "core/profile/ProfileHooks.h"
#include "core/profile/UserDataModel.h"
#include "events/Message.h"
#include "platform/core/MonoSingleton.h"

namespace Vantu::Keyfall {

class ProfileHelper : public Platform::MonoSingleton<ProfileHelper> {
public:
    using CompletedCallback = std::function<void(bool)>;

    static constexpr int MAX_LIFE = 20;
    static constexpr int NEW_PLAYER_LIFE = 20;
    static constexpr int NEW_PLAYER_DIAMOND = 20;
    static constexpr const char* CLOUD_KEY = "profile";
    // The identifiers in `collectedRewards` of the first-login reward: paid once per record for the
    // first login as a guest and once for the first social login (the login tile promises it), whatever
    // becomes of the cloud copy.
    static constexpr const char* FIRST_LOGIN_REWARD = "firstLogin";
    static constexpr const char* SOCIAL_LOGIN_REWARD = "socialLogin";

    // A reward or a purchase: every change made to the record while one is open reaches the file in
    // the one save that closes it (only when something changed), so a kill leaves the record as it
    // was before or after, never paid in part. The single setters save nothing while one is open.
    // They nest; the outermost one saves. Opened on the game screen too: a continue bought with
    // diamonds is saved at once.
    class RecordChange {
    public:
        RecordChange();
        ~RecordChange();
        RecordChange(const RecordChange&) = delete;
        RecordChange& operator=(const RecordChange&) = delete;

    private:
        ProfileHelper& profile_;
        std::string before_;
    };

    static inline std::string currentDevice;
    static inline const Utils::Message MSG_DIAMOND_CHANGED{Utils::MessageBusType::DiamondChanged};
    static inline const Utils::Message MSG_LIFE_CHANGED{Utils::MessageBusType::LifeChanged};

    // The layers above; not owned.
    static void SetKeepers(ProfileKeepers* keepers) { keepers_ = keepers; }
    static void SetScreens(ProfileScreens* screens) { screens_ = screens; }
    static ProfileKeepers* keepers() { return keepers_; }
    static ProfileScreens* screens() { return screens_; }

    // ---- the record ----
    UserDataModel* RawUserData() { return rawUserData ? &*rawUserData : nullptr; }
    void SetRawUserData(std::optional<UserDataModel> record);
    bool IsUserDataInitialized() const { return isUserDataInitialized; }

    std::optional<UserDataModel> localdata;
    bool isInit = false;
    CompletedCallback _onInitializeCompleted;
    int32_t totalHighScore = 0;
    bool isUserDatachanged = false;
    FbProfile fbProfile;
    int32_t oldLife = 0;
    int32_t oldDiamond = 0;

    // ---- accessors ----
    int CurrentDiamond() const;
    void SetCurrentDiamond(int value);
    int CurrentLife() const;
    void SetCurrentLife(int value);
    // Additions (and spends, with a negative amount) that saturate: never past the top of the range
    // nor below zero, whatever the amount.
    void AddDiamonds(int64_t amount);
    void AddLives(int64_t amount);
    static int SaturatedCount(int64_t value);
    // Whether this record was paid the first-login reward of the account kind logged in.
    bool FirstLoginRewardPaid() const;
    static const char* FirstLoginRewardId();
    int TotalStars() const;
    void SetTotalStars(int value);
    int TotalCrowns() const;
    void SetTotalCrowns(int value);
    int TotalScore() const { return isInit ? totalHighScore : 0; }
    int MaxLife() const { return MAX_LIFE; }
    int64_t TimeToResumeAds() const;
    void SetTimeToResumeAds(int64_t value);
    std::vector<std::string>* ListBoughtSongs();
    double LastLifeCountdownUnixTimeStamp() const;
    void SetLastLifeCountdownUnixTimeStamp(double value);
    std::string AchievementPropertiesCSV() const;
    void SetAchievementPropertiesCSV(const std::string& value);
    std::string AchievementUnlockedAndClaimedCSV() const;
    void SetAchievementUnlockedAndClaimedCSV(const std::string& value);
    std::vector<ScoreItemModel>* ListHighScore();
    void SetListHighScore(std::vector<ScoreItemModel> value);
    int TotalAdsWatch() const;
    void SetTotalAdsWatch(int value);
    int TotalSurpriseAdsWatch() const;
    void SetTotalSurpriseAdsWatch(int value);
    int LasttimeRefilled() const;
    void SetLasttimeRefilled(int value);
    int LasttimeRefilledSurpriseAd() const;
    void SetLasttimeRefilledSurpriseAd(int value);
    std::string DailyRewardDate() const;
    void SetDailyRewardDate(const std::string& value);
    const SongDataModel* LastPlayedSong() const;
    void SetLastPlayedSong(const SongDataModel& value);
    std::vector<LockedSongAdModel>* SongsPlayedUsingAds();
    std::vector<ScoreItemModel>* LockedSongList();

    // ---- operations ----
    void Initialize(CompletedCallback onCompleted);
    void InitializeUserData(CompletedCallback onCompleted);
    void DeserializeUserData(const std::string& json);
    static std::optional<UserDataModel> ParseUserDataModel(const std::string& json);
    static UserDataModel PrepareNewUserData();
    std::string SerializedUserData() const;
    static std::string GetJSONString(const UserDataModel& record);
    void IncreaseDataVersion();
    void SaveLocalUserData();
    void PushUserData(bool force);
    void LoadDataFromPlayfab(const std::string& json);
    // The first-login reward (the cloud holds no profile for this account).
    void processFbLoginReward();

    // Account flows.
    void LinkWithFB(CompletedCallback status);
    void logOut(std::function<void()> onSignout);
    void onGuestLogin();
    void onFbLogin();

    // The one call of the completion handler of the running InitializeUserData.
    void CompleteInitialization(bool success);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAchievementDataChanged(const Utils::Message& message);
    void ResolveDifferences(UserDataModel cloud, const UserDataModel& device);
    void InitializeKeepers(bool success);

    std::optional<UserDataModel> rawUserData;
    bool isUserDataInitialized = false;
    int openChanges_ = 0;
    bool saveHeld_ = false;
    bool completionPending_ = false;
    std::vector<CompletedCallback> joinedCompletions_;
    bool subscribed_ = false;
    PlayerDataServices ownServices_;
    static inline ProfileKeepers* keepers_ = nullptr;
    static inline ProfileScreens* screens_ = nullptr;
};

}  // namespace Vantu::Keyfall
