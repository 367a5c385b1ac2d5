/*
 * Builds the leaderboard as UI objects, once as a page and once as a popup, with both going
 * through BuildBoard. BuildBoard makes the frame around the ranking: the countdown, a scroll view
 * and a footer. It makes no rows itself but hands LeaderboardManager a factory that calls BuildRow
 * for an index. The rows name their backgrounds, frames and badges by strings, so PaintLooks has
 * to register those pictures in the world before a row is drawn. Objects are kept inactive while
 * their component's fields are being filled.
 */
#include "scenes/LeaderboardScene.h"

#include <string>

#include "meta/leaderboard/LeaderboardManager.h"
#include "meta/leaderboard/LeaderboardProfile.h"
#include "meta/leaderboard/ProfilePictureDownloader.h"
#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RuntimePictures.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UICanvas.h"
#include "scenes/FittedLabel.h"
#include "scenes/PaintedLooks.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kTimerHeight = 70;
constexpr float kAvatar = 104;
constexpr float kBadge = 96;
constexpr float kPopupHeight = 1500;
constexpr float kFooterHeight = 480;

// Gold, silver and bronze.
const Color kPlaces[3] = {Color::FromRGB(0xffc93c), Color::FromRGB(0xc4ccdc), Color::FromRGB(0xe0935a)};
// The rows' backgrounds go round three soft tints.
const Color kRowTints[3] = {Color::FromRGB(0xffffff), Color::FromRGB(0xf2f6ff), Color::FromRGB(0xfff7ea)};

// PaintLooks and BuildRow both make picture names here, which keeps them equal: "lb_bg_" and 1
// give "lb_bg_1" on both sides.
std::string Numbered(const char* prefix, int i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

Label& TextIn(RectTransform& box, const char* font, float size, Color color, const std::string& text,
              float minSize, TextAlignment alignment) {
    return FittedLabel(box, font, size, color, text, minSize, alignment);
}

// A look and a number side by side, under the name.
Label& SmallTotal(RectTransform& row, const char* name, const char* icon, float left) {
    // The number starts at 54, past the 44 wide icon and a gap of 10, and has 116 left. BuildRow
    // places two of these at 276 and 456, so 10 stays free between them.
    auto& box = row.Child(name).Anchored(Anchor::BottomLeft, {left, 22}).Size(170, 50);
    box.Child("icon").Anchored(Anchor::Left).Size(44, 44).With<Image>(Look{icon, Color::white(), false});
    auto& value = box.Child("value").Anchored(Anchor::Stretch).Margins(54, 0, 0, 0);
    return TextIn(value, Font::LatinBold, 38, P::TEXT_MUTED, "0", 26, TextAlignment::Left);
}

}  // namespace

