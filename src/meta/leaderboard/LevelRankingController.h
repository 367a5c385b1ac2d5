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

    Platform::Label* lbSongName = nullptr;
    Platform::GameObject* emptyNotice = nullptr;  // shown while no row is
    Platform::RectTransform* holder = nullptr;
    std::function<LeaderboardProfile&(Platform::RectTransform& holder, int index)> makeRow;
    float rowHeight = 0;
    float rowSpacing = 0;

    static std::string StatisticOf(const std::string& storeID) { return STATISTIC_PREFIX + storeID; }

    void OnSet(const Platform::SceneData& data) override;
    void ClosePopUp();
    const SongDataModel& song() const { return song_; }
    const std::vector<LeaderboardProfile*>& rows() const { return rows_; }

private:
    void Fetch();
    SongDataModel song_;
    std::vector<LeaderboardProfile*> rows_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Vantu::Keyfall
