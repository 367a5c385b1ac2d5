/*
 * Keeps the player's record in memory, changes it, and settles it against the cloud copy at each
 * login. A login calls InitializeUserData, which loads the device copy and asks for the cloud's;
 * the answer goes through LoadDataFromPlayfab and, when both copies can be read,
 * ResolveDifferences, until CompleteInitialization tells the waiting callers. Saves go through
 * SaveLocalUserData to the game manager, which may call back here through ownServices_.
 * RecordChange holds saves back so that a group of changes is written once. Getters that need a
 * record give zero, empty or null while there is none.
 */
#include "core/profile/ProfileHelper.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/game/GameManager.h"
#include "core/game/StaticDataManager.h"
#include "core/profile/UserDataManager.h"
#include "core/services/FirebaseRemoteConfig.h"
#include "core/services/ISocialAuthService.h"
#include "core/services/PlatformServices.h"
#include "events/MessageBus.h"
#include "platform/Log.h"
#include "platform/services/SocialLogin.h"

namespace Vantu::Keyfall {

using Framework::PlatformServices::FirebaseRemoteConfig;
using Framework::PlatformServices::PlatformServices;
using Framework::PlatformServices::UserData::IUserDataService;
using Platform::Log;
using Utils::MessageBus;
using Utils::MessageBusType;

namespace {
constexpr int kDefaultLoginReward = 25;

// The game manager answers its player-data calls through this profile unless the start-up wiring
// installed keepers of its own.
GameManager& ManagerWithServices(GameManagerServices& own) {
    // The manager is given a bare pointer to a member of this profile, so OnDestroy has to take it
    // back before the profile goes.
    auto& manager = GameManager::Instance();
    if (!manager.services()) manager.SetServices(&own);
    return manager;
}
}  // namespace

void ProfileHelper::Awake() {
    MonoSingleton::Awake();
}

void ProfileHelper::OnEnable() {
    PlatformServices::onFbLogin.Connect(this, &ProfileHelper::onFbLogin);
}

void ProfileHelper::OnDisable() {
    PlatformServices::onFbLogin.Disconnect(this, &ProfileHelper::onFbLogin);
}

void ProfileHelper::OnDestroy() {
    // The bus may be gone already at shutdown; asking first avoids creating a new one just to
    // unsubscribe from it.
    if (subscribed_ && MessageBus::HasInstance())
        MessageBus::Instance().Unsubscribe(MessageBusType::AchievementDataChanged, this,
                                           &ProfileHelper::OnAchievementDataChanged);
    if (GameManager::HasInstance()) {
        auto* manager = GameManager::InstanceOrNull();
        // Only this profile's own keepers are withdrawn; keepers installed by the start-up wiring
        // stay in place.
        if (manager && manager->services() == &ownServices_) manager->SetServices(nullptr);
    }
    MonoSingleton::OnDestroy();
}

// Every replacement of the whole record goes through here, so the initialized flag follows it.
// Storing no record leaves the flag as it was.
void ProfileHelper::SetRawUserData(std::optional<UserDataModel> record) {
    rawUserData = std::move(record);
    if (rawUserData) isUserDataInitialized = true;
}

// ---- accessors ----

int ProfileHelper::CurrentDiamond() const {
    // isInit is set by InitializeUserData after the device copy is loaded, so during the first
    // load this still answers 0.
    return isInit && rawUserData ? rawUserData->diamond : 0;
}

// Sets the count as given, without a range check; AddDiamonds does the clamping. An unchanged
// value ends early: no save, no flag, no message.
void ProfileHelper::SetCurrentDiamond(int value) {
    if (!isInit || !rawUserData) return;
    oldDiamond = rawUserData->diamond;
    rawUserData->diamond = value;
    if (value == oldDiamond) return;
    // During a run the save waits: writing the file mid-run would stall the board. Inside a reward the
    // reward's one save takes it.
    if (openChanges_ > 0)
        saveHeld_ = true;
    else if (!(screens_ && screens_->IsOnGameScreen()))
        SaveLocalUserData();
    // Set after the save, so the flag stays up until PushUserData clears it.
    isUserDatachanged = true;
    MessageBus::Annouce(MSG_DIAMOND_CHANGED);
}

int ProfileHelper::CurrentLife() const {
    return isInit && rawUserData ? rawUserData->life : 0;
}

// Unlike diamonds, a change of hearts asks for no save: it reaches the file with the next one, or
// at the end of a RecordChange, which notices it by comparing texts.
void ProfileHelper::SetCurrentLife(int value) {
    if (!isInit || !rawUserData) return;
    oldLife = rawUserData->life;
    rawUserData->life = value;
    if (value == oldLife) return;
    isUserDatachanged = true;
    MessageBus::Annouce(MSG_LIFE_CHANGED);
}

// Brings a 64-bit sum into the range of a count. 2147483600 + 100 gives 2147483700 and is held at
// 2147483647; 5 - 8 gives -3 and becomes 0.
int ProfileHelper::SaturatedCount(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, std::numeric_limits<int>::max()));
}

