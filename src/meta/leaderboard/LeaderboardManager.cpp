/*
 * Publishes the player's totals to the leaderboard service and shows the ranking by total score
 * with a season countdown. Start uploads the totals and then fetches; later showings only fetch. A
 * fetch answer replaces all rows, resizes their holder and stores the season's end, which Update
 * turns into the countdown text. The answer can arrive late, so it first checks a token that
 * OnDestroy releases.
 */
#include "meta/leaderboard/LeaderboardManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/profile/ProfileHelper.h"
#include "core/services/PlayfabLeaderboardService.h"
#include "meta/account/ProfilePopupController.h"
#include "meta/leaderboard/LeaderboardProfile.h"
#include "meta/leaderboard/LeaderboardStatisticsName.h"
#include "meta/leaderboard/TopAndAround.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTable.h"

namespace Vantu::Keyfall {

namespace Boards = Framework::PlatformServices::Leaderboards;
using Boards::PlayfabLeaderboardService;

namespace {
std::string Name(LeaderboardStatisticsName name) {
    return std::string(ToString(name));
}

void LogFailure(const std::string& message, const std::string& report) {
    Platform::Log::Warning(std::string(LeaderboardManager::FAILED_LOG) + " " + message + " " + report);
}

// A row without this statistic reads as "0", so a player who never sent stars or crowns still gets
// a full row.
std::string Statistic(const Boards::LeaderboardRow& row, LeaderboardStatisticsName name) {
    auto it = row.statistics.find(Name(name));
    return std::to_string(it == row.statistics.end() ? 0 : it->second);
}
}  // namespace

// A player who published no name is shown by the start of the id: rows are never blank.
std::string LeaderboardManager::ShownName(const std::string& playerId, const std::string& displayName) {
    if (!displayName.empty()) return displayName;
    // An id such as "A1B2C3D4E5" is shown as the translated word followed by "A1B2C3". A shorter
    // id is shown whole, as substr stops at the end of the string.
    return Platform::TextTable::Shared().Get("lb_board_player") + " " + playerId.substr(0, 6);
}

void LeaderboardManager::PublishDisplayName() {
    auto& profile = ProfileHelper::Instance();
    // Without a name in the Facebook profile the guest name is published instead.
    const std::string name =
        profile.fbProfile.name.empty() ? ProfilePopupController::GuestName() : profile.fbProfile.name;
    PlayfabLeaderboardService::Instance().UpdateDisplayName(name, {}, {}, LogFailure);
}

void LeaderboardManager::Start() {
    // OnEnable fetches only once this is set, so the first showing does not fetch both there and
    // here.
    started_ = true;
    // The fetch is called after the upload calls but does not wait for their callbacks.
    UploadStatistics();
    FetchLeaderboard();
}

void LeaderboardManager::OnEnable() {
    // The first showing fetches after the upload (Start); later showings fetch at once.
    if (started_) FetchLeaderboard();
}

// Defines the season of each of the three statistics first, then publishes the name, then sends
// the totals. A failure in any of these is logged and does not stop the others.
void LeaderboardManager::UploadStatistics() {
    auto& service = PlayfabLeaderboardService::Instance();
    auto& profile = ProfileHelper::Instance();
    // The backend keeps the seasons; the embedded one learns their length from us (a season already
    // running keeps its start).
    for (auto name : {LeaderboardStatisticsName::CrownHighScore, LeaderboardStatisticsName::StarHighScores,
                      LeaderboardStatisticsName::TotalHighScore})
        service.DefineSeason(Name(name), SEASON_SECONDS, {},
                             [](const std::string& message, const std::string&) {
                                 Platform::Log::Warning("Leaderboard season not defined: " + message);
                             });
    PublishDisplayName();
    // The total score counted now: the record's own total is summed once when the record loads and
    // would miss the best scores of this session.
    int64_t totalScore = 0;
    // No score list leaves the total at 0, and that 0 is still sent.
    if (auto* scores = profile.ListHighScore())
        for (const auto& item : *scores) totalScore += item.highestScore;
    const std::pair<LeaderboardStatisticsName, int64_t> totals[] = {
        {LeaderboardStatisticsName::CrownHighScore, profile.TotalCrowns()},
        {LeaderboardStatisticsName::StarHighScores, profile.TotalStars()},
        {LeaderboardStatisticsName::TotalHighScore, totalScore}};
    // Each total goes in its own request, so success or failure is logged for each statistic
    // separately.
    for (const auto& [name, value] : totals)
        service.UpdatePlayerStatistics(
            {{Name(name), value}}, [] { Platform::Log::Info(SUBMITTED_LOG); }, LogFailure);
}

void LeaderboardManager::FetchLeaderboard() {
    // The callback holds only a weak reference: it must not keep the token alive, or the check
    // below could never see that this object is gone.
    std::weak_ptr<int> alive = alive_;
    TopAndAround::Fetch(
        PlayfabLeaderboardService::Instance(), Name(LeaderboardStatisticsName::TotalHighScore), MAX_ROWS,
        [this, alive](const Boards::LeaderboardResult& result) {
            if (alive.expired()) return;
            actualTime = Utils::TimeHelper::UnixTimeStampToDateTime(result.nextReset);
            Platform::Log::Info("Time Remaining in UTC " + std::to_string(result.nextReset) +
                                " Current Time in UTC " + std::to_string(Utils::TimeHelper::UnixNow()));
            // Done only once an answer is here, so the old rows stay on screen while a fetch runs
            // and also when it fails.
            ClearRows();
            for (const auto& row : result.rows) {
                Profile p;
                p.rank = row.position;
                p.profileName = ShownName(row.playerId, row.displayName);
                p.TotalScore = std::to_string(row.value);
                p.profileImageUrl = row.avatarUrl;
                p.starScore = Statistic(row, LeaderboardStatisticsName::StarHighScores);
                p.crownScore = Statistic(row, LeaderboardStatisticsName::CrownHighScore);
                // The profile is recorded even when there is no row factory or holder to show it,
                // so allprofiles can be longer than rows_.
                allprofiles.push_back(p);
                if (!leaderBoardProfile || !leaderboardProfileHolder) continue;
                // The factory is given the holder and the row's index, which is the number of rows
                // made so far.
                auto& view = leaderBoardProfile(*leaderboardProfileHolder, static_cast<int>(rows_.size()));
                view.transform().SetLocalScale({1, 1, 1});
                view.SetProfile(p);
                rows_.push_back(&view);
            }
            if (leaderboardProfileHolder && rowHeight > 0) {
                // Each row takes its height plus the spacing. Ten rows of 80 with a spacing of 10
                // make 900: the footer is placed at -900, just under the last row, and the holder
                // becomes 900 plus footerHeight so that the footer fits inside.
                const float rowsHeight = static_cast<float>(rows_.size()) * (rowHeight + rowSpacing);
                if (footer) footer->anchoredPosition.y = -rowsHeight;
                leaderboardProfileHolder->Height(rowsHeight + (footer ? footerHeight : 0));
            }
        },
        [](const std::string& message, const std::string&) { Platform::Log::Error(message); });
}

void LeaderboardManager::ClearRows() {
    // The row objects are destroyed before the list is emptied, since the pointers in it are the
    // way to reach them here.
    for (auto* row : rows_) row->gameObject().world().Destroy(&row->gameObject());
    rows_.clear();
    allprofiles.clear();
}

std::string LeaderboardManager::CountdownText(double secondsLeft) {
    // The end comes from the backend: a time that is no number reads as over, and one too far to count
    // in 64 bits is held at the longest wait a 64-bit count shows.
    const double whole = std::floor(secondsLeft);
    // The comparison is false for a value that is no number, which gives 0 as a negative one does.
    // The limit 9.0e18 lies below the largest 64-bit count, about 9.22e18, so the conversion
    // cannot overflow.
    const auto left = whole > 0 ? static_cast<int64_t>(std::min(whole, 9.0e18)) : int64_t{0};
    // Each remainder leaves what the larger unit did not take: 93784.6 seconds are floored to
    // 93784, one day leaves 7384, two hours leave 184, and the text ends "1d 2h 3m 4s".
    return "Season Ends in: " + std::to_string(left / 86400) + "d " + std::to_string(left % 86400 / 3600) +
           "h " + std::to_string(left % 3600 / 60) + "m " + std::to_string(left % 60) + "s";
}

void LeaderboardManager::Update() {
    if (!timer) return;
    const double left = Utils::TimeHelper::DateTimeToUnixTimeStamp(actualTime) - Utils::TimeHelper::UnixNow();
    std::string text = CountdownText(left);
    // Update runs each frame but the text has whole seconds only, so the label is set just when
    // the text differs from the last one shown.
    if (text != shownTimer_) {
        shownTimer_ = text;
        timer->SetText(std::move(text));
    }
}

void LeaderboardManager::Close() {
    if (onClose) onClose();
}

void LeaderboardManager::OnDestroy() {
    // Releasing the token makes the weak pointer in a pending fetch expire, so its callback
    // returns before it touches this object.
    alive_.reset();
}

}  // namespace Vantu::Keyfall
