/*
 * Draws one song on a reusable card and turns touches on it into signals for whoever is connected.
 * SetModel stores the song, RefreshItemView fills the texts and asks SongUnlockRules whether the
 * locked or unlocked side shows, and LoadPoster fetches the picture separately. The unlock result
 * stays in state_, which UnlockHint and the accessors read until the next refresh. posterRequest_
 * and timeOutCount belong to the song on display and are renewed before a new poster is requested.
 */
#include "meta/home/NewSongItemView.h"

#include <algorithm>
#include <cctype>

#include "content/catalogue/LocalCatalogue.h"
#include "content/posters/PostersContainer.h"
#include "core/game/GameConsts.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedText.h"
#include "economy/HighScoreManager.h"
#include "economy/LockedSongManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

namespace {
// Objects already in the wanted state are left alone, so repeated refreshes cost little, and a
// null pointer is accepted because a card may lack some parts.
void Show(Platform::GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}
void SetLabel(Platform::Label* label, const std::string& text) {
    if (label && label->text != text) label->SetText(text);
}
// A key with no translation falls back to the bare number, and a format that cannot be filled is
// shown as it stands, so the line is not lost in either case.
std::string Translated(const char* key, int amount) {
    std::string format = Utils::LocalizationManager::GetTranslation(key);
    if (format.empty()) return std::to_string(amount);
    return Utils::LocalizedText::Format(format, {std::to_string(amount)}).value_or(format);
}
bool IsTimeOut(const std::string& message) {
    std::string lower = message;
    // Lowercasing a copy makes the match ignore case. The unsigned char parameter matters because
    // tolower is undefined for negative values other than EOF, which plain char can yield for
    // non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("timed out") != std::string::npos;
}
}  // namespace

void NewSongItemView::Start() {
    // The names a card starts with; a song replaces them before the card is ever seen.
    if (!hasModel_) {
        SetLabel(lbTitle, defaultSongName);
        SetLabel(lbAuthor, defaultAuthorName);
    }
}

void NewSongItemView::SetModel(const SongDataModel& song) {
    // Compared before model_ is replaced. A changed poster address counts as another song, so the
    // picture reloads; an unchanged song keeps its poster and an open credits panel.
    const bool sameSong = hasModel_ && model_.storeID == song.storeID && model_.posterURL == song.posterURL;
    model_ = song;
    hasModel_ = true;
    if (!sameSong) {
        timeOutCount = 0;
        ++posterRequest_;
        // A recycled card must not carry the previous song's open credits panel over to the next
        // one.
        song_InfoPanel.isActive = false;
        Show(song_InfoPanel.panel, false);
    }
    RefreshItemView();
    if (!sameSong) LoadPoster();
}

void NewSongItemView::SetTitle(const std::string& text) {
    SetLabel(lbTitle, text);
}

// Safe to repeat after a purchase or a score change: it redraws texts, lock and banners but never
// reloads the poster.
void NewSongItemView::RefreshItemView() {
    if (!hasModel_) return;
    SetTitle(model_.name);
    SetLabel(lbAuthor, model_.author);
    SetLabel(song_InfoPanel.lbSinger, model_.singerNames);
    SetLabel(song_InfoPanel.lbCast, model_.Actors);
    SetLabel(song_InfoPanel.lbLyricist, model_.lyricist);
    SetLabel(song_InfoPanel.lbMusicDirector, model_.musicDirector);
    SetLabel(song_InfoPanel.lbGenre, model_.Genre);
    SetLabel(song_InfoPanel.lbCredits, CreditsLine(model_));

    // Must be computed before the locked branch below, since UnlockHint reads state_ and not the
    // model's rules.
    state_ = SongUnlockRules::CheckCurrentStarToUnlockSong(model_, Switches());
    Show(lockedGroup, !state_.unlocked);
    Show(unlockedGroup, state_.unlocked);
    if (!state_.unlocked) {
        SetLabel(lblDeficientStar, UnlockHint());
        SetLabel(priceRuby, state_.priceLabel);
        // The label's parent is switched rather than the label, so whatever surrounds the price
        // disappears with it when the song is not for sale.
        if (priceRuby && priceRuby->gameObject().parent())
            priceRuby->gameObject().parent()->SetActive(state_.forSale);
        if (disc) disc->sprite = state_.priceIsCrowns ? CROWN_ACTIVE : "diamond";
        if (lockedSongManager) {
            if (state_.offersTrial) {
                lockedSongManager->ActivePanel(model_);
            } else {
                // A song without a trial offers only its price: no "try later" that never comes.
                Show(lockedSongManager->btnPlayWithAds, false);
                Show(lockedSongManager->lockedText, false);
            }
        }
    }

    Show(bannerHot, model_.type == SongItemType::Hot);
    Show(bannerNew, model_.type == SongItemType::New);
    Show(bannerPopuplar, model_.type == SongItemType::Popular);
    if (state_.unlocked) ShowSongResult();
}

