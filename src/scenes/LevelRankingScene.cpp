/*
 * Builds the popup with one song's ranking and hands its parts to LevelRankingController, which is
 * also the scene's controller. The rows are the leaderboard's own: their pictures are painted
 * first, and the controller gets a factory that calls LeaderboardScene::BuildRow. Build also
 * passes on the panel, its shadow and the height limits of the list, so that the panel can be
 * sized to its content.
 */
#include "scenes/LevelRankingScene.h"

#include "meta/leaderboard/LevelRankingController.h"
#include "platform/render/Palette.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "scenes/FittedLabel.h"
#include "scenes/LeaderboardScene.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kSongLine = 64;
constexpr float kBadge = 150;
constexpr float kEmptyHeight = 260;
}  // namespace

SceneController* LevelRankingScene::Build(SceneBuild& build) {
    LeaderboardScene::PaintLooks(build.world);
    auto& ranking = build.root.gameObject().AddComponent<LevelRankingController>();
    RectTransform& panel = *PopupFrame::Panel(build.root, PANEL_HEIGHT).panel;
    PopupFrame::Badge(panel, "trophy", P::GOLD);
    PopupFrame::Title(panel, SceneTexts::Get("lb_level_ranking_title"), true);
    // Measured from the panel's top edge: badge, a gap of 24, then the title. Together it is
    // MARGIN + TITLE_HEIGHT + 164.
    const float top = PopupFrame::MARGIN - 10 + kBadge + 24 + PopupFrame::TITLE_HEIGHT;
    auto& song = panel.Child("lbSongName").Anchored(Anchor::TopStretch, {0, -top}).Height(kSongLine);
    song.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
    ranking.lbSongName = &FittedLabel(song, Font::Latin, 44, P::TEXT_MUTED, "", 30);

    const float listTop = top + kSongLine + 24;
    const float listBottom = PopupFrame::MARGIN + PopupFrame::BUTTON_HEIGHT + 36;
    auto& viewport = panel.Child("rows").Anchored(Anchor::Stretch).Margins(36, listTop, 36, listBottom);
    auto& scroll = viewport.gameObject().AddComponent<ScrollView>();
    auto& holder = viewport.Child("holder").Anchored(Anchor::TopStretch).Height(0);
    scroll.content = &holder.gameObject();
    ranking.holder = &holder;
    ranking.rowHeight = LeaderboardScene::ROW_HEIGHT;
    ranking.rowSpacing = LeaderboardScene::ROW_GAP;
    ranking.makeRow = [](RectTransform& parent, int index) -> LeaderboardProfile& {
        return LeaderboardScene::BuildRow(parent, index);
    };
    // The notice hangs on the viewport, not on the scrolled holder, so it stays centred however
    // tall the holder is.
    auto& empty = viewport.Child("emptyNotice").Anchored(Anchor::Center).Size(720, kEmptyHeight);
    auto& emptyText = empty.Child("lbEmpty").Anchored(Anchor::Stretch);
    FittedLabel(emptyText, Font::Latin, 46, P::TEXT_MUTED, SceneTexts::Get("lb_level_ranking_empty"), 30)
        .wrap = true;
    ranking.emptyNotice = &empty.gameObject();

    // The shadow is optional: if the root has no child of that name, the field is left alone.
    if (auto* shadow = build.root.gameObject().FindChild("panelShadow"))
        ranking.panelShadow = shadow->GetComponent<RectTransform>();
    ranking.panel = &panel;
    // All of the panel's height that is not list. The limits follow from it: the list never needs
    // less than the notice's 260, and at its maximum the panel is back at the 1500 it is built
    // with.
    ranking.chromeHeight = listTop + listBottom;
    ranking.listMinHeight = kEmptyHeight;
    ranking.listMaxHeight = PANEL_HEIGHT - ranking.chromeHeight;

    auto& row = PopupFrame::ButtonRow(panel);
    row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
    PopupFrame::AddButton(row, "btnClose", SceneTexts::Get("btn_close"), true)
        .OnClick(&ranking, &LevelRankingController::ClosePopUp);
    return &ranking;
}

}  // namespace Vantu::Keyfall