void ProfileHelper::AddDiamonds(int64_t amount) {
    // The count is widened before the addition, since a sum made in int could overflow before the
    // clamp sees it. Before the start the setter ignores the call, so the amount is not kept for
    // later.
    SetCurrentDiamond(SaturatedCount(int64_t{CurrentDiamond()} + amount));
}

void ProfileHelper::AddLives(int64_t amount) {
    SetCurrentLife(SaturatedCount(int64_t{CurrentLife()} + amount));
}

// The id follows the kind of login at the moment of the call, so isGuestLogin must not change
// between the check in FirstLoginRewardPaid and the entry made when paying.
const char* ProfileHelper::FirstLoginRewardId() {
    return StaticDataManager::isGuestLogin ? FIRST_LOGIN_REWARD : SOCIAL_LOGIN_REWARD;
}

bool ProfileHelper::FirstLoginRewardPaid() const {
    if (!rawUserData) return false;
    const auto& paid = rawUserData->collectedRewards;
    return std::find(paid.begin(), paid.end(), FirstLoginRewardId()) != paid.end();
}

// Scopes may nest: the outermost one alone takes the text of the record, and inner ones only raise
// the counter. AddDiamonds called through the player-data keeper inside a reward therefore adds no
// save of its own.
ProfileHelper::RecordChange::RecordChange() : profile_(ProfileHelper::Instance()) {
    if (profile_.openChanges_++ == 0) {
        profile_.saveHeld_ = false;
        before_ = profile_.SerializedUserData();
    }
}

ProfileHelper::RecordChange::~RecordChange() {
    // The counter has to drop before the save below, because SaveLocalUserData only marks the save
    // as held while it is above 0. With two nested scopes the inner one goes from 2 to 1 and
    // returns; the outer one reaches 0 and writes.
    if (--profile_.openChanges_ > 0) return;
    const bool held = std::exchange(profile_.saveHeld_, false);
    if (!profile_.rawUserData) return;
    // Comparing the texts catches changes that asked for no save, such as hearts or an entry in
    // collectedRewards.
    if (held || profile_.SerializedUserData() != before_) profile_.SaveLocalUserData();
}

int ProfileHelper::TotalStars() const {
    // Read from the best-score keeper and not from the record. The setter below writes the
    // record's field, which SaveLocalUserData overwrites once the keeper's totals are ready.
    return keepers_ ? keepers_->TotalStars() : 0;
}
void ProfileHelper::SetTotalStars(int value) {
    if (isInit && rawUserData) rawUserData->stars = value;
}
int ProfileHelper::TotalCrowns() const {
    return keepers_ ? keepers_->TotalCrowns() : 0;
}
void ProfileHelper::SetTotalCrowns(int value) {
    if (isInit && rawUserData) rawUserData->crowns = value;
}

