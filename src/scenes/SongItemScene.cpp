/*
 * Builds three kinds of entry for the song list: the song card, the coming-soon banner and the
 * surprise gift. The card and the gift each get a view component first; the builders then create
 * the children, store them in the view's fields and point the buttons at its methods. Fixed
 * captions are set here, while titles, prices and results start empty or greyed for the view to
 * fill. Parts that depend on the song's state are all created up front and switched on or off
 * later, so a card can change from locked to unlocked without being rebuilt.
 */
#include "scenes/SongItemScene.h"

#include "core/localization/TextKeys.h"
#include "economy/LockedSongManager.h"
#include "meta/ads/AdItemView.h"
#include "meta/home/NewSongItemView.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "scenes/FittedLabel.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
namespace Keys = Utils::TextKeys;

namespace {
constexpr float kPoster = 164;
constexpr float kInset = 18;
// 18 of inset, 164 for the poster and 28 of gap put the left edge of the texts at 210.
constexpr float kTextLeft = kInset + kPoster + 28;
constexpr float kActionWidth = 236;
constexpr float kActionHeight = 104;
// Three stars with two gaps of 8 need 3 * 46 + 16 = 154, the width given to the star and crown
// panels.
constexpr float kStar = 46;
// The information and ranking buttons stand one over the other between the text and the action.
constexpr float kSmallButton = 56;
constexpr float kSmallColumn = kActionWidth + kInset + 8 + 18 + kSmallButton / 2;
// Space kept free on the right of the texts: 236 + 18 + 8 + 18 + 56 + 16 = 352. It covers the
// action button, the small buttons and the gaps around them, so a long title does not run under
// them.
constexpr float kTextRight = kActionWidth + kInset + 8 + 18 + kSmallButton + 16;

// Aligns left by default, so captions inside buttons and ribbons have to ask for the centre.
Label& Text(RectTransform& box, const char* font, float size, Color color, const std::string& text, float min,
            TextAlignment alignment = TextAlignment::Left) {
    return FittedLabel(box, font, size, color, text, min, alignment);
}

// A corner ribbon: hot, new or popular.
GameObject& Banner(RectTransform& card, const char* name, const char* key, Color color) {
    // All ribbons take the same corner, 12 in and 12 down, so two shown at once would cover each
    // other. Each is returned switched off, for the view to show the one that applies.
    auto& banner = card.Child(name).Anchored(Anchor::TopLeft, {kInset - 6, -kInset + 6}).Size(124, 44);
    banner.With<Image>(Look{"ui_pill", color, false});
    auto& caption = banner.Child("lbBanner").Anchored(Anchor::Stretch).Margins(8, 0, 8, 0);
    Text(caption, Font::LatinBold, 28, P::WHITE, SceneTexts::Get(key), 18, TextAlignment::Center);
    banner.gameObject().SetActive(false);
    return banner.gameObject();
}
// Unlocked: the best result in stars (or crowns) and the play button.
void BuildUnlockedGroup(RectTransform& card, NewSongItemView& item) {
    // This group stays switched on after building while the locked one is switched off, so a new
    // card looks unlocked until the view decides otherwise.
    auto& unlocked = card.Child("unlockedGroup").Anchored(Anchor::Stretch);
    unlocked.Bind(item.unlockedGroup);
    auto& stars =
        unlocked.Child("starPanel").Anchored(Anchor::BottomLeft, {kTextLeft, 24}).Size(3 * kStar + 16, kStar);
    stars.Bind(item.starPanel);
    // The crowns lie exactly over the stars, as alternatives for the same result. The crowns are
    // switched off below, which makes stars the starting look.
    auto& crowns = unlocked.Child("crownPanel")
                       .Anchored(Anchor::BottomLeft, {kTextLeft, 24})
                       .Size(3 * kStar + 16, kStar);
    crowns.Bind(item.crownPanel);
    // The pictures stand at 0, 54 and 108, and the last ends at 154, the panel's full width. The
    // view's `stars` and `crowns` are written by index, so each needs room for three.
    for (int i = 0; i < 3; ++i) {
        stars.Child("star" + std::to_string(i))
            .Anchored(Anchor::Left, {i * (kStar + 8), 0})
            .Size(kStar, kStar)
            .With<Image>(Look{NewSongItemView::STAR_GREYED, Color::FromRGB(0xc9cfdc), false})
            .Bind(item.stars[size_t(i)]);
        crowns.Child("crown" + std::to_string(i))
            .Anchored(Anchor::Left, {i * (kStar + 8), 0})
            .Size(kStar, kStar)
            .With<Image>(Look{NewSongItemView::CROWN_GREYED, Color::FromRGB(0xc9cfdc), false})
            .Bind(item.crowns[size_t(i)]);
    }
    crowns.gameObject().SetActive(false);
    auto& play = unlocked.Child("playButton")
                     .Anchored(Anchor::Right, {-kInset - 8, 0})
                     .Size(kActionWidth, kActionHeight);
    // Playing has its own handler, OnSongItemClicked, apart from the OnCardClicked that the rest
    // of the card uses.
    play.With<Button>(Look{"ui_pill", P::BLUE}).OnClick(&item, &NewSongItemView::OnSongItemClicked);
    Text(play.Child("lbPlay").Anchored(Anchor::Stretch).Margins(16, 0, 16, 0), Font::LatinBold, 46, P::WHITE,
         SceneTexts::Get(Keys::BTN_PLAY), 28, TextAlignment::Center);
}

// Locked: what is missing, and the price or the try.
void BuildLockedGroup(RectTransform& card, NewSongItemView& item) {
    // Holds the missing-stars line, the price button and, under it, either the try button or the
    // locked text.
    auto& locked = card.Child("lockedGroup").Anchored(Anchor::Stretch);
    locked.Bind(item.lockedGroup);
    locked.gameObject().SetActive(false);
    auto& missing = locked.Child("lblDeficientStar").Anchored(Anchor::BottomStretch, {0, 22}).Height(44);
    missing.Margins(kTextLeft, 0, kTextRight, 0);
    item.lblDeficientStar = &Text(missing, Font::Latin, 32, P::GOLD_DEEP, "", 22);
    // The manager sits on the locked group's own object. It gets the try button and the locked
    // text further down, and the view keeps a pointer to it, so all three have to be set before
    // the card is used.
    auto& trial = locked.gameObject().AddComponent<LockedSongManager>();
    item.lockedSongManager = &trial;
    auto& buy = locked.Child("buyButton").Anchored(Anchor::Right, {-kInset - 8, 26}).Size(kActionWidth, 88);
    buy.With<Button>(Look{"ui_pill", P::PANEL_SOFT}).OnClick(&item, &NewSongItemView::OnSongBuyItemClicked);
    buy.Child("disc")
        .Anchored(Anchor::Left, {18, 0})
        .Size(56, 56)
        .With<Image>(Look{"diamond", Color::white(), false})
        .Bind(item.disc);
    Text(buy.Child("priceRuby").Anchored(Anchor::Stretch).Margins(80, 0, 16, 0), Font::LatinBold, 42,
         P::TEXT_DARK, "", 26)
        .alignment = TextAlignment::Left;
    // Finds the label's rectangle again by its name to bind it to the view. The result is used
    // without a check, so this name and the one given to the child just above have to change
    // together.
    buy.gameObject().FindChild("priceRuby")->GetComponent<RectTransform>()->Bind(item.priceRuby);
    auto& tryButton =
        locked.Child("btnPlayWithAds").Anchored(Anchor::Right, {-kInset - 8, -44}).Size(kActionWidth, 64);
    tryButton.With<Button>(Look{"ui_pill", P::GRADE_SABASH})
        .OnClick(&item, &NewSongItemView::OnWatchADClicked);
    Text(tryButton.Child("lbTry").Anchored(Anchor::Stretch).Margins(12, 0, 12, 0), Font::LatinBold, 34,
         P::WHITE, SceneTexts::Get(Keys::BTN_TRY_WITH_AD), 20, TextAlignment::Center);
    trial.btnPlayWithAds = &tryButton.gameObject();
    // Takes the same rectangle as the try button, because the two replace each other. The text
    // starts visible and the button hidden; LockedSongManager holds both and can swap them.
    auto& lockedText =
        locked.Child("lockedText").Anchored(Anchor::Right, {-kInset - 8, -44}).Size(kActionWidth, 64);
    Text(lockedText, Font::Latin, 30, P::TEXT_MUTED, SceneTexts::Get(Keys::LB_LOCKED), 20,
         TextAlignment::Center);
    trial.lockedText = &lockedText.gameObject();
    tryButton.gameObject().SetActive(false);
}

}  // namespace

