#pragma once
// The home page of the landing screen: the catalogue as one long scrolling list of song cards, with a
// surprise gift, a banner for songs to come and the social-login tile standing before the songs of their
// positions; the last-played entry with its replay button; a tip line. When it first starts it builds the
// list (once the catalogue is there), shows the in-house advertisement after a few seconds, asks for an
// update when a newer version is required, and looks for a daily reward by the backend's clock.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/StoreDataModel.h"
#include "economy/TimeHelper.h"
#include "meta/home/HomeListEntry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace Platform {
class GameObject;
class Label;
class RecycledList;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class LandingSceneController;
class NewLastPlayItem;
class NewSongItemView;
class NewTopPanelButtonAnimation;
class GameDataModel;
class SessionDataModel;

class NewHomeSceneController : public Platform::Behaviour {
public:
    static constexpr float CATALOGUE_POLL_SECONDS = 0.3f;
    static constexpr float ADS_DELAY_SECONDS = 3.0f;
    static constexpr const char* DAILY_REWARD_STATE = "DailyRewardState";
    static constexpr const char* SOCIAL_LOGGED_IN = "FBLoggedIn";
    static constexpr const char* DEFAULT_GIFT_POSITIONS = "6~";
    static constexpr size_t LIST_CAPACITY = 10;

    // What the spawning of the list reads from the configuration and the remote settings.
    struct SpawnSettings {
        bool showGameListAd = false;
        std::vector<std::string> surpriseGiftPositions;
        std::vector<std::string> surpriseGiftRewardData;
        int songComingSoonPosition = -1;
        int facebookLoginPosition = -1;
        bool socialLoggedIn = false;
    };

    // Where the page hands over; the scene data connects them to the scene and popup managers.
    struct Navigation {
        std::function<void()> openMainGame;
        std::function<void(const std::string& popupName)> showPopup;
        // The in-house advertisement: its picture, message and address.
        std::function<void(const std::string&, const std::string&, const std::string&)> openAdsPopup;
        std::function<void(const SongDataModel& song, const std::string& trivia)> showSongInfo;
        std::function<void(const SongDataModel& song)> openLevelRanking;
        // The locked-song popup, saying what unlocks this song.
        std::function<void(const std::string& hint)> showLockedSong;
        std::function<void(const std::string& message)> showMessageBox;
        // The locked song's advertisement; the callback tells whether it was watched to the end.
        std::function<void(std::function<void(bool)>)> playTrialAd;
        // A daily reward is due: the offer text (date, "_", day index).
        std::function<void(const std::string& offer)> showDailyReward;
        // The server's clock (Unix seconds) or an error text.
        std::function<void(std::function<void(double)>, std::function<void(const std::string&)>)> serverTime;
    } navigation;

    NewLastPlayItem* itemLastPlay = nullptr;
    std::vector<Platform::GameObject*> listHideInGame;
    Platform::RecycledList* songContainer = nullptr;
    // Builds an empty entry of a kind under the list (the scene data's templates).
    std::function<Platform::RectTransform&(HomeListEntry::Kind)> entryTemplate;
    // The heights of the entries of each kind, in list units.
    std::function<float(HomeListEntry::Kind)> entryHeight;
    Platform::Label* lbTips = nullptr;
    Platform::GameObject* TipsObj = nullptr;
    LandingSceneController* landingSceneController = nullptr;
    NewTopPanelButtonAnimation* topPanelButtonAnimation = nullptr;
    // The installed version, as the store shows it ("1.4.2").
    std::string applicationVersion;
    std::string newGameVersion;
    bool shouldProcessSongItemClick = true;
    std::vector<std::string> surpriseGiftPositions;
    std::vector<std::string> surpriseGiftRewardData;

    // The cards built so far (recycled as the list scrolls, so at most a screenful and a margin).
    std::vector<NewSongItemView*> songItems;
    std::vector<NewSongItemView*> listAllSongItems, listHotSongItems, listNewSongItems;
    std::vector<HomeListEntry> entries;

    // Fired when a song cannot be paid with diamonds (the landing screen opens its diamonds shop).
    static inline std::function<void()> OnBuySongWithDisk;

    // The list in order: special entries stand before the song of their catalogue index.
    static std::vector<HomeListEntry> SpawnSongsItem(size_t songCount, const SpawnSettings& settings);
    // The song the last-played entry shows: this session's, else the game record's (by containment),
    // else the profile's, else the first of the catalogue.
    static std::optional<SongDataModel> ChooseLastPlayed(const SessionDataModel* session,
                                                         const StoreDataModel& store,
                                                         const std::string& lastPlaySongID,
                                                         const SongDataModel* profileLastPlayed);
    // Compares dotted versions number by number ("1.10" is newer than "1.9"); -1, 0 or 1.
    static int CompareVersions(const std::string& a, const std::string& b);

    void OnSongItemClicked(const SongDataModel& song);
    void ReplayLastSong();
    void OnTryToBuySong(NewSongItemView& item);
    void OnTryToBuySongWithCrowns(NewSongItemView& item);
    void CheckDailyReward(Utils::TimeHelper::DateTime date);
    void CheckForceUpdate();
    void OnWatchAd(NewSongItemView& item);
    void ShowSongInfo(NewSongItemView& item);
    void ShowLevelRanking(NewSongItemView& item);
    void ShowLockedSong(NewSongItemView& item);
    // Every live card shows its song's state again (after a purchase, a run, a login).
    void RefreshAllItems();
    // A catalogue fetched later (the retry of a failed first fetch): the list and last-played again.
    void RebuildList() {
        BuildList();
        ChooseLastPlayedEntry();
    }
    bool listBuilt() const { return listBuilt_; }
    // The card showing a song, when one is built now.
    NewSongItemView* LiveItemOf(const std::string& storeID) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine C_SpawnSongs();
    Platform::Routine C_ShowAds();
    Platform::Routine C_ChooseLastPlayed();
    void ParseSurpriseGiftSettings();
    void BuildList();
    void BindEntry(Platform::RectTransform& row, int index);
    Platform::RectTransform& MakeEntry(int kind);
    void ChooseLastPlayedEntry();
    void ShowTip();
    void OpenHeartsShop();
    void StartDailyRewardCheck();
    bool SocialLoggedIn() const;
    void OnSocialLogin();
    bool started_ = false;
    bool listBuilt_ = false;
    bool waitingForCatalogue_ = false;
};

}  // namespace Vantu::Keyfall
