/*
 * Opening the popup runs in two steps: post the player's best for the song, then fetch the ranking
 * and build its rows. The fetch runs whether the post succeeded, failed or was skipped, so a
 * player with no score still sees the others. The song stored on opening names the statistics in
 * both steps. Answers may come after the popup is gone, so the callbacks that touch it first test
 * a weak pointer to its alive token.
 */
#include "meta/leaderboard/LevelRankingController.h"

#include <algorithm>
#include <map>

#include "core/game/GameManager.h"
#include "core/services/PlayfabLeaderboardService.h"
#include "economy/HighScoreManager.h"
#include "gameplay/replay/ReplayFile.h"
#include "meta/leaderboard/LeaderboardManager.h"
#include "meta/leaderboard/LeaderboardProfile.h"
#include "meta/leaderboard/TopAndAround.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Vantu::Keyfall {

namespace Boards = Framework::PlatformServices::Leaderboards;
using Boards::PlayfabLeaderboardService;

// Any unreadable replay, other song or missing score answers false, so the caller simply posts
// without a replay. The score must be a JSON integer: for 1200, a summary holding 1200 matches but
// 1200.0 does not.
bool LevelRankingController::ReplayScores(const std::string& replay, const std::string& storeID, int score) {
    if (replay.empty()) return false;
    auto read = ReplayFile::Read(replay);
    if (!read || read->header.storeID != storeID) return false;
    auto summary = Platform::Json::Parse(read->summary);
    if (!summary || !summary->is_object()) return false;
    auto it = summary->find("score");
    return it != summary->end() && it->is_number_integer() && it->get<int64_t>() == score;
}

void LevelRankingController::OnSet(const Platform::SceneData& data) {
    const auto* song = std::any_cast<SongDataModel>(&data);
    if (!song) {
        Platform::Log::Warning("A song's ranking opened without its song");
        if (emptyNotice) emptyNotice->SetActive(true);
        return;
    }
    song_ = *song;
    LeaderboardManager::PublishDisplayName();
    if (lbSongName) lbSongName->SetText(song_.name);
    // With no rows yet, the notice shows and the panel takes its minimum height until an answer
    // arrives.
    if (emptyNotice) emptyNotice->SetActive(true);
    FitPanel();
    auto* scores = HighScoreManager::InstanceOrNull();
    const int best = scores ? scores->GetHighScore(song_.storeID, ScoreType::Score) : 0;
    const int stars = scores ? scores->GetHighScore(song_.storeID, ScoreType::Star) : 0;
    const int crowns = scores ? scores->GetHighScore(song_.storeID, ScoreType::Crown) : 0;
    std::weak_ptr<int> alive = alive_;
    auto fetch = [this, alive] {
        if (!alive.expired()) Fetch();
    };
    if (best <= 0) {
        fetch();  // nothing of the player's to rank yet
        return;
    }
    // Only the last run's replay is at hand, so it goes along only when that run made this very
    // best; an older best is posted without one.
    std::map<std::string, std::string> replays;
    if (auto* session = GameManager::Instance().SessionData())
        if (ReplayScores(session->lastRunReplay, song_.storeID, best))
            replays[StatisticOf(song_.storeID)] = session->lastRunReplay;
    PlayfabLeaderboardService::Instance().UpdatePlayerStatistics(
        {{StatisticOf(song_.storeID), best},
         {STARS_PREFIX + song_.storeID, stars},
         {CROWNS_PREFIX + song_.storeID, crowns}},
        replays, fetch, [fetch](const std::string& message, const std::string&) {
            Platform::Log::Warning("The song's best score was not ranked: " + message);
            fetch();
        });
}

void LevelRankingController::Fetch() {
    std::weak_ptr<int> alive = alive_;
    TopAndAround::Fetch(
        PlayfabLeaderboardService::Instance(), StatisticOf(song_.storeID), MAX_ROWS,
        [this, alive](const Boards::LeaderboardResult& result) {
            if (alive.expired()) return;
            // The old row objects go before their pointers are dropped, so a repeated fetch
            // replaces the list instead of adding to it.
            for (auto* row : rows_) row->gameObject().world().Destroy(&row->gameObject());
            rows_.clear();
            for (const auto& entry : result.rows) {
                if (!makeRow || !holder) break;
                Profile p;
                p.rank = entry.position;
                p.profileName = LeaderboardManager::ShownName(entry.playerId, entry.displayName);
                p.TotalScore = std::to_string(entry.value);
                p.profileImageUrl = entry.avatarUrl;
                auto stat = [&entry](const std::string& name) {
                    // A player lacking this statistic gets "0" rather than a blank.
                    auto it = entry.statistics.find(name);
                    return std::to_string(it == entry.statistics.end() ? 0 : it->second);
                };
                p.starScore = stat(STARS_PREFIX + song_.storeID);
                p.crownScore = stat(CROWNS_PREFIX + song_.storeID);
                auto& view = makeRow(*holder, static_cast<int>(rows_.size()));
                view.SetProfile(p);
                rows_.push_back(&view);
            }
            // Each row counts with one gap, the last included: 3 rows of 100 with gaps of 10 give
            // 330. Rows round the player can take the count past MAX_ROWS.
            if (holder && rowHeight > 0)
                holder->Height(static_cast<float>(rows_.size()) * (rowHeight + rowSpacing));
            if (emptyNotice) emptyNotice->SetActive(rows_.empty());
            FitPanel();
        },
        // A song nobody has posted a score for has no statistic yet: an empty ranking, not a fault.
        [](const std::string& message, const std::string&) {
            Platform::Log::Info("No ranking for the song: " + message);
        });
}

void LevelRankingController::FitPanel() {
    if (!panel) return;
    const float rows = static_cast<float>(rows_.size()) * (rowHeight + rowSpacing);
    const float before = panel->sizeDelta.y;
    // std::clamp needs its upper bound no lower than its lower one, hence the max. With chrome 150
    // and limits 200 to 600, ten rows of 110 want 1100, get 600, and the panel becomes 750.
    panel->Height(chromeHeight + std::clamp(rows, listMinHeight, std::max(listMinHeight, listMaxHeight)));
    // The shadow moves by the panel's change in height, so `before` has to be read before the
    // panel is resized.
    if (panelShadow) panelShadow->Height(panelShadow->sizeDelta.y + panel->sizeDelta.y - before);
}

void LevelRankingController::ClosePopUp() {
    if (auto* s = stack()) s->Close();
}

}  // namespace Vantu::Keyfall
