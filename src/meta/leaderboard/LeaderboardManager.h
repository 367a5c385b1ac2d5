#pragma once
// The leaderboard: when made, it sends the player's three totals (crowns, stars, total score) to the
// cloud backend as statistics; when shown, it fetches the top 30 of the total score with each player's
// name, picture and other totals (and, for a player placed below them, the rows round the player), and
// lays out a row per player; every frame it counts down to the end of the season. Backend errors are logged
// and leave the board empty.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/TimeHelper.h"
#include "meta/leaderboard/Profile.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Label;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class LeaderboardProfile;

class LeaderboardManager : public Platform::Behaviour {
public:
    static constexpr int32_t MAX_ROWS = 30;
    // The season every statistic runs for; the embedded backend learns it from the game.
    static constexpr double SEASON_SECONDS = 7 * 24 * 3600;
    static constexpr const char* SUBMITTED_LOG = "Successfully submitted high score";
    static constexpr const char* FAILED_LOG =
        "Something went wrong with your API call. Here's some debug information:";

    // Makes one row under the holder (the scene data's row template).
    std::function<LeaderboardProfile&(Platform::RectTransform& holder, int index)> leaderBoardProfile;
    Platform::RectTransform* leaderboardProfileHolder = nullptr;
    Platform::Label* timer = nullptr;
    std::vector<Profile> allprofiles;
    Utils::TimeHelper::DateTime actualTime{};
    // The holder's height grows with the rows: a row's height and the gap between rows.
    float rowHeight = 0;
    float rowSpacing = 0;
    // Under the last row, in the list: how the ranking is made (a short list leaves no page empty).
    Platform::RectTransform* footer = nullptr;
    float footerHeight = 0;
    // Closes the popup (the scene data sets it; the page of the landing screen has none).
    std::function<void()> onClose;

    void UploadStatistics();
    // The player's name on the rankings: the social name when logged in, else the guest name the
    // profile shows.
    static void PublishDisplayName();
    // A row's name: the published one, or (a player who published none) the start of the id.
    static std::string ShownName(const std::string& playerId, const std::string& displayName);
    void FetchLeaderboard();
    void Close();
    const std::vector<LeaderboardProfile*>& rows() const { return rows_; }
    // "Season Ends in: 1d 2h 3m 4s" for the time left (none left reads zeros).
    static std::string CountdownText(double secondsLeft);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ClearRows();
    std::vector<LeaderboardProfile*> rows_;
    bool started_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string shownTimer_;
};

}  // namespace Vantu::Keyfall
