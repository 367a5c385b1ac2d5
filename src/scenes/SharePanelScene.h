#pragma once
// The share panel over the results: the dimmed screen, the score card, the sheet of share buttons
// (share_whatsapp, share_twitter, share_facebook, share_instagram, share_sms, share_other) that slides
// up from the bottom, and the toast for an app that is not installed. Built with the layout toolkit
// under the results screen's root, drawn by the UI camera; SharePanelScene::Build hands the references
// to the share manager and wires the buttons. The results screen's own share button (btnShare) calls
// the manager's ActivateSharingPanel; a touch on the dim hides the panel again.
namespace Platform {
class Camera;
class GameObject;
class RectTransform;
}  // namespace Platform
namespace Vantu::Keyfall {
class NewScoreCard;
class NewShareManager;
}  // namespace Vantu::Keyfall

struct SharePanelRefs {
    Platform::RectTransform* root = nullptr;  // "SharePanel", the share manager's object
    Platform::Camera* menuCamera = nullptr;
    Vantu::Keyfall::NewShareManager* shareManager = nullptr;
    Vantu::Keyfall::NewScoreCard* scoreCard = nullptr;
    Platform::RectTransform* card = nullptr;
};

class SharePanelScene {
public:
    static constexpr float CARD_WIDTH = 920;
    static constexpr float CARD_CENTRE_Y = 260;  // above the canvas' middle, clear of the sheet
    static constexpr float SHEET_HEIGHT = 620;

    // Builds the panel under `parent` (a rectangle of a canvas), hidden: the results screen shows
    // it once the run is known, which fills the card.
    static SharePanelRefs Build(Platform::RectTransform& parent);
};