// The whole card is a button, with smaller buttons on top of it for the actions of their own. The
// caller gets the card's rectangle back and reaches the rest through the NewSongItemView on it.
RectTransform& SongItemScene::BuildSongCard(RectTransform& parent, Color background) {
    auto& card = parent.Child("songItem").Anchored(Anchor::TopStretch).Height(CARD_HEIGHT);
    card.With<Button>(Look{"ui_card", background});
    // Added before any child is made, since the children are bound to this view's fields as they
    // are created.
    auto& item = card.gameObject().AddComponent<NewSongItemView>();
    card.OnClick(&item, &NewSongItemView::OnCardClicked);

    // The poster: a rounded square; the player's own songs get their title drawn on a tint instead.
    auto& poster = card.Child("poster").Anchored(Anchor::Left, {kInset, 0}).Size(kPoster, kPoster);
    // Until a picture is set, the poster shows as a plain tinted square.
    poster.With<Image>(Look{"ui_card", P::BOARD_BOTTOM, false}).Bind(item.poster);
    // Below the banner's corner, which may sit over the poster's top.
    auto& posterTitle = poster.Child("lbPosterTitle").Anchored(Anchor::Stretch).Margins(12, 34, 12, 10);
    // Wraps within the square, since a song's title may be longer than one line of the poster; it
    // stays off for songs that have a picture.
    Text(posterTitle, Font::LatinBold, 34, P::WHITE, "", 20, TextAlignment::Center).wrap = true;
    posterTitle.Bind(item.lbPosterTitle);
    posterTitle.gameObject().SetActive(false);
    // The loading ring is left switched on, so the view has to hide it once the poster is settled.
    auto& loading = poster.Child("posterLoading").Anchored(Anchor::Center).Size(56, 56);
    loading.With<Image>(Look{"ui_ring", P::SLATE.WithAlpha(0.6f), false}).Bind(item.posterLoading);

    item.bannerHot = &Banner(card, "bannerHot", Keys::LB_BANNER_HOT, P::GIFT);
    item.bannerNew = &Banner(card, "bannerNew", Keys::LB_BANNER_NEW, P::GRADE_SABASH);
    item.bannerPopuplar = &Banner(card, "bannerPopular", Keys::LB_BANNER_POPULAR, P::GOLD_DEEP);

    // Title and composer, then the best result under them.
    auto& title = card.Child("lbTitle").Anchored(Anchor::TopStretch, {0, -30}).Height(60);
    title.Margins(kTextLeft, 0, kTextRight, 0);
    item.lbTitle = &Text(title, Font::LatinBold, 48, P::TEXT_DARK, "", 20);
    auto& author = card.Child("lbAuthor").Anchored(Anchor::TopStretch, {0, -92}).Height(44);
    author.Margins(kTextLeft, 0, kTextRight, 0);
    item.lbAuthor = &Text(author, Font::Latin, 36, P::TEXT_MUTED, "", 24);

    BuildUnlockedGroup(card, item);
    BuildLockedGroup(card, item);

    // The composer's line opens the credits over the card's middle; a touch on them closes them.
    author.With<Button>(Look{"white", P::WHITE.WithAlpha(0), true})
        .OnClick(&item, &NewSongItemView::OnCreditsButton);
    // The label sits on the same rectangle as the button, so it is allowed to take the touch too.
    author.Get<Label>().raycastTarget = true;
    // Starts 12 left of the text column, at 198, and ends 352 from the right edge. It hides the
    // texts and the stars while the action button stays uncovered.
    auto& credits =
        card.Child("song_InfoPanel").Anchored(Anchor::Stretch).Margins(kTextLeft - 12, 14, kTextRight, 14);
    // The composer's line and the panel call the same method, so OnCreditsButton has to serve for
    // opening as well as closing.
    credits.With<Button>(Look{"ui_card", P::INK_TOP}).OnClick(&item, &NewSongItemView::OnCreditsButton);
    auto& creditsText = credits.Child("lbCredits").Anchored(Anchor::Stretch).Margins(22, 10, 22, 10);
    Text(creditsText, Font::Latin, 32, P::WHITE, "", 20).wrap = true;
    // The view's song_InfoPanel gets the label for the text and the object to switch; both are
    // needed before the first touch on the composer's line.
    item.song_InfoPanel.lbCredits = &creditsText.Get<Label>();
    item.song_InfoPanel.panel = &credits.gameObject();
    credits.gameObject().SetActive(false);

    // The information button opens the song's credits popup.
    auto& info = card.Child("infoButton")
                     .Anchored(Anchor::Right, {-kSmallColumn, 36})
                     .Size(kSmallButton, kSmallButton);
    info.With<Button>(Look{"ui_circle", P::PANEL_SOFT}).OnClick(&item, &NewSongItemView::ShowInfoPanel);
    Text(info.Child("lbInfo").Anchored(Anchor::Stretch), Font::LatinBold, 34, P::TEXT_MUTED, "i", 20,
         TextAlignment::Center);
    // Beside it, the song's own ranking.
    auto& ranking = card.Child("rankingButton")
                        .Anchored(Anchor::Right, {-kSmallColumn, -36})
                        .Size(kSmallButton, kSmallButton);
    // The two small buttons stand 36 above and 36 below the middle. At 56 high each, that leaves
    // 16 between them.
    ranking.With<Button>(Look{"ui_circle", P::PANEL_SOFT}).OnClick(&item, &NewSongItemView::ShowLevelRanking);
    ranking.Child("icon")
        .Anchored(Anchor::Center)
        .Size(38, 38)
        .With<Image>(Look{"trophy", Color::white(), false});
    return card;
}