int64_t ProfileHelper::TimeToResumeAds() const {
    return rawUserData ? rawUserData->timeToResumeAds : 0;
}
// Needs a record but not isInit, so it also works on a record held before the start. It raises the
// changed flag and leaves the saving to others.
void ProfileHelper::SetTimeToResumeAds(int64_t value) {
    if (!rawUserData) return;
    rawUserData->timeToResumeAds = value;
    isUserDatachanged = true;
}

std::vector<std::string>* ProfileHelper::ListBoughtSongs() {
    // Points into the held record, so the caller edits it in place; such an edit raises no changed
    // flag and asks for no save. Iterators into the list must not be kept across a change of
    // record.
    return rawUserData ? &rawUserData->listBoughtSongs : nullptr;
}

double ProfileHelper::LastLifeCountdownUnixTimeStamp() const {
    return isInit && rawUserData ? rawUserData->timeStartCountdown : 0;
}
void ProfileHelper::SetLastLifeCountdownUnixTimeStamp(double value) {
    // Writing the same time stamp again does not count as a change, so repeated calls do not raise
    // the flag.
    if (!isInit || !rawUserData || rawUserData->timeStartCountdown == value) return;
    rawUserData->timeStartCountdown = value;
    isUserDatachanged = true;
}

std::string ProfileHelper::AchievementPropertiesCSV() const {
    // SaveLocalUserData empties both achievement texts, so a value read from a loaded record or
    // set below lasts until the next save.
    return isInit && rawUserData ? rawUserData->achievementPropertiesValueCSV : std::string();
}
void ProfileHelper::SetAchievementPropertiesCSV(const std::string& value) {
    if (isInit && rawUserData) rawUserData->achievementPropertiesValueCSV = value;
}
std::string ProfileHelper::AchievementUnlockedAndClaimedCSV() const {
    return isInit && rawUserData ? rawUserData->achievementUnlockedAndClaimedCSV : std::string();
}
void ProfileHelper::SetAchievementUnlockedAndClaimedCSV(const std::string& value) {
    if (isInit && rawUserData) rawUserData->achievementUnlockedAndClaimedCSV = value;
}

std::vector<ScoreItemModel>* ProfileHelper::ListHighScore() {
    // Null before the start or without a record, so callers have to check before they use the
    // list.
    return isInit && rawUserData ? &rawUserData->listHighscore : nullptr;
}
void ProfileHelper::SetListHighScore(std::vector<ScoreItemModel> value) {
    if (isInit && rawUserData) rawUserData->listHighscore = std::move(value);
}

int ProfileHelper::TotalAdsWatch() const {
    return rawUserData ? rawUserData->totalAdsWatch : 0;
}
void ProfileHelper::SetTotalAdsWatch(int value) {
    if (rawUserData) rawUserData->totalAdsWatch = value;
}
int ProfileHelper::TotalSurpriseAdsWatch() const {
    return rawUserData ? rawUserData->totalSurpriseAdsWatch : 0;
}
void ProfileHelper::SetTotalSurpriseAdsWatch(int value) {
    if (rawUserData) rawUserData->totalSurpriseAdsWatch = value;
}
int ProfileHelper::LasttimeRefilled() const {
    return rawUserData ? rawUserData->lasttimeRefilled : 0;
}
void ProfileHelper::SetLasttimeRefilled(int value) {
    if (rawUserData) rawUserData->lasttimeRefilled = value;
}
int ProfileHelper::LasttimeRefilledSurpriseAd() const {
    return rawUserData ? rawUserData->lasttimeRefilledSurpriseAd : 0;
}
void ProfileHelper::SetLasttimeRefilledSurpriseAd(int value) {
    if (rawUserData) rawUserData->lasttimeRefilledSurpriseAd = value;
}

