#pragma once
// The share panel over the results: the score card, the dimmed background behind it, the panel of
// share buttons (share_whatsapp, share_twitter, share_facebook, share_instagram, share_sms,
// share_other), the toast for an app that is not installed and the results screen's share button
// btnShare. Laid out on the 1080 × 1920 reference canvas of its own camera; SharePanelScene::Build
// hands the references to the share manager and wires the buttons.
#include <string>

namespace Platform {
class Button;
class Camera;
class GameObject;
class World;
}  // namespace Platform
namespace Vantu::Keyfall {
class NewScoreCard;
class NewShareManager;
}  // namespace Vantu::Keyfall

struct SharePanelRefs {
    Platform::GameObject* root = nullptr;   // "SharePanel"
    Platform::GameObject* panel = nullptr;  // the manager's object, hidden until the results show it
    Platform::Camera* menuCamera = nullptr;
    Vantu::Keyfall::NewShareManager* shareManager = nullptr;
    Vantu::Keyfall::NewScoreCard* scoreCard = nullptr;
    Platform::Button* btnShare = nullptr;
};

class SharePanelScene {
public:
    static constexpr float CANVAS_WIDTH = 1080;
    static constexpr float CANVAS_HEIGHT = 1920;
    static constexpr float CARD_WIDTH = 1000;
    static constexpr float CARD_CENTRE_Y = 250;
    static constexpr int UI_LAYER = 5;

    // Builds the panel in the World, hidden, with a camera of its own drawing the UI layer above the
    // others (`cameraDepth`); alone in a World it also clears the screen.
    static SharePanelRefs Build(Platform::World& world, int cameraDepth = 2, bool clearsBackground = false);
};