// Places the row by index alone, counted from 0: each step down is 150 + 16 = 166, so index 2 sits
// at -332. The holder's height is not touched here; whoever asks for rows has to make room for
// them.
LeaderboardProfile& LeaderboardScene::BuildRow(RectTransform& holder, int index) {
    auto& row = holder.Child(Numbered("row", index))
                    .Anchored(Anchor::TopStretch,
                              {0, -index * (LeaderboardScene::ROW_HEIGHT + LeaderboardScene::ROW_GAP)})
                    .Height(LeaderboardScene::ROW_HEIGHT);
    // Inactive until the view's fields are bound, so the row is never active with half of them
    // unset.
    row.Active(false);
    auto& view = row.gameObject().AddComponent<LeaderboardProfile>();
    row.With<Image>(Look{"lb_bg_0", Color::white(), false}).Bind(view.profileBg);
    auto& frame = row.Child("profileFrame").Anchored(Anchor::Stretch);
    frame.With<Image>(Look{"lb_frame_0", Color::white(), false}).Bind(view.profileFrame);
    frame.Active(false);
    // The three lists run in the same order, so one index picks the matching background, frame and
    // badge. The names must be the ones PaintLooks registers.
    for (int i = 0; i < 3; ++i) {
        view.bg.push_back(Numbered("lb_bg_", i));
        view.frames.push_back(Numbered("lb_frame_", i));
        view.badges.push_back(Numbered("lb_badge_", i));
    }
    auto& badge = row.Child("badge").Anchored(Anchor::Left, {26, 0}).Size(kBadge, kBadge);
    badge.With<Image>(Look{"lb_badge_0", Color::white(), false}).Bind(view.badge);
    badge.Active(false);
    // Rank number and badge share one spot. The badge starts hidden, as does the frame, so a fresh
    // row has no place marks.
    auto& rank = row.Child("rank").Anchored(Anchor::Left, {26, 0}).Size(kBadge, kBadge);
    view.rank = &TextIn(rank, Font::LatinBold, 48, P::TEXT_DARK, "", 28, TextAlignment::Center);

    auto& avatar = row.Child("avatar").Anchored(Anchor::Left, {146, 0}).Size(kAvatar, kAvatar);
    avatar.With<Image>(Look{"ui_circle", P::CROWN.WithAlpha(0.3f), false});
    avatar.Child("profileImage")
        .Anchored(Anchor::Center)
        .Size(kAvatar * 0.66f, kAvatar * 0.66f)
        .With<Image>(Look{"crown", Color::white(), false})
        .Bind(view.profileImage);
    view.pictureDownloader = &row.gameObject().AddComponent<ProfilePictureDownloader>();

    // The name begins 26 right of the avatar, which ends at 146 + 104 = 250. The 300 on the right
    // clears the total score, which takes 260 + 32 = 292, and the 76 below clears the small
    // totals, whose tops are at 22 + 50 = 72.
    auto& name = row.Child("profileName").Anchored(Anchor::Stretch).Margins(276, 18, 300, 76);
    view.profileName = &TextIn(name, Font::LatinBold, 46, P::TEXT_DARK, "", 30, TextAlignment::Left);
    view.starScore = &SmallTotal(row, "starScore", "star_full", 276);
    view.crownScore = &SmallTotal(row, "crownScore", "crown_full", 456);
    auto& total = row.Child("totalScore").Anchored(Anchor::Right, {-32, 0}).Size(260, 80);
    view.totalScore = &TextIn(total, Font::LatinBold, 54, P::GEM_DEEP, "0", 30, TextAlignment::Right);
    row.Active(true);
    return view;
}