std::string ProfileHelper::DailyRewardDate() const {
    return isInit && rawUserData ? rawUserData->dailyRewardDate : std::string();
}
void ProfileHelper::SetDailyRewardDate(const std::string& value) {
    if (isInit && rawUserData) rawUserData->dailyRewardDate = value;
}

const SongDataModel* ProfileHelper::LastPlayedSong() const {
    return isInit && rawUserData ? &rawUserData->lastPlayedSong : nullptr;
}
void ProfileHelper::SetLastPlayedSong(const SongDataModel& value) {
    if (isInit && rawUserData) rawUserData->lastPlayedSong = value;
}

std::vector<LockedSongAdModel>* ProfileHelper::SongsPlayedUsingAds() {
    return isInit && rawUserData ? &rawUserData->SongsPlayedUsingAds : nullptr;
}
std::vector<ScoreItemModel>* ProfileHelper::LockedSongList() {
    return isInit && rawUserData ? &rawUserData->LockedSongList : nullptr;
}

// ---- records ----

std::optional<UserDataModel> ProfileHelper::ParseUserDataModel(const std::string& json) {
    // An empty text gives a default record, not a new player's one: the starting hearts and
    // diamonds come from PrepareNewUserData. Callers that want those test for empty text first.
    if (json.empty()) {
        UserDataModel empty;
        empty.listHighscore.reserve(25);
        return empty;
    }
    UserDataModel record;
    std::string error;
    if (!Platform::Json::FromText(json, record, &error)) {
        // A count of diamonds or hearts past the range of the field (another version's record, an edited
        // file) is read at the top of the range rather than losing the whole record.
        auto value = Platform::Json::Parse(json);
        if (!value || !value->is_object()) return std::nullopt;
        bool clamped = false;
        // A diamond count of 3000000000 is above 2147483647 and is written back as 2147483647;
        // -3000000000 is below the field's range and becomes 0. Missing or non-numeric entries are
        // left alone.
        for (const char* key : {"diamond", "life"}) {
            auto it = value->find(key);
            if (it == value->end() || !it->is_number()) continue;
            // A double holds every 32-bit integer exactly, so the comparison with the limits is
            // not blurred by rounding.
            const double number = it->get<double>();
            if (number > std::numeric_limits<int32_t>::max()) {
                *it = std::numeric_limits<int32_t>::max();
                clamped = true;
            } else if (number < std::numeric_limits<int32_t>::min()) {
                *it = 0;
                clamped = true;
            }
        }
        // If nothing was clamped, the first reading failed for another reason and a second try
        // would fail the same way, so the record counts as unreadable.
        if (!clamped || !Platform::Json::FromValue(*value, record, &error)) return std::nullopt;
    }
    // Counts below zero (a record of a version whose sums wrapped) read as none.
    record.diamond = SaturatedCount(record.diamond);
    // Numbers within the field's range pass the first reading even when negative: a life of -3
    // gets here and becomes 0.
    record.life = SaturatedCount(record.life);
    return record;
}

// currentDevice must be known by now, or the record carries an empty device name; Initialize and
// InitializeUserData both fetch it.
UserDataModel ProfileHelper::PrepareNewUserData() {
    UserDataModel record;
    record.life = NEW_PLAYER_LIFE;
    record.diamond = NEW_PLAYER_DIAMOND;
    record.lastsyncDevice = currentDevice;
    return record;
}

std::string ProfileHelper::GetJSONString(const UserDataModel& record) {
    return Platform::Json::ToText(record);
}

std::string ProfileHelper::SerializedUserData() const {
    return rawUserData ? GetJSONString(*rawUserData) : std::string();
}

// Empty text means a new player, while unreadable text changes nothing: the record held before
// stays, or there is still none. InitializeUserData's later steps fill that gap with the cloud
// copy or a new record.
void ProfileHelper::DeserializeUserData(const std::string& json) {
    if (json.empty()) {
        Log::Info("Null JSON, creating new user");
        SetRawUserData(PrepareNewUserData());
        return;
    }
    auto record = ParseUserDataModel(json);
    if (!record) {
        Log::Warning("Could not de-serialize user data...");
        return;
    }
    SetRawUserData(std::move(record));
}

