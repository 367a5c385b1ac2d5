#pragma once
// A song's ranking (framework popup "LevelRanking", opened from the song's card with the song as its
// data): the player's best score of the song goes to the cloud backend as the song's own statistic,
// then the top players of that statistic are laid out a row each; with nobody yet ranked, a line says
// so. Backend errors are logged and leave that line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"
#include "platform/scenes/SceneController.h"

namespace Platform {
class GameObject;
class Label;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class LeaderboardProfile;

class LevelRankingController : public Platform::SceneController {
public:
    static constexpr int32_t MAX_ROWS = 30;
    static constexpr const char* STATISTIC_PREFIX = "LevelHighScore_";
    // The song's best stars and crowns, beside its best score, for the rows' two small totals.
    static constexpr const char* STARS_PREFIX = "LevelStars_";
    static constexpr const char* CROWNS_PREFIX = "LevelCrowns_";

    Platform::Label* lbSongName = nullptr;
    Platform::GameObject* emptyNotice = nullptr;  // shown while no row is
    Platform::RectTransform* holder = nullptr;
    std::function<LeaderboardProfile&(Platform::RectTransform& holder, int index)> makeRow;
    float rowHeight = 0;
    float rowSpacing = 0;
    // The panel grows with its rows, from `listMinHeight` to `listMaxHeight` of list; `chromeHeight` is
    // everything of the panel but the list.
    Platform::RectTransform* panel = nullptr;
    Platform::RectTransform* panelShadow = nullptr;  // follows the panel, as much taller as it starts
    float chromeHeight = 0;
    float listMinHeight = 0;
    float listMaxHeight = 0;

    static std::string StatisticOf(const std::string& storeID) { return STATISTIC_PREFIX + storeID; }
    // Whether a run's replay is of the song and scored `score`: the replay a best score is posted with,
    // so that a service that proves scores ranks it.
    static bool ReplayScores(const std::string& replay, const std::string& storeID, int score);

    void OnSet(const Platform::SceneData& data) override;
    void ClosePopUp();
    const SongDataModel& song() const { return song_; }
    const std::vector<LeaderboardProfile*>& rows() const { return rows_; }

private:
    void Fetch();
    void FitPanel();
    SongDataModel song_;
    std::vector<LeaderboardProfile*> rows_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Vantu::Keyfall
