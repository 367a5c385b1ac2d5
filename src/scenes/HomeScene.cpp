/*
 * Builds the home page in code: the last-played card at the top, one line below it shared by the
 * tip and the catalogue notice, and the song list over the rest. Build puts the controller on the
 * page and fills its pointers as the parts come into being. The list gets no rows here; instead
 * the controller receives two functions, one giving an entry's height and one building its row,
 * both chosen by the entry's kind. The vertical offsets all derive from the card's and the tip's
 * heights, so changing either constant moves everything under it.
 */
#include "scenes/HomeScene.h"

#include "core/localization/TextKeys.h"
#include "meta/home/CatalogueNotice.h"
#include "meta/home/NewHomeSceneController.h"
#include "meta/home/NewLastPlayItem.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecycledList.h"
#include "platform/ui/ScrollView.h"
#include "scenes/AccountScenes.h"
#include "scenes/FittedLabel.h"
#include "scenes/SceneTexts.h"
#include "scenes/SongItemScene.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
namespace Keys = Utils::TextKeys;

namespace {
// Used for the record's size and again for where the texts beside it begin, so the two stay in
// step.
constexpr float kVinyl = 170;

// FittedLabel centres by default; most texts here sit beside a picture, so this wrapper aligns
// left unless told otherwise.
Label& Text(RectTransform& box, const char* font, float size, Color color, const std::string& text, float min,
            TextAlignment alignment = TextAlignment::Left) {
    return FittedLabel(box, font, size, color, text, min, alignment);
}

// The last-played card: a dark card that stands apart from the list under it.
NewLastPlayItem& BuildLastPlayed(RectTransform& page, NewHomeSceneController& home) {
    auto& card =
        page.Child("itemLastPlay").Anchored(Anchor::TopStretch).Height(HomeScene::LAST_PLAYED_HEIGHT);
    card.With<Image>(Look{"ui_card", P::INK_TOP, false});
    auto& item = card.gameObject().AddComponent<NewLastPlayItem>();
    auto& vinyl = card.Child("imglbSong").Anchored(Anchor::Left, {20, 0}).Size(kVinyl, kVinyl);
    vinyl.With<Image>(Look{"ui_circle", P::INK_EDGE, false}).Bind(item.imglbSong);
    vinyl.Child("loading")
        .Anchored(Anchor::Center)
        .Size(60, 60)
        .With<Image>(Look{"ui_ring", P::SLATE, false});
    item.loading = vinyl.gameObject().FindChild("loading");
    // 20 + 170 + 28 = 218: the texts start 28 units to the right of the record's edge.
    const float left = 20 + kVinyl + 28;
    auto& caption = card.Child("lbLastPlayed").Anchored(Anchor::TopStretch, {0, -22}).Height(40);
    // The right margin of 280 keeps the texts clear of the replay button, which takes 230 units
    // plus its 28 from the edge and so leaves a gap of 22.
    caption.Margins(left, 0, 280, 0);
    Text(caption, Font::Latin, 32, P::CYAN, SceneTexts::Get(Keys::LB_LAST_PLAYED), 22);
    // The three lines are stacked by hand from the card's top: the caption from 22 to 62, the
    // title from 66 to 126, the author from 128 to 170. A taller line means moving those below it.
    auto& title = card.Child("lbSongTitle").Anchored(Anchor::TopStretch, {0, -66}).Height(60);
    title.Margins(left, 0, 280, 0);
    item.lbSongTitle = &Text(title, Font::LatinBold, 50, P::WHITE, "", 30);
    auto& author = card.Child("lbSongAuthor").Anchored(Anchor::TopStretch, {0, -128}).Height(42);
    author.Margins(left, 0, 280, 0);
    item.lbSongAuthor = &Text(author, Font::Latin, 34, P::BOARD_BOTTOM, "", 22);
    auto& replay = card.Child("replayButton").Anchored(Anchor::Right, {-28, 18}).Size(230, 100);
    // The click goes to the page's controller, not to the card's own item.
    replay.With<Button>(Look{"ui_pill", P::BLUE}).OnClick(&home, &NewHomeSceneController::ReplayLastSong);
    Text(replay.Child("lbReplay").Anchored(Anchor::Stretch).Margins(14, 0, 14, 0), Font::LatinBold, 44,
         P::WHITE, SceneTexts::Get(Keys::BTN_REPLAY), 26, TextAlignment::Center);
    auto& best = card.Child("bestRow").Anchored(Anchor::BottomRight, {-28, 18}).Size(230, 44);
    // The caption's right margin of 110 leaves room for the score's 100 units and a gap of 10.
    Text(best.Child("lbBest").Anchored(Anchor::Stretch).Margins(0, 0, 110, 0), Font::Latin, 30,
         P::BOARD_BOTTOM, SceneTexts::Get(Keys::LB_BEST_SCORE), 20, TextAlignment::Right);
    Text(best.Child("lbSongHighScore").Anchored(Anchor::RightStretch).Width(100), Font::LatinBold, 34,
         P::GOLD, "0", 22, TextAlignment::Right)
        .gameObject();
    // Found again by its name, so this string and the one given to Child above must stay the same.
    best.gameObject().FindChild("lbSongHighScore")->GetComponent<RectTransform>()->Bind(item.lbSongHighScore);
    home.itemLastPlay = &item;
    return item;
}

}  // namespace