// The version and the device name belong together: ResolveDifferences lets a higher version win
// outright only if this same device wrote it.
void ProfileHelper::IncreaseDataVersion() {
    if (!rawUserData) return;
    rawUserData->lastsyncDevice = currentDevice;
    rawUserData->dataVersion += 1;
}

void ProfileHelper::SaveLocalUserData() {
    if (!rawUserData) return;
    // Inside a reward: its closing save writes this with the rest.
    if (openChanges_ > 0) {
        // Noting the request is enough, since the outermost RecordChange writes the record when it
        // closes.
        saveHeld_ = true;
        return;
    }
    // The totals come from the best-score keeper; before it has read the record they would be zeros.
    if (keepers_ && keepers_->TotalsReady()) {
        rawUserData->stars = TotalStars();
        rawUserData->crowns = TotalCrowns();
    }
    rawUserData->lastsyncDevice = currentDevice;
    // The achievement texts are emptied before each save, in the held record as well, so getters
    // called afterwards return empty text.
    rawUserData->achievementPropertiesValueCSV.clear();
    rawUserData->achievementUnlockedAndClaimedCSV.clear();
    // Changes to the record have to be made before this hand-over to be part of the save.
    ManagerWithServices(ownServices_).SaveUserData(false);
}

void ProfileHelper::PushUserData(bool /*force*/) {
    if (!rawUserData) {
        Log::Info("Trying to push null data. No-go.");
        return;
    }
    // Cleared ahead of the save, so that a change flagged while the save is running keeps its
    // mark.
    isUserDatachanged = false;
    SaveLocalUserData();
}

// ---- start ----

void ProfileHelper::Initialize(CompletedCallback onCompleted) {
    // Only learns the device's name and starts listening; the record itself is loaded by
    // InitializeUserData.
    currentDevice = ManagerWithServices(ownServices_).DeviceID();
    // A repeated call must not subscribe twice, or each achievement change would be handled twice.
    if (!subscribed_) {
        MessageBus::Instance().Subscribe(MessageBusType::AchievementDataChanged, this,
                                         &ProfileHelper::OnAchievementDataChanged);
        subscribed_ = true;
    }
    if (onCompleted) onCompleted(true);
}

void ProfileHelper::OnAchievementDataChanged(const Utils::Message&) {
    if (rawUserData) isUserDatachanged = true;
}

void ProfileHelper::CompleteInitialization(bool success) {
    // One start gives one outcome. A late second answer, for example an error after the data was
    // already settled, ends here.
    if (!completionPending_) return;
    completionPending_ = false;
    // The handler and the waiting list are taken out of the members before any call, because a
    // callback may itself start InitializeUserData. That start finds completionPending_ false,
    // runs as a new one and may overwrite these members while the loop is still going.
    auto handler = _onInitializeCompleted;
    auto joined = std::move(joinedCompletions_);
    joinedCompletions_.clear();
    if (handler) handler(success);
    for (auto& other : joined)
        if (other) other(success);
}

