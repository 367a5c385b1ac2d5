#pragma once
// One song card of the home list: title and composer, the poster, the best stars (or crowns once any
// were won), a banner for hot, new and popular songs, and on the right one action — play when the song
// is open, else its price (diamonds or crowns) or a try after an advertisement, with the stars or crowns
// still missing. The card is recycled as the list scrolls: setting Model shows another song.
#include <array>
#include <string>

#include "content/tiles/SongDataModel.h"
#include "economy/SongUnlockRules.h"
#include "events/Signal.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class LockedSongManager;

class NewSongItemView : public Platform::Behaviour {
public:
    static constexpr const char* defaultSongName = "Little Star";
    static constexpr const char* defaultAuthorName = "Folk songs";
    static constexpr int MAX_POSTER_RETRIES = 3;
    static constexpr const char* STAR_ACTIVE = "star_full";
    static constexpr const char* STAR_GREYED = "star_empty";
    static constexpr const char* CROWN_ACTIVE = "crown_full";
    static constexpr const char* CROWN_GREYED = "crown_empty";
    static constexpr const char* UNLOCK_WITH_CROWNS_KEY = "unlock_with_crowns";
    static constexpr const char* UNLOCK_WITH_DIAMONDS_KEY = "unlock_with_diamonds";

    Platform::Label* lbTitle = nullptr;
    Platform::Label* lbAuthor = nullptr;
    Platform::Image* poster = nullptr;
    Platform::GameObject* posterLoading = nullptr;
    // A song without a server poster (the player's own) gets one drawn from its title.
    Platform::Label* lbPosterTitle = nullptr;
    std::array<Platform::Image*, 3> stars{};
    std::array<Platform::Image*, 3> crowns{};
    Platform::GameObject* starPanel = nullptr;
    Platform::GameObject* crownPanel = nullptr;
    Platform::GameObject* bannerHot = nullptr;
    Platform::GameObject* bannerNew = nullptr;
    Platform::GameObject* bannerPopuplar = nullptr;
    Platform::GameObject* lockedGroup = nullptr;
    Platform::GameObject* unlockedGroup = nullptr;
    Platform::Label* lblDeficientStar = nullptr;
    Platform::Label* priceRuby = nullptr;
    Platform::Image* disc = nullptr;  // the price icon: a diamond, or a crown
    LockedSongManager* lockedSongManager = nullptr;

    // The credits panel, opened and closed by its button.
    struct InfoPanel {
        Platform::GameObject* panel = nullptr;
        Platform::Label* lbSinger = nullptr;
        Platform::Label* lbCast = nullptr;
        Platform::Label* lbLyricist = nullptr;
        Platform::Label* lbGenre = nullptr;
        Platform::Label* lbMusicDirector = nullptr;
        // The credits on one line, where the card has room for only one.
        Platform::Label* lbCredits = nullptr;
        bool isActive = false;
    } song_InfoPanel;

    std::string trivia;  // nothing fills it
    int crownsUnlock = SongUnlockRules::DEFAULT_CROWNS_UNLOCK;
    bool unlockWithCrown = false;
    bool unlockWithDiscsCrown = false;
    int timeOutCount = 0;

    Framework::Events::Signal<const SongDataModel&> OnSongSelected1;
    Framework::Events::Signal<NewSongItemView&> OnTryToBuySong;
    Framework::Events::Signal<NewSongItemView&> OnTryToBuySongWithCrowns;
    // The information and ranking buttons, and the trial's play button (the home page connects them).
    Framework::Events::Signal<NewSongItemView&> OnShowInfo;
    Framework::Events::Signal<NewSongItemView&> OnShowRanking;
    Framework::Events::Signal<NewSongItemView&> OnWatchAd;
    // A touch on a locked card: the home page says what unlocks the song.
    Framework::Events::Signal<NewSongItemView&> OnShowLocked;

    const SongDataModel& Model() const { return model_; }
    bool HasModel() const { return hasModel_; }
    void SetModel(const SongDataModel& song);
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    bool unlocked() const { return state_.unlocked; }
    const SongUnlockState& unlockState() const { return state_; }

    void RefreshItemView();
    void ShowSongResult();
    void SetNumStars(int n);
    void SetNumCrowns(int n);
    void SetTitle(const std::string& text);
    void ShowUnlockedSong();

    void OnSongItemClicked();
    // A touch anywhere on the card: an unlocked song plays (as its play button), a locked one only
    // shows what unlocks it — its price and trial stay on their own buttons.
    void OnCardClicked();
    // The line under a locked song's title: what is missing, or what it costs when nothing is.
    std::string UnlockHint() const;
    void OnSongBuyItemClicked();
    void OnWatchADClicked();
    void ShowInfoPanel();
    void ShowLevelRanking();
    // The credits panel's button: the panel opens or closes.
    void OnCreditsButton();

    // The song's credits joined into one line ("Composer · Singer · Genre"), the composer alone when the
    // catalogue has no more.
    static std::string CreditsLine(const SongDataModel& song);
    // The own-song poster's tint, the same for the same title.
    static Platform::Color PosterTintOf(const std::string& title);

protected:
    void Start() override;

private:
    void LoadPoster();
    SongUnlockSwitches Switches() const { return {crownsUnlock, unlockWithCrown, unlockWithDiscsCrown}; }
    SongDataModel model_;
    bool hasModel_ = false;
    int index_ = 0;
    SongUnlockState state_;
    // Poster answers for a song the card no longer shows are dropped.
    unsigned posterRequest_ = 0;
};

}  // namespace Vantu::Keyfall
