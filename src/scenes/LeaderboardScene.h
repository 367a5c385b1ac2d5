#pragma once
// Scene data of the leaderboard: the season countdown and the scrolling rows of the top players, on
// the landing screen's ranking page and as the template popup "LeaderBoardPopup". The rows' badges,
// backgrounds and frames are painted here as pictures of their own.
#include "platform/scenes/SceneStack.h"

namespace Platform {
class GameObject;
class RectTransform;
class World;
}  // namespace Platform

namespace Vantu::Keyfall {

class LeaderboardManager;
class LeaderboardProfile;

class LeaderboardScene {
public:
    static constexpr float ROW_HEIGHT = 150;
    static constexpr float ROW_GAP = 16;

    // One row under `holder`, the index-th from the top.
    static LeaderboardProfile& BuildRow(Platform::RectTransform& holder, int index);
    static LeaderboardManager& BuildPage(Platform::RectTransform& page);
    static Platform::GameObject& BuildPopup(Platform::RectTransform& parent);
    // The looks of the three places and of the rows (kept once per World).
    static void PaintLooks(Platform::World& world);
};

}  // namespace Vantu::Keyfall