// A plain banner with a fixed text: it has no view component and no button, so it needs no further
// setup after being built.
RectTransform& SongItemScene::BuildComingSoon(RectTransform& parent) {
    auto& banner = parent.Child("comingSoonView").Anchored(Anchor::TopStretch).Height(BANNER_HEIGHT);
    banner.With<Image>(Look{"ui_card", P::INK_TOP, false});
    banner.Child("note")
        .Anchored(Anchor::Left, {36, 0})
        .Size(84, 84)
        .With<Image>(Look{"music_note", Color::white(), false});
    // The text starts at 150, after the note, which covers 36 to 120, and a gap of 30.
    auto& text = banner.Child("lbComingSoon").Anchored(Anchor::Stretch).Margins(150, 0, 36, 0);
    Text(text, Font::LatinBold, 46, P::WHITE, SceneTexts::Get(Keys::LB_COMING_SOON_BANNER), 28);
    return banner;
}

// The whole entry is one button that starts the ad through its AdItemView; the box and the reward
// pill are only decoration on it.
RectTransform& SongItemScene::BuildSurpriseGift(RectTransform& parent) {
    auto& gift = parent.Child("surpriseGift").Anchored(Anchor::TopStretch).Height(GIFT_HEIGHT);
    auto& ad = gift.gameObject().AddComponent<AdItemView>();
    gift.With<Button>(Look{"ui_card", P::GIFT}).OnClick(&ad, &AdItemView::ClickOnShowAd);
    // A gift box: a ribbon over a rounded square.
    auto& box = gift.Child("giftBox").Anchored(Anchor::Left, {32, 0}).Size(100, 100);
    box.With<Image>(Look{"ui_card", P::WHITE.WithAlpha(0.25f), false});
    // The upright band is 18 wide over the full height and the next one 18 high over the full
    // width, so they cross in the middle of the box at whatever size it has.
    box.Child("ribbon").Anchored(Anchor::CenterStretch).Width(18).With<Image>(Look{"white", P::WHITE, false});
    box.Child("ribbonAcross")
        .Anchored(Anchor::MiddleStretch)
        .Height(18)
        .With<Image>(Look{"white", P::WHITE, false});
    // The margins keep the texts between the two side pieces: the box ends at 132 and the pill
    // begins 272 from the right edge, with 28 of gap on either side.
    auto& title =
        gift.Child("lbGift").Anchored(Anchor::TopStretch, {0, -28}).Height(60).Margins(160, 0, 300, 0);
    Text(title, Font::LatinBold, 46, P::WHITE, SceneTexts::Get(Keys::LB_SURPRISE_GIFT), 28);
    auto& tip =
        gift.Child("lbTips").Anchored(Anchor::BottomStretch, {0, 28}).Height(48).Margins(160, 0, 300, 0);
    // Kept in the view because the tip changes; it is empty until the view writes it.
    ad.lbTips = &Text(tip, Font::Latin, 34, P::WHITE, "", 22);
    auto& pill = gift.Child("rewardPill").Anchored(Anchor::Right, {-32, 0}).Size(240, 96);
    pill.With<Image>(Look{"ui_pill", P::WHITE.WithAlpha(0.22f), false});
    pill.Child("icon")
        .Anchored(Anchor::Left, {20, 0})
        .Size(64, 64)
        .With<Image>(Look{"heart", Color::white(), false});
    Text(pill.Child("lbReward").Anchored(Anchor::Stretch).Margins(90, 0, 16, 0), Font::LatinBold, 44,
         P::WHITE, "", 26, TextAlignment::Center);
    return gift;
}

}  // namespace Vantu::Keyfall