// One crown is enough to replace the stars with the crown panel. Without a score manager both
// results are 0, which shows the star panel with nothing lit.
void NewSongItemView::ShowSongResult() {
    auto* scores = HighScoreManager::InstanceOrNull();
    const int crownsWon = scores ? scores->GetHighScore(model_.storeID, ScoreType::Crown) : 0;
    const int starsWon = scores ? scores->GetHighScore(model_.storeID, ScoreType::Star) : 0;
    Show(crownPanel, crownsWon > 0);
    Show(starPanel, crownsWon <= 0);
    if (crownsWon > 0)
        SetNumCrowns(crownsWon);
    else
        SetNumStars(starsWon);
}

void NewSongItemView::SetNumStars(int n) {
    // During a trial of a locked song the results are not the player's own: they show greyed.
    const char* lit = GameConsts::isPlayingLockedSong ? STAR_GREYED : STAR_ACTIVE;
    // Images fill from the left: n of 2 lights indexes 0 and 1 and greys index 2. Values of 0 or
    // less light none, and values above 3 light all three.
    for (int i = 0; i < 3; ++i)
        if (stars[i]) {
            stars[i]->sprite = i < n ? lit : STAR_GREYED;
            stars[i]->color = i < n && !GameConsts::isPlayingLockedSong ? Platform::Color::white()
                                                                        : Platform::Color::FromRGB(0xc9cfdc);
        }
}

// Follows the same rule as SetNumStars, including the grey look during a trial; sprite and tint
// must change together, or a reused image would keep the old tint.
void NewSongItemView::SetNumCrowns(int n) {
    const char* lit = GameConsts::isPlayingLockedSong ? CROWN_GREYED : CROWN_ACTIVE;
    for (int i = 0; i < 3; ++i)
        if (crowns[i]) {
            crowns[i]->sprite = i < n ? lit : CROWN_GREYED;
            crowns[i]->color = i < n && !GameConsts::isPlayingLockedSong ? Platform::Color::white()
                                                                         : Platform::Color::FromRGB(0xc9cfdc);
        }
}

// Switches the groups directly and leaves state_ untouched, so unlocked() keeps its last computed
// answer until RefreshItemView runs.
void NewSongItemView::ShowUnlockedSong() {
    Show(lockedGroup, false);
    Show(unlockedGroup, true);
    ShowSongResult();
}

std::string NewSongItemView::CreditsLine(const SongDataModel& song) {
    std::string line;
    for (const std::string* part :
         {&song.author, &song.singerNames, &song.Actors, &song.lyricist, &song.musicDirector, &song.Genre}) {
        // A part already contained in the line is skipped, which stops one name filling several
        // roles from repeating. With author "Folk songs", singer "Folk" and genre "Pop", the
        // result is "Folk songs · Pop".
        if (part->empty() || line.find(*part) != std::string::npos) continue;
        if (!line.empty()) line += " \u00b7 ";
        line += *part;
    }
    return line;
}