void ProfileHelper::InitializeUserData(CompletedCallback onCompleted) {
    Log::Info("initializing user data ");
    // A second start while one is still settling (a social login raises one, the start-up runs one)
    // waits for the same outcome: two fetches would settle the record twice and could pay the
    // first-login reward twice.
    if (completionPending_) {
        Log::Info("user data is already being initialized: waiting for it");
        joinedCompletions_.push_back(std::move(onCompleted));
        return;
    }
    // A login may arrive before Initialize has run, and the comparison with the cloud needs the
    // name.
    if (currentDevice.empty()) currentDevice = ManagerWithServices(ownServices_).DeviceID();
    // The device copy is loaded first, so that whichever way the cloud answers there is something
    // to compare it with or fall back on.
    ManagerWithServices(ownServices_).LoadLocalUserData();
    _onInitializeCompleted = std::move(onCompleted);
    // Must be set before the fetch and before playOffline: both can finish within this call, and
    // CompleteInitialization ignores an outcome nobody is waiting for.
    completionPending_ = true;
    isInit = true;

    // Whatever the cloud does, the start ends: without a cloud copy the device copy is played, and the
    // next save uploads it.
    auto playOffline = [this](const std::string& why) {
        Log::Warning("Playing with the device copy of the player's data: " + why);
        if (!rawUserData) {
            Log::Warning("No readable player data on the device: starting a new record");
            SetRawUserData(PrepareNewUserData());
        }
        // Reported as a success, because a record is certainly held by now.
        CompleteInitialization(true);
    };
    PlatformServices* services = PlatformServices::Instance();
    IUserDataService* data = services ? services->GetService<IUserDataService>() : nullptr;
    if (!data) {
        playOffline("no cloud account");
        return;
    }
    // The callbacks keep a plain pointer to this profile, so it has to outlive the fetch.
    data->FetchUpdatedUserDataAndCall(
        CLOUD_KEY, [this](const std::string& json) { LoadDataFromPlayfab(json); },
        [playOffline](const std::string& message) { playOffline("the cloud fetch failed: " + message); });
}

void ProfileHelper::LoadDataFromPlayfab(const std::string& json) {
    // No cloud copy yet: this is the path that can pay the first-login reward.
    if (json.empty()) {
        processFbLoginReward();
        CompleteInitialization(true);
        return;
    }
    auto cloud = ParseUserDataModel(json);
    if (!cloud) {
        Log::Warning("Could not de-serialize user data...");
        // An unreadable cloud copy does not count as an empty one: the device copy is played, no
        // reward is paid, and this branch uploads nothing over the cloud's text.
        if (!rawUserData) SetRawUserData(PrepareNewUserData());
        CompleteInitialization(true);
        return;
    }
    if (!rawUserData) {
        // Nothing readable on the device: the cloud copy is all there is.
        SetRawUserData(std::move(cloud));
        CompleteInitialization(true);
        return;
    }
    // LinkWithFB leaves the guest's record in localdata and puts a fresh one in its place, so the
    // kept copy, not the fresh one, is compared. Without linking, the current record is used.
    if (!localdata) localdata = rawUserData;
    // The kept copy is used up by this comparison: a later start (after signing out, a second social
    // login) compares the cloud with the record of that time, not with this one.
    UserDataModel device = std::move(*localdata);
    localdata.reset();
    ResolveDifferences(std::move(*cloud), device);
    MessageBus::Annouce(MSG_LIFE_CHANGED);
    MessageBus::Annouce(MSG_DIAMOND_CHANGED);
    // Summed afresh from the record now held: a second start in the same run (after signing out, a
    // social login) must not add the same best scores again.
    totalHighScore = 0;
    if (rawUserData)
        for (const auto& item : rawUserData->listHighscore) totalHighScore += item.highestScore;
}