// The page must not have a NewHomeSceneController yet, as one is added here; a page without
// "lbTitle" is accepted.
NewHomeSceneController& HomeScene::Build(RectTransform& page, LandingSceneController& landing) {
    // The page's title would only repeat the tab's name: the last-played card takes its place.
    if (auto* title = page.gameObject().FindChild("lbTitle")) title->SetActive(false);
    auto& home = page.gameObject().AddComponent<NewHomeSceneController>();
    home.landingSceneController = &landing;
    BuildLastPlayed(page, home);

    // Begins 8 units under the card. The list's top margin adds 12 to the two heights, which
    // leaves 4 units between this line and the list.
    auto& tips =
        page.Child("TipsObj").Anchored(Anchor::TopStretch, {0, -LAST_PLAYED_HEIGHT - 8}).Height(TIP_HEIGHT);
    tips.Bind(home.TipsObj);
    tips.With<Image>(Look{"ui_pill", P::PANEL_SOFT, false});
    tips.Child("icon")
        .Anchored(Anchor::Left, {20, 0})
        .Size(40, 40)
        .With<Image>(Look{"star_full", Color::white(), false});
    // The tip stays on one line, so a long one shrinks from 34 down to 22 instead of wrapping.
    Text(tips.Child("lbTips").Anchored(Anchor::Stretch).Margins(74, 0, 24, 0), Font::Latin, 34, P::TEXT_MUTED,
         "", 22)
        .wrap = false;
    tips.gameObject().FindChild("lbTips")->GetComponent<RectTransform>()->Bind(home.lbTips);
    // Hidden only after its parts are bound, so the controller can fill in and show the line
    // later.
    tips.gameObject().SetActive(false);

    // Over the tip's line: the catalogue could not be fetched (only the built-in songs are listed).
    auto& notice = page.Child("catalogueNotice")
                       .Anchored(Anchor::TopStretch, {0, -LAST_PLAYED_HEIGHT - 8})
                       .Height(TIP_HEIGHT);
    notice.With<Image>(Look{"ui_pill", P::PANEL_SOFT, false});
    auto& noticeLogic = page.gameObject().AddComponent<CatalogueNotice>();  // runs while the line is hidden
    noticeLogic.panel = &notice.gameObject();
    // Rebuilding puts the fetched songs into the list. Holding `home` by reference works because
    // both components sit on the same page object.
    noticeLogic.onFetched = [&home] { home.RebuildList(); };
    // The right margin of 200 clears the retry button, which takes 180 units and 8 from the edge.
    Text(notice.Child("lbCatalogueNotice").Anchored(Anchor::Stretch).Margins(24, 2, 200, 2), Font::Latin, 28,
         P::TEXT_DARK, SceneTexts::Get(Keys::LB_CATALOGUE_UNAVAILABLE), 18)
        .wrap = true;  // two lines read better than one tiny one
    // 12 units less than the line's height leaves 6 above and 6 below the button.
    auto& retry = notice.Child("catalogueRetry").Anchored(Anchor::Right, {-8, 0}).Size(180, TIP_HEIGHT - 12);
    retry.With<Button>(Look{"ui_pill", P::BLUE}).OnClick(&noticeLogic, &CatalogueNotice::Retry);
    Text(retry.Child("lbRetry").Anchored(Anchor::Stretch).Margins(10, 0, 10, 0), Font::LatinBold, 30,
         P::WHITE, SceneTexts::Get(Keys::BTN_RETRY), 18, TextAlignment::Center);
    notice.gameObject().SetActive(false);

    // The list takes the rest of the page; its rows exist only where the player can see them.
    // The tip's line is kept free whether or not a tip shows, so the list does not jump.
    auto& list = page.Child("songList")
                     .Anchored(Anchor::Stretch)
                     .Margins(0, LAST_PLAYED_HEIGHT + TIP_HEIGHT + 12, 0, 0);
    // A clear backdrop takes the touches that land between cards, so a drag started there scrolls too.
    list.With<Image>(Look{"white", P::WHITE.WithAlpha(0), true});
    auto& scroll = list.gameObject().AddComponent<ScrollView>();
    auto& content = list.Child("songContainer").Anchored(Anchor::TopStretch).Height(0);
    scroll.content = &content.gameObject();
    auto& rows = content.gameObject().AddComponent<RecycledList>();
    rows.scroll = &scroll;
    rows.spacing = SongItemScene::SPACING;
    rows.paddingTop = 4;
    rows.paddingBottom = 40;
    home.songContainer = &rows;
    // Tells the height from the kind alone, so no row has to be built to measure it. The cases
    // mirror those of entryTemplate: a new kind belongs in both, or it falls to the default and is
    // treated as a song card.
    home.entryHeight = [](HomeListEntry::Kind kind) {
        switch (kind) {
            case HomeListEntry::Kind::ComingSoon:
                return SongItemScene::BANNER_HEIGHT;
            case HomeListEntry::Kind::SurpriseGift:
                return SongItemScene::GIFT_HEIGHT;
            case HomeListEntry::Kind::FbLogin:
                return SongItemScene::LOGIN_HEIGHT;
            default:
                return SongItemScene::CARD_HEIGHT;
        }
    };
    // A pointer captured by value, since the lambda is called after Build has returned and its
    // locals are gone; the container itself lives on in the page.
    RectTransform* container = &content;
    // The return type is written out because a lambda would otherwise deduce a plain RectTransform
    // and return a copy instead of the row itself.
    home.entryTemplate = [container](HomeListEntry::Kind kind) -> RectTransform& {
        switch (kind) {
            case HomeListEntry::Kind::ComingSoon:
                return SongItemScene::BuildComingSoon(*container);
            case HomeListEntry::Kind::SurpriseGift:
                return SongItemScene::BuildSurpriseGift(*container);
            case HomeListEntry::Kind::FbLogin:
                // This builder hands back the object where the others hand back its RectTransform,
                // hence the extra lookup.
                return *AccountScenes::BuildFbLoginTile(*container).GetComponent<RectTransform>();
            default:
                return SongItemScene::BuildSongCard(*container);
        }
    };
    return home;
}

}  // namespace Vantu::Keyfall
