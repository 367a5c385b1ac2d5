#pragma once
// Scene data of a song's ranking (framework popup "LevelRanking"): the song's name under the title,
// the rows of the song's best players in a scrolling list, a line while nobody is ranked, and the
// close button.
namespace Platform {
class SceneController;
struct SceneBuild;
}  // namespace Platform

namespace Vantu::Keyfall {

class LevelRankingScene {
public:
    static constexpr float PANEL_HEIGHT = 1500;
    static Platform::SceneController* Build(Platform::SceneBuild& build);
};

}  // namespace Vantu::Keyfall