// Ends in one of three ways: the device copy wins, the cloud copy is taken, or the player is
// asked. With version 12 here and 10 in the cloud, the device copy wins if this device saved it;
// the same 12 written by another device goes on to the comparison.
void ProfileHelper::ResolveDifferences(UserDataModel cloud, const UserDataModel& device) {
    // A copy this device saved after the cloud's last one (an upload that failed, a game played offline)
    // is the newer one: it is kept, with whatever only-growing fields the cloud adds, and uploaded.
    if (device.dataVersion > cloud.dataVersion && device.lastsyncDevice == currentDevice) {
        UserDataModel chosen = device;
        UserDataManager::MergeGrowingFields(chosen, cloud);
        Log::Info("the device copy is newer than the cloud's: keeping it");
        SetRawUserData(std::move(chosen));
        SaveLocalUserData();
        CompleteInitialization(true);
        return;
    }
    auto takeCloud = [&](UserDataModel chosen) {
        // Taken before the merge, so the comparison after it shows whether the device copy added
        // anything; an unchanged record needs no upload.
        std::string cloudText = GetJSONString(chosen);
        UserDataManager::MergeGrowingFields(chosen, device);
        bool grew = GetJSONString(chosen) != cloudText;
        SetRawUserData(std::move(chosen));
        // The device held purchases or best results the cloud lacks: the cloud gets them now.
        if (grew) SaveLocalUserData();
    };
    auto differences = UserDataManager::CompareModels(cloud, device);
    if (!differences) {
        Log::Info("no data clashes found");
        takeCloud(std::move(cloud));
        CompleteInitialization(true);
        return;
    }
    // The order is cloud first, device second. Both are copies, so the cloud record can still be
    // taken below when no chooser opens.
    StaticDataManager::generalObjs = {std::any(cloud), std::any(device)};
    Log::Info("data clash found!!!");
    // A guest is not asked and gets the cloud copy, merged with the device's growing fields.
    if (!StaticDataManager::isGuestLogin) {
        if (screens_ && screens_->OpenPopup("DataChooser")) {
            Log::Info("opening popup for data chooser");
            // The start is left open on purpose: completionPending_ stays set, and further starts
            // only join the queue until CompleteInitialization is called.
            return;
        }
        Log::Warning("The data chooser cannot open: taking the cloud copy");
    }
    takeCloud(std::move(cloud));
    Log::Info("selected user data " + SerializedUserData());
    CompleteInitialization(true);
}

void ProfileHelper::processFbLoginReward() {
    Log::Info("processing fb reward");
    // A record kept for this moment (linking), else the device copy, else a new player: progress made
    // before the account ever reached the cloud is not thrown away.
    if (localdata) {
        SetRawUserData(std::move(localdata));
        // An optional that was moved from still counts as filled; without the reset the next login
        // would take the emptied record for a kept one.
        localdata.reset();
    } else if (!rawUserData) {
        SetRawUserData(PrepareNewUserData());
    }
    // An empty cloud is also a lost or damaged cloud folder: the record itself says whether it was
    // paid, so the welcome diamonds come once per record and not at every such launch.
    if (FirstLoginRewardPaid()) {
        Log::Info("The first-login reward was paid to this record already: not paid again");
        // The cloud must hold a profile from now on.
        SaveLocalUserData();
        return;
    }
    const std::string rewardText = FirebaseRemoteConfig::fbLoginReward;
    // kDefaultLoginReward goes in as the fallback value. A setting of -10 becomes 0 in the step
    // below, so the record is marked as paid without losing diamonds.
    int reward = FirebaseRemoteConfig::ParseWholeNumber(rewardText, kDefaultLoginReward, "fbLoginReward");
    // A remote setting could say anything: a reward never takes diamonds.
    reward = std::max(reward, 0);
    {
        // The paid mark and the diamonds go out in one save, so the file cannot hold one without
        // the other. With a reward of 0 the diamond setter asks for no save, but the longer
        // collectedRewards list changes the text and the record is still written.
        RecordChange change;
        rawUserData->collectedRewards.push_back(FirstLoginRewardId());
        AddDiamonds(reward);
    }
    // The setter sends no message when the count stays the same, yet the record may have been
    // replaced above, so the display is told in any case.
    MessageBus::Annouce(MSG_DIAMOND_CHANGED);
    // Amount and label have to be in place before the popup is opened.
    StaticDataManager::generalObj = std::vector<std::string>{std::to_string(reward), "Discs"};
    if (screens_) screens_->OpenPopup("AdRewardConfirmationPopup");
}

// ---- account flows ----

void ProfileHelper::InitializeKeepers(bool success) {
    // The keepers start only after the record is settled, as the completion handler of both
    // logins.
    if (success && keepers_) keepers_->InitializeKeepers();
}