namespace {
// The countdown and the scrolling list, filling `area`.
LeaderboardManager& BuildBoard(RectTransform& area) {
    // The pictures come first, because the rows refer to them by name. A second board in the same
    // world finds them already there.
    LeaderboardScene::PaintLooks(area.gameObject().world());
    // The area is switched on again at the end, when the manager has its timer, holder, row
    // factory and footer.
    area.gameObject().SetActive(false);
    auto& board = area.gameObject().AddComponent<LeaderboardManager>();
    auto& timer = area.Child("timer").Anchored(Anchor::TopStretch).Height(kTimerHeight);
    timer.With<Image>(Look{"ui_pill", P::START_BOTTOM.WithAlpha(0.12f), false});
    board.timer = &TextIn(timer.Child("lbTimer").Anchored(Anchor::Stretch).Margins(30, 0, 30, 0),
                          Font::LatinBold, 40, P::START_BOTTOM, "", 26, TextAlignment::Center);
    auto& viewport = area.Child("rows").Anchored(Anchor::Stretch).Margins(0, kTimerHeight + 24, 0, 0);
    auto& scroll = viewport.gameObject().AddComponent<ScrollView>();
    auto& holder = viewport.Child("leaderboardProfileHolder").Anchored(Anchor::TopStretch).Height(0);
    scroll.content = &holder.gameObject();
    board.leaderboardProfileHolder = &holder;
    board.rowHeight = LeaderboardScene::ROW_HEIGHT;
    board.rowSpacing = LeaderboardScene::ROW_GAP;
    // The factory captures nothing, so it can be called long after this function has returned.
    board.leaderBoardProfile = [](RectTransform& parent, int index) -> LeaderboardProfile& {
        return LeaderboardScene::BuildRow(parent, index);
    };
    // How the ranking is made, under the rows: a trophy and two lines.
    auto& footer = holder.Child("rankingFooter")
                       .Anchored(Anchor::TopStretch)
                       .Pivot({0.5f, 1})
                       .Height(kFooterHeight - 24);
    footer.With<Image>(Look{"ui_card", P::PANEL_SOFT, false});
    footer.Child("trophy")
        .Anchored(Anchor::Top, {0, -40})
        .Size(180, 180)
        .With<Image>(Look{"trophy", Color::white(), false});
    auto& how =
        footer.Child("lbHow").Anchored(Anchor::TopStretch, {0, -240}).Height(170).Margins(60, 0, 60, 0);
    TextIn(how, Font::Latin, 42, P::TEXT_MUTED, SceneTexts::Get("lb_ranking_how"), 28, TextAlignment::Center)
        .wrap = true;
    // The footer is drawn 456 tall but counts as 480, which leaves a gap of 24 next to the rows.
    board.footer = &footer;
    board.footerHeight = kFooterHeight;
    // With no rows yet, the scrolled content is just the footer.
    holder.Height(kFooterHeight);
    area.gameObject().SetActive(true);
    return board;
}
}  // namespace

void LeaderboardScene::PaintLooks(World& world) {
    auto& pictures = world.Service<RuntimePictures>();
    // One picture stands for all nine: they are added together in the loop below, so finding the
    // first means the rest exist. A picture added to the loop needs no check of its own.
    if (pictures.Find("lb_bg_0")) return;
    for (int i = 0; i < 3; ++i) {
        pictures.Add(Numbered("lb_bg_", i), PaintedLooks::RoundedBox(400, 60, 14, kRowTints[i], 0));
        pictures.Add(Numbered("lb_frame_", i), PaintedLooks::RoundedBox(400, 60, 14, kPlaces[i], 3));
        pictures.Add(Numbered("lb_badge_", i), PaintedLooks::Medal(96, kPlaces[i]));
    }
}

// The page has no close button and sets no onClose; the popup adds both.
LeaderboardManager& LeaderboardScene::BuildPage(RectTransform& page) {
    auto& area = page.Child("leaderboard").Anchored(Anchor::Stretch).Margins(0, 150, 0, 0);
    return BuildBoard(area);
}

GameObject& LeaderboardScene::BuildPopup(RectTransform& parent) {
    auto& root = parent.Child("LeaderBoardPopup").Anchored(Anchor::Stretch).With<UICanvas>();
    PopupFrame::Dim(root);
    RectTransform& panel = *PopupFrame::Panel(root, kPopupHeight).panel;
    PopupFrame::Title(panel, SceneTexts::Get("lb_board_title"));
    auto& area = panel.Child("board")
                     .Anchored(Anchor::Stretch)
                     .Margins(36, PopupFrame::MARGIN + PopupFrame::TITLE_HEIGHT + 30, 36, 40);
    auto& board = BuildBoard(area);
    // The popup manager is fetched at the moment of closing, and a missing one makes the call do
    // nothing.
    board.onClose = [] {
        if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
    };
    auto& close = panel.Child("closeButton").Anchored(Anchor::TopRight, {-28, -28}).Size(96, 96);
    close.With<Button>(Look{"ui_circle", P::PANEL_SOFT, true}).OnClick(&board, &LeaderboardManager::Close);
    TextIn(close.Child("lbClose").Anchored(Anchor::Stretch), Font::LatinBold, 64, P::TEXT_MUTED, "\u00d7", 40,
           TextAlignment::Center);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
