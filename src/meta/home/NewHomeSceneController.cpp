/*
 * Lays out the song list, starts songs, and drives the tip, the update check, the daily reward and
 * the last-played entry. Start launches a coroutine that polls for the store data, then parses the
 * gift settings and calls BuildList. BuildList turns SpawnSongsItem's entries into rows, which the
 * recycled list fills through MakeEntry and BindEntry. Signals of the cards come back to the
 * handlers below; OnSongItemClicked and ReplayLastSong both set the session's currentLevel before
 * they open the game. They share shouldProcessSongItemClick, which OnEnable sets again.
 */
#include "meta/home/NewHomeSceneController.h"

#include <algorithm>
#include <charconv>

#include "content/audio/AudioManager.h"
#include "core/game/GameConsts.h"
#include "core/game/GameManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedText.h"
#include "core/localization/TextKeys.h"
#include "core/profile/ProfileHelper.h"
#include "core/services/FirebaseRemoteConfig.h"
#include "core/services/PlatformServices.h"
#include "economy/LivesManager.h"
#include "economy/SongUnlockRules.h"
#include "meta/ads/AdItemView.h"
#include "meta/daily/DailyRewardOffer.h"
#include "meta/home/NewLastPlayItem.h"
#include "meta/home/NewSongItemView.h"
#include "meta/landing/LandingSceneController.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecycledList.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

using Platform::PlayerPrefs;
using Remote = Framework::PlatformServices::FirebaseRemoteConfig;

namespace {

// Keeps empty pieces, so that piece j of the positions still pairs with piece j of the rewards.
// "6~" gives "6" and an empty piece; an empty text gives one empty piece.
std::vector<std::string> SplitAtTilde(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        size_t at = text.find('~', from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

// A position piece that is not a whole number (the empty piece after the default's "~") places nothing.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "6a" reads as 6 with `end` before the
    // text's end, and is turned down here. A number too large for int sets ec and is turned down
    // too.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Reads a version into its numbers, without a leading v and without trailing zeros, so that "1.4"
// and "1.4.0" come out alike. "v1.4.0-beta" reads 1, 4, 0, stops at the "-" and is trimmed to 1,
// 4.
std::vector<long> VersionParts(const std::string& text) {
    std::vector<long> parts;
    size_t i = 0;
    if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) i = 1;
    while (i < text.size()) {
        long value = 0;
        bool digits = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            digits = true;
            ++i;
        }
        // A part with no digits counts as 0 and keeps its place: "1..2" gives 1, 0, 2.
        parts.push_back(digits ? value : 0);
        // Anything after a part that is not a dot (a build suffix) ends the version.
        if (i < text.size() && text[i] != '.') break;
        // Steps over the dot, or past the end after the last part, which ends the loop.
        ++i;
    }
    while (!parts.empty() && parts.back() == 0) parts.pop_back();
    return parts;
}

}  // namespace

// Walks the catalogue once and puts the special entries due at index i before song i: gifts first,
// then the coming-soon banner, then the login tile. Positions are catalogue indexes, not rows, so
// special entries do not shift one another. With 3 songs and both a gift and the banner at 1, the
// list is song 0, gift, banner, song 1, song 2. A position at or past songCount places nothing.
std::vector<HomeListEntry> NewHomeSceneController::SpawnSongsItem(size_t songCount, const SpawnSettings& s) {
    std::vector<HomeListEntry> out;
    out.reserve(songCount + 4);
    const auto crownPrices = SongUnlockRules::CrownsUnlockOfCatalogue(songCount);
    // The gift search resumes at the last piece that matched, so the positions must be listed in
    // rising order: a piece before the last match is not looked at again.
    size_t lastMatch = 0;
    bool loginTilePlaced = false;
    for (size_t i = 0; i < songCount; ++i) {
        if (s.showGameListAd) {
            for (size_t j = lastMatch; j < s.surpriseGiftPositions.size(); ++j) {
                auto position = WholeNumber(s.surpriseGiftPositions[j]);
                if (!position || *position != int(i)) continue;
                // The loop goes on after a match, so "6~6" puts two gifts before song 6, each with
                // its own reward.
                lastMatch = j;
                HomeListEntry gift{HomeListEntry::Kind::SurpriseGift};
                // A gift with no reward piece keeps an empty reward, which BindEntry replaces with
                // the default.
                if (j < s.surpriseGiftRewardData.size()) gift.reward = s.surpriseGiftRewardData[j];
                out.push_back(gift);
            }
        }
        // A position of -1 turns the entry off, since i starts at 0.
        if (int(i) == s.songComingSoonPosition) out.push_back({HomeListEntry::Kind::ComingSoon});
        if (int(i) == s.facebookLoginPosition && !s.socialLoggedIn && !loginTilePlaced) {
            out.push_back({HomeListEntry::Kind::FbLogin});
            loginTilePlaced = true;
        }
        HomeListEntry song{HomeListEntry::Kind::Song, int(i)};
        song.crownsUnlock = crownPrices[i];
        out.push_back(song);
    }
    return out;
}