void ProfileHelper::onGuestLogin() {
    Log::Info("successfully logged into guest");
    // Set before the start, because the reward id and the choice in ResolveDifferences depend on
    // it and the cloud may answer within the call.
    StaticDataManager::isGuestLogin = true;
    InitializeUserData([this](bool success) { InitializeKeepers(success); });
    // The fetch may still be running: these messages let the display show the device copy
    // meanwhile.
    MessageBus::Annouce(MSG_LIFE_CHANGED);
    MessageBus::Annouce(MSG_DIAMOND_CHANGED);
}

void ProfileHelper::onFbLogin() {
    Log::Info("successfully linked with fb");
    StaticDataManager::isGuestLogin = false;
    // Empties the name and picture of an earlier account, which would otherwise remain if the
    // requests below fail.
    fbProfile = {};
    Platform::SocialLogin* sdk = Platform::SocialLogin::Current();
    if (sdk && sdk->IsLoggedIn()) {
        Log::Info("Fb logged in successfull creating user profile");
        fbProfile.dpProcessingDone = false;
        sdk->GraphRequest("/me/picture?type=large",
                          [this](const std::string& body, const std::string& error) {
                              if (error.empty()) {
                                  fbProfile.dpTexture.assign(body.begin(), body.end());
                                  fbProfile.dp = "fbProfilePicture";
                              }
                              // Set after a failure too, so that whoever waits for the picture
                              // stops waiting; dp is then still empty.
                              fbProfile.dpProcessingDone = true;
                          });
        sdk->GraphRequest("me?fields=name", [this](const std::string& body, const std::string& error) {
            if (!error.empty()) return;
            auto value = Platform::Json::Parse(body);
            // The answer may be something other than the expected object, so the name is read only
            // when it is there and is text.
            if (value && value->is_object() && value->contains("name") && (*value)["name"].is_string()) {
                fbProfile.name = (*value)["name"].get<std::string>();
                Log::Info("fb user profile name " + fbProfile.name);
            }
        });
    }
    // Does not wait for the name and picture, and runs even when the login library reports no
    // session.
    InitializeUserData([this](bool success) { InitializeKeepers(success); });
}

void ProfileHelper::LinkWithFB(CompletedCallback status) {
    Log::Info("Clearing guest user data...");
    PlatformServices* services = PlatformServices::Instance();
    if (!services) return;
    // The guest's cloud copy is overwritten with a new player's record first; the device record is
    // set aside only when that upload calls back.
    services->SetUserData(CLOUD_KEY, GetJSONString(PrepareNewUserData()), [this, status] {
        Log::Info("successfully cleared user data");
        // Has to come before the replacement below, since it keeps the guest's progress. The next
        // start picks it up, in the comparison with the cloud copy or, if the cloud is empty, in
        // processFbLoginReward.
        localdata = rawUserData;
        SetRawUserData(PrepareNewUserData());
        StaticDataManager::isGuestLogin = false;
        // Asked for again because the upload answers later, and the services found above may be
        // gone by then.
        if (auto* again = PlatformServices::Instance())
            again->LinkWithFB([status] {
                if (status) status(true);
            });
    });
}

void ProfileHelper::logOut(std::function<void()> onSignout) {
    PlatformServices* services = PlatformServices::Instance();
    if (!services) return;
    // The social session is closed before the new login, so that login does not begin with the old
    // account still signed in.
    if (auto* social = services->GetService<Framework::PlatformServices::AuthService::ISocialAuthService>())
        social->Logout();
    services->LoginWithAuthService([this, onSignout](bool success) {
        // After a failed login the record and the login flag stay as they were, and onSignout is
        // not called.
        if (!success) return;
        onGuestLogin();
        // Runs once the guest start has been set going; the cloud's answer may still be on its
        // way.
        if (onSignout) onSignout();
    });
}

}  // namespace Vantu::Keyfall