Platform::Color NewSongItemView::PosterTintOf(const std::string& title) {
    // This is the 32-bit FNV-1a hash; its unsigned arithmetic wraps by definition, so a title
    // gives the same tint on every run, which std::hash does not promise.
    uint32_t h = 2166136261u;
    for (unsigned char c : title) h = (h ^ c) * 16777619u;
    // A saturated hue from the title, dark enough under white text.
    const float hue = float(h % 360) / 60.0f;
    // The whole part of hue picks one of six colour sectors and f is the position within it. A
    // remainder of 200 gives hue 3.33, sector 3 and f 0.33, so the colour is about (0.25, 0.56,
    // 0.72).
    const int i = int(hue) % 6;
    const float f = hue - std::floor(hue), v = 0.72f, p = v * 0.35f, q = v * (1 - 0.65f * f),
                t = v * (1 - 0.65f * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

void NewSongItemView::LoadPoster() {
    const bool ownSong = model_.posterURL.empty() || LocalCatalogue::IsAbsoluteUrl(model_.songURL);
    // The drawn title is switched both ways, because a recycled card may still show it from an own
    // song when the next one has a server poster.
    if (lbPosterTitle) {
        Show(&lbPosterTitle->gameObject(), ownSong);
        if (ownSong) SetLabel(lbPosterTitle, model_.name);
    }
    if (ownSong) {
        if (poster) {
            poster->sprite = "ui_card";
            poster->color = PosterTintOf(model_.name);
        }
        Show(posterLoading, false);
        return;
    }
    // The plain card replaces the old picture before the request goes out, so the previous song's
    // poster is not seen while waiting.
    if (poster) {
        poster->sprite = "ui_card";
        poster->color = Platform::Color::FromRGB(0xd6def0);
    }
    Show(posterLoading, true);
    auto* container = &PostersContainer::Instance();
    // Captured by value, so each callback compares the number from its own request with the
    // current one when the answer arrives.
    const unsigned request = posterRequest_;
    container->TryGetPoster(model_.posterURL, Guard([this, request](const PosterImagePtr& image) {
                                if (request != posterRequest_ || !image) return;
                                if (poster) {
                                    poster->sprite = image->sprite;
                                    poster->color = Platform::Color::white();
                                }
                                Show(posterLoading, false);
                            }),
                            Guard([this, request](const std::string& message) {
                                if (request != posterRequest_) return;
                                // A slow network is worth another try; anything else keeps the plain card.
                                if (IsTimeOut(message) && timeOutCount < MAX_POSTER_RETRIES) {
                                    // posterRequest_ is left unchanged, so the retry's answer is
                                    // still accepted. With a limit of 3, a song makes at most four
                                    // requests before the loading sign is hidden.
                                    ++timeOutCount;
                                    LoadPoster();
                                    return;
                                }
                                Show(posterLoading, false);
                            }));
}

// Sends the song on without looking at the lock; the check for a touch on the card as a whole is
// in OnCardClicked.
void NewSongItemView::OnSongItemClicked() {
    if (hasModel_) OnSongSelected1.Dispatch(model_);
}

void NewSongItemView::OnCardClicked() {
    if (!hasModel_) return;
    // The state the card shows: the player sees a lock, the touch answers the lock.
    if (SongUnlockRules::CheckCurrentStarToUnlockSong(model_, Switches()).unlocked)
        OnSongSelected1.Dispatch(model_);
    else
        OnShowLocked.Dispatch(*this);
}

std::string NewSongItemView::UnlockHint() const {
    if (state_.unlocked) return {};
    // A missing requirement takes precedence over the price. When there is none, the crown price
    // comes from the card's crownsUnlock and the diamond price from the song's pricePrimary.
    if (!state_.missingKey.empty()) return Translated(state_.missingKey.c_str(), state_.missingAmount);
    // Songs sold only for crowns or diamonds: the price button alone does not say it is a price.
    return state_.priceIsCrowns ? Translated(UNLOCK_WITH_CROWNS_KEY, crownsUnlock)
                                : Translated(UNLOCK_WITH_DIAMONDS_KEY, model_.pricePrimary);
}

void NewSongItemView::OnSongBuyItemClicked() {
    if (!hasModel_) return;
    // The card itself is passed, not just the song, so a listener can read the model and also
    // redraw the card.
    if (unlockWithCrown)
        OnTryToBuySongWithCrowns.Dispatch(*this);
    else
        OnTryToBuySong.Dispatch(*this);
    // The rules are evaluated again after the listeners have run, so a purchase they completed
    // during the dispatch opens the card at once.
    RefreshItemView();
}

void NewSongItemView::OnWatchADClicked() {
    if (hasModel_) OnWatchAd.Dispatch(*this);
}

void NewSongItemView::ShowInfoPanel() {
    if (hasModel_) OnShowInfo.Dispatch(*this);
}

// isActive holds the panel's state between touches, and SetModel clears it for a new song, so the
// first touch there always opens the panel.
void NewSongItemView::OnCreditsButton() {
    song_InfoPanel.isActive = !song_InfoPanel.isActive;
    Show(song_InfoPanel.panel, song_InfoPanel.isActive);
}

void NewSongItemView::ShowLevelRanking() {
    if (hasModel_) OnShowRanking.Dispatch(*this);
}

}  // namespace Vantu::Keyfall