// Returns a copy of the song, or nothing when the session has no last level and the catalogue is
// empty.
std::optional<SongDataModel> NewHomeSceneController::ChooseLastPlayed(
    const SessionDataModel* session, const StoreDataModel& store, const std::string& lastPlaySongID,
    const SongDataModel* profileLastPlayed) {
    // This answer needs no catalogue, so the caller may pass an empty store when the session has a
    // last level.
    if (session && session->lastLevel) return session->lastLevel->songData;
    const auto& songs = store.listAllSongs;
    // The record's text only has to contain a song's storeID, and the first such song in catalogue
    // order wins. Songs with an empty storeID are skipped because an empty string is found in any
    // text.
    if (!lastPlaySongID.empty())
        for (const auto& song : songs)
            if (!song.storeID.empty() && lastPlaySongID.find(song.storeID) != std::string::npos) return song;
    if (profileLastPlayed)
        for (const auto& song : songs)
            if (song.storeID == profileLastPlayed->storeID) return song;
    if (!songs.empty()) return songs.front();
    return std::nullopt;
}

// A missing part counts as 0: "1.4" against "1.4.2" is equal in the first two parts, then 0 < 2
// gives -1.
int NewHomeSceneController::CompareVersions(const std::string& a, const std::string& b) {
    const auto pa = VersionParts(a), pb = VersionParts(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void NewHomeSceneController::Start() {
    // From here on OnEnable chooses the last-played entry itself; for a showing before this, the
    // call below does it.
    started_ = true;
    for (auto* o : listHideInGame)
        if (o) o->SetActive(false);
    listAllSongItems.reserve(LIST_CAPACITY);
    listHotSongItems.reserve(LIST_CAPACITY);
    listNewSongItems.reserve(LIST_CAPACITY);
    // The catalogue may not have arrived yet, so the list is built by a coroutine that waits for
    // it while the rest of the page starts.
    StartCoroutine(C_SpawnSongs());
    StartCoroutine(C_ShowAds());
    CheckForceUpdate();
    StartDailyRewardCheck();
    Utils::AnalyticsHelper::Instance().LogFirstInteraction();
    ChooseLastPlayedEntry();
    ShowTip();  // the page was shown before its references were handed over
}

// Runs at each showing of the page: takes over the shared hooks, allows a song to be started
// again, and brings the list, the tip and the last-played entry up to date.
void NewHomeSceneController::OnEnable() {
    // Captures no page and reads the static handler only when called, so a handler set later is
    // still reached. OnDisable can therefore leave this hook in place.
    SongUnlockRules::OnBuySongWithDisk = [] {
        if (OnBuySongWithDisk) OnBuySongWithDisk();
    };
    // This hook uses the page itself, so it is wrapped in Guard here and cleared in OnDisable.
    SongUnlockRules::OnNeedMoreCrowns = Guard([this](int crowns) {
        std::string format = Utils::LocalizationManager::GetTranslation(Utils::TextKeys::GAIN_CROWN_UNLOCK);
        // If the translation cannot be formatted with the number, the unformatted text is shown
        // instead.
        std::string text = Utils::LocalizedText::Format(format, {std::to_string(crowns)}).value_or(format);
        if (navigation.showMessageBox) navigation.showMessageBox(text);
    });
    // Disconnecting first keeps a single connection even if the page is enabled twice in a row; a
    // second one would lay the list out twice for each login.
    Framework::PlatformServices::PlatformServices::onFbLogin.Disconnect(
        this, &NewHomeSceneController::OnSocialLogin);
    Framework::PlatformServices::PlatformServices::onFbLogin.Connect(this,
                                                                     &NewHomeSceneController::OnSocialLogin);
    shouldProcessSongItemClick = true;
    ShowTip();
    // A login made elsewhere (the profile popup) takes the login tile out of the list.
    if (listBuilt_) {
        const bool hasTile = std::any_of(entries.begin(), entries.end(), [](const HomeListEntry& e) {
            return e.kind == HomeListEntry::Kind::FbLogin;
        });
        // Laying out the list again is only needed when it still holds a login tile that is now
        // out of date.
        if (hasTile && SocialLoggedIn()) BuildList();
    }
    // The first showing chooses it once the page has started (the catalogue may still be on its way).
    if (started_) ChooseLastPlayedEntry();
    // Comes after a possible rebuild, so that it works on the rows now in the list.
    RefreshAllItems();
}

// A login that happens while the page is disabled is not heard here; the tile check in OnEnable
// catches it at the next showing.
void NewHomeSceneController::OnDisable() {
    Framework::PlatformServices::PlatformServices::onFbLogin.Disconnect(
        this, &NewHomeSceneController::OnSocialLogin);
    SongUnlockRules::OnNeedMoreCrowns = nullptr;
}

bool NewHomeSceneController::SocialLoggedIn() const {
    // A missing preference counts as not logged in.
    return PlayerPrefs::GetInt(SOCIAL_LOGGED_IN, 0) == 1;
}

void NewHomeSceneController::OnSocialLogin() {
    // The login tile goes: the list is laid out again without it.
    if (listBuilt_) BuildList();
}

void NewHomeSceneController::ShowTip() {
    auto* config = GameManager::Instance().GameConfigs();
    const bool show = config && config->enableTips && !config->tipsKey.empty();
    if (TipsObj) TipsObj->SetActive(show);
    if (!show || !lbTips) return;
    const auto& keys = config->tipsKey;
    // The emptiness check above matters here: with no keys there would be no valid index to draw.
    const std::string& key = keys[size_t(Platform::Random::Range(0, int(keys.size())))];
    std::string text = Utils::LocalizationManager::GetTranslation(key);
    // A key without a translation is shown as it stands rather than leaving the label blank.
    lbTips->SetText(text.empty() ? key : text);
}

Platform::Routine NewHomeSceneController::C_SpawnSongs() {
    while (!GameManager::Instance().StoreData()) co_await Platform::WaitForSeconds(CATALOGUE_POLL_SECONDS);
    // Must come before BuildList, which copies the parsed pieces into the spawn settings.
    ParseSurpriseGiftSettings();
    BuildList();
}

void NewHomeSceneController::ParseSurpriseGiftSettings() {
    surpriseGiftPositions = SplitAtTilde(Remote::SurpriseGiftPositions);
    surpriseGiftRewardData = SplitAtTilde(Remote::SurpriseGiftConfig);
}

// Lays the whole list out anew from the current store, configuration and login state. The first
// build, a login and RebuildList all come through here; without a store it leaves the old entries
// alone.
void NewHomeSceneController::BuildList() {
    auto* store = GameManager::Instance().StoreData();
    auto* config = GameManager::Instance().GameConfigs();
    if (!store) return;
    SpawnSettings s;
    s.showGameListAd = config && config->showGameListAd;
    s.surpriseGiftPositions = surpriseGiftPositions;
    s.surpriseGiftRewardData = surpriseGiftRewardData;
    // Without a configuration both positions become -1, which matches no song, so neither tile is
    // placed.
    s.songComingSoonPosition = config ? config->songComingSoonPosition : -1;
    s.facebookLoginPosition = config ? config->facebookLoginPosition : -1;
    s.socialLoggedIn = SocialLoggedIn();
    // The entries are replaced before SetRows, because BindEntry looks them up by row index.
    entries = SpawnSongsItem(store->listAllSongs.size(), s);
    // Set even when there is no container: the entries exist, and a later login has to rebuild
    // them.
    listBuilt_ = true;
    if (!songContainer) return;
    // Installed once; later builds only hand over new rows, and the callbacks read the current
    // `entries`.
    if (!songContainer->factory) {
        songContainer->factory = [this](int kind) -> Platform::RectTransform& { return MakeEntry(kind); };
        songContainer->bind = [this](Platform::RectTransform& row, int index) { BindEntry(row, index); };
    }
    std::vector<Platform::RecycledList::Row> rows;
    rows.reserve(entries.size());
    // The kind travels as an int and MakeEntry casts it back. Without entryHeight each row is 200
    // units high.
    for (const auto& e : entries) rows.push_back({int(e.kind), entryHeight ? entryHeight(e.kind) : 200.0f});
    songContainer->SetRows(std::move(rows));
}

// Signals are connected here, when a row is made, and not in BindEntry: a row is bound again as it
// is recycled, and connecting there would add a connection each time. Rows without a
// NewSongItemView come back unwired.
Platform::RectTransform& NewHomeSceneController::MakeEntry(int kind) {
    Platform::RectTransform& row = entryTemplate(HomeListEntry::Kind(kind));
    if (auto* item = row.gameObject().GetComponentInChildren<NewSongItemView>(true)) {
        item->OnSongSelected1.Connect(this, &NewHomeSceneController::OnSongItemClicked);
        item->OnTryToBuySong.Connect(this, &NewHomeSceneController::OnTryToBuySong);
        item->OnTryToBuySongWithCrowns.Connect(this, &NewHomeSceneController::OnTryToBuySongWithCrowns);
        item->OnWatchAd.Connect(this, &NewHomeSceneController::OnWatchAd);
        item->OnShowInfo.Connect(this, &NewHomeSceneController::ShowSongInfo);
        item->OnShowRanking.Connect(this, &NewHomeSceneController::ShowLevelRanking);
        item->OnShowLocked.Connect(this, &NewHomeSceneController::ShowLockedSong);
        songItems.push_back(item);
        listAllSongItems.push_back(item);
        listHotSongItems.push_back(item);
    }
    return row;
}

// Fills a row for the entry at `index`. The row may have shown another entry before, so its name,
// price, number and model are all set again. The coming-soon and login rows have nothing to fill
// in.
void NewHomeSceneController::BindEntry(Platform::RectTransform& row, int index) {
    if (index < 0 || index >= int(entries.size())) return;
    const HomeListEntry& entry = entries[size_t(index)];
    auto* store = GameManager::Instance().StoreData();
    if (entry.kind == HomeListEntry::Kind::Song) {
        auto* item = row.gameObject().GetComponentInChildren<NewSongItemView>(true);
        // Entries hold catalogue indexes from the last BuildList. If the store has since become
        // shorter, an index can lie past its end, and the row is then left as it was.
        if (!item || !store || entry.songIndex >= int(store->listAllSongs.size())) return;
        const SongDataModel& song = store->listAllSongs[size_t(entry.songIndex)];
        // Scripts and tests find a card by the song it shows.
        row.gameObject().SetName("song_" + song.storeID);
        item->crownsUnlock = entry.crownsUnlock;
        // Cards count from one: catalogue index 0 is given number 1.
        item->SetIndex(entry.songIndex + 1);
        item->SetModel(song);
    } else if (entry.kind == HomeListEntry::Kind::SurpriseGift) {
        // The entry's own advertisement and reward; the pill shows the amount and its kind.
        auto* gift = row.gameObject().GetComponentInChildren<AdItemView>(true);
        if (!gift) return;
        // The reward is set first because the pill's amount and icon below are read back from the
        // gift.
        gift->SetRewardData(entry.reward.empty() ? AdItemView::DEFAULT_REWARD : entry.reward);
        if (auto* label = row.gameObject().FindChild("rewardPill/lbReward"))
            if (auto* text = label->GetComponent<Platform::Label>())
                text->SetText("+" + std::to_string(gift->RewardAmount()));
        if (auto* icon = row.gameObject().FindChild("rewardPill/icon"))
            if (auto* image = icon->GetComponent<Platform::Image>())
                image->sprite = gift->RewardsDiamonds() ? "diamond" : "heart";
    }
}

// Looks only through the rows the list holds now, so a song scrolled away gives null even though
// it is in the catalogue.
NewSongItemView* NewHomeSceneController::LiveItemOf(const std::string& storeID) const {
    if (!songContainer) return nullptr;
    for (auto& [index, row] : songContainer->LiveRows())
        if (auto* item = row->gameObject().GetComponentInChildren<NewSongItemView>(true))
            if (item->HasModel() && item->Model().storeID == storeID) return item;
    return nullptr;
}

void NewHomeSceneController::RefreshAllItems() {
    if (!songContainer) return;
    for (auto& [index, row] : songContainer->LiveRows())
        if (auto* item = row->gameObject().GetComponentInChildren<NewSongItemView>(true))
            if (row->gameObject().activeInHierarchy()) item->RefreshItemView();
}

Platform::Routine NewHomeSceneController::C_ShowAds() {
    // The configuration is read after the wait, so one that arrives within those seconds still
    // counts.
    co_await Platform::WaitForSeconds(ADS_DELAY_SECONDS);
    auto* config = GameManager::Instance().GameConfigs();
    if (!config || config->showFullscreenAds.empty() || !config->showFullscreenAds.front()) co_return;
    // The three lists may differ in length; an empty one gives an empty string instead of a read
    // past its end.
    auto first = [](const std::vector<std::string>& list) {
        return list.empty() ? std::string() : list.front();
    };
    if (navigation.openAdsPopup)
        navigation.openAdsPopup(first(config->adsImages), first(config->adsMessages), first(config->adsURL));
}

void NewHomeSceneController::CheckForceUpdate() {
    auto* versions = GameManager::Instance().VersionsData();
    if (!versions) return;
    // Kept even when the comparison below is skipped for want of an installed version.
    newGameVersion = versions->androidgameversion;
    if (newGameVersion.empty() || applicationVersion.empty()) return;
    // Versions are compared part by part as numbers: as plain text "1.10" would sort before "1.9" and
    // every player of 1.10 would be told to update.
    if (CompareVersions(applicationVersion, newGameVersion) < 0 && navigation.showPopup)
        navigation.showPopup("ForceUpdate");
}

// Finds the time by which the reward is judged. The server's clock is preferred; UtcNow is used
// when no server clock is connected or when asking it fails, so a failed request does not cost the
// player the offer.
void NewHomeSceneController::StartDailyRewardCheck() {
    if (!DailyRewardOffer::ReadyToOffer()) return;
    if (!navigation.serverTime) {
        CheckDailyReward(Utils::TimeHelper::UtcNow());
        return;
    }
    navigation.serverTime(Guard([this](double seconds) {
                              CheckDailyReward(Utils::TimeHelper::UnixTimeStampToDateTime(seconds));
                          }),
                          Guard([this](const std::string& error) {
                              Platform::Log::Error(error);
                              CheckDailyReward(Utils::TimeHelper::UtcNow());
                          }));
}

void NewHomeSceneController::CheckDailyReward(Utils::TimeHelper::DateTime date) {
    auto* profile = ProfileHelper::InstanceOrNull();
    if (!profile) return;
    // Decide weighs the profile's stored reward date against the given time; an empty result means
    // nothing is shown.
    auto offer = DailyRewardOffer::Decide(profile->DailyRewardDate(), date);
    if (offer && navigation.showDailyReward) navigation.showDailyReward(*offer);
}

void NewHomeSceneController::ChooseLastPlayedEntry() {
    if (!itemLastPlay) return;
    auto& game = GameManager::Instance();
    // The session's last level is enough by itself; only without it does the choice have to wait
    // for the catalogue.
    if (!(game.SessionData() && game.SessionData()->lastLevel) && !game.StoreData()) {
        // The flag keeps one waiting coroutine at a time, however often the page is shown before
        // the catalogue arrives.
        if (!waitingForCatalogue_) StartCoroutine(C_ChooseLastPlayed());
        return;
    }
    // Stands in for a missing store when the session alone decides.
    static const StoreDataModel kEmpty;
    auto* profile = ProfileHelper::InstanceOrNull();
    auto song = ChooseLastPlayed(game.SessionData(), game.StoreData() ? *game.StoreData() : kEmpty,
                                 game.GameData() ? game.GameData()->lastPlaySongID : std::string(),
                                 profile ? profile->LastPlayedSong() : nullptr);
    if (song) itemLastPlay->Show(*song);
}

Platform::Routine NewHomeSceneController::C_ChooseLastPlayed() {
    waitingForCatalogue_ = true;
    while (!GameManager::Instance().StoreData()) co_await Platform::WaitForSeconds(CATALOGUE_POLL_SECONDS);
    // Cleared before the choice is made, so that a later call can wait again if it has to.
    waitingForCatalogue_ = false;
    ChooseLastPlayedEntry();
}

void NewHomeSceneController::OpenHeartsShop() {
    if (landingSceneController) landingSceneController->OnTopBarHeartButtonClicked();
}

// Checks hearts, then the one-song flag, then prepares the session and opens the game. A card
// touch and a watched advertisement both come through here.
void NewHomeSceneController::OnSongItemClicked(const SongDataModel& song) {
    // Tested before the flag is taken: a player sent to the shop can touch a song again without
    // leaving the page.
    if (!Utils::LivesManager::Instance().CanPlaySong()) {
        OpenHeartsShop();
        return;
    }
    // One song per showing of the page: a second touch in the same frame starts nothing.
    if (!shouldProcessSongItemClick) return;
    shouldProcessSongItemClick = false;
    auto& game = GameManager::Instance();
    if (!game.SessionData()) game.SetSessionData(std::make_shared<SessionDataModel>());
    auto level = std::make_shared<LevelDataModel>();
    level->songData = song;
    // Set before openMainGame, so that the chosen song is in the session when the game opens.
    game.SessionData()->currentLevel = level;
    Utils::AnalyticsHelper::Instance().LogClickItem("Play song in HOME");
    if (navigation.openMainGame) navigation.openMainGame();
    Utils::AudioManager::Instance().PlaySfx(0);  // silent while the player muted the effects
}

// Plays the song of the last-played entry after the same heart and one-song checks as a card
// touch, but first makes sure that the song is unlocked by stars or by purchase.
void NewHomeSceneController::ReplayLastSong() {
    if (!itemLastPlay || !itemLastPlay->model) return;
    const SongDataModel& song = *itemLastPlay->model;
    auto* profile = ProfileHelper::InstanceOrNull();
    const int stars = profile ? profile->TotalStars() : 0;
    auto* bought = profile ? profile->ListBoughtSongs() : nullptr;
    // A requirement of 0 lets everyone in, and a negative one means that stars never unlock the
    // song. With 20 required, 25 stars pass and 19 do not. Without a profile the count is 0 and
    // nothing is bought.
    const bool byStars = song.starsToUnlock >= 0 && stars >= song.starsToUnlock;
    const bool isBought = bought && std::find(bought->begin(), bought->end(), song.storeID) != bought->end();
    if (!byStars && !isBought) {
        if (navigation.showPopup) navigation.showPopup("SongLockedPopup");
        return;
    }
    if (!Utils::LivesManager::Instance().CanPlaySong()) {
        OpenHeartsShop();
        return;
    }
    if (!shouldProcessSongItemClick) return;
    shouldProcessSongItemClick = false;
    auto& game = GameManager::Instance();
    if (!game.SessionData()) game.SetSessionData(std::make_shared<SessionDataModel>());
    auto* session = game.SessionData();
    if (session->lastLevel) {
        // The level of the last run is used again as the same object; a new one is made only when
        // this session has none.
        session->currentLevel = session->lastLevel;
        Utils::AnalyticsHelper::Instance().LogClickItem("Replay last song");
    } else {
        auto level = std::make_shared<LevelDataModel>();
        level->songData = song;
        session->currentLevel = level;
    }
    if (navigation.openMainGame) navigation.openMainGame();
}

void NewHomeSceneController::OnTryToBuySong(NewSongItemView& item) {
    SongUnlockRules::BuySongWithDiamonds(item.Model());
    // Runs whatever came of the purchase, so the card shows the song's state as it is now.
    item.RefreshItemView();
}

void NewHomeSceneController::OnTryToBuySongWithCrowns(NewSongItemView& item) {
    // The price is the one BindEntry put on this card, so it belongs to the song shown now.
    SongUnlockRules::UnlockSongWithCrowns(
        item.Model(), {item.crownsUnlock, item.unlockWithCrown, item.unlockWithDiscsCrown});
    item.RefreshItemView();
}

void NewHomeSceneController::ShowSongInfo(NewSongItemView& item) {
    if (navigation.showSongInfo) navigation.showSongInfo(item.Model(), item.trivia);
}

// Prefers the popup that says what unlocks the song, and falls back to the plain one when that is
// not connected.
void NewHomeSceneController::ShowLockedSong(NewSongItemView& item) {
    if (navigation.showLockedSong)
        navigation.showLockedSong(item.UnlockHint());
    else if (navigation.showPopup)
        navigation.showPopup("SongLockedPopup");
}

void NewHomeSceneController::ShowLevelRanking(NewSongItemView& item) {
    if (navigation.openLevelRanking) navigation.openLevelRanking(item.Model());
}

void NewHomeSceneController::OnWatchAd(NewSongItemView& item) {
    // Copied, not referenced: the advertisement ends later, and by then the recycled card may show
    // another song.
    const SongDataModel song = item.Model();
    auto done = Guard([this, song](bool watched) {
        if (!watched) {
            if (navigation.showPopup) navigation.showPopup("NoAdsPopup");
            return;
        }
        Utils::AnalyticsHelper::Instance().LogTrySong(song.name);
        // Set before OnSongItemClicked, which may open the game at once.
        GameConsts::isPlayingLockedSong = true;
        OnSongItemClicked(song);
    });
    if (navigation.playTrialAd)
        navigation.playTrialAd(done);
    else
        done(false);
}

}  // namespace Vantu::Keyfall
