#pragma once
// The share panel of the results screen: the share button shows and hides the panel over the score
// card; an app button captures the card from the rendered frame into "shared img.png" in the temporary
// folder and hands it, with the message, to the system's share service. The scene sets the references;
// the results screen hands in the run (song, score and the stars-and-crowns tally) through `runSource`.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "reporting/ReportingSettings.h"

namespace Platform {
class Animator;
class Camera;
class GameObject;
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewScoreCard;

struct SharedRun {
    std::string songName;
    int score = 0;
    int starTally = 0;  // stars and crowns together, 0-6
};

class NewShareManager : public Platform::Behaviour {
public:
    static constexpr const char* SHARED_IMAGE_FILE = "shared img.png";
    static constexpr const char* SHARE_SUBJECT = "MUVRA";
    static constexpr const char* OTHER_APP = "other";
    // Width over height of the captured card.
    static constexpr float CARD_ASPECT = 1.5805422f;
    static constexpr float TOAST_SECONDS = 1.5f;
    // How long the panel's show and hide animation runs; presses meanwhile are ignored.
    static constexpr float PANEL_MOVE_SECONDS = 0.35f;

    std::string whatsapp = "com.whatsapp";
    std::string twitter = "com.twitter.android";
    std::string facebook = "com.facebook.katana";
    std::string insta = "com.instagram.android";
    // The game's store pages, from the configuration.
    std::string androidStoreUrl = ReportingSettings::androidStoreUrl;
    std::string iosStoreUrl = ReportingSettings::iosStoreUrl;

    std::string shareMessage;
    std::string appName;
    bool onlyText = false;
    bool isPanelHidden = true;
    bool isMoving = false;
    bool isCardActive = false;

    NewScoreCard* scoreCard = nullptr;
    Platform::Camera* menuCamera = nullptr;
    Platform::Image* blurBg = nullptr;
    Platform::GameObject* blurBgGameObject = nullptr;
    Platform::Animator* backGroundDimmer = nullptr;
    Platform::Animator* mediaPanelAnimator = nullptr;
    Platform::GameObject* sharePanel = nullptr;
    Platform::GameObject* containerPanel = nullptr;
    Platform::GameObject* toastMessage = nullptr;
    // The toast's words: an app that is not on the phone, or the card sent to the chosen app.
    Platform::Label* toastLabel = nullptr;
    std::string notInstalledText = "App not installed";
    std::string sharedText = "Sent! Thanks for sharing";

    std::function<SharedRun()> runSource;

    // The message exactly as it goes out with every share.
    static std::string BuildShareMessage(int score, const std::string& songName,
                                         const std::string& androidUrl, const std::string& iosUrl);

    void ActivateSharingPanel();
    void shareOnApp(const std::string& packageName);
    void shareOther();
    void shareSMS();

    // The picture of the last capture (empty until one was written).
    const std::string& sharedImagePath() const { return sharedImagePath_; }

protected:
    void OnEnable() override;

private:
    Platform::Routine C_CaptureAndShare();
    Platform::Routine C_FadeOutBackground();
    Platform::Routine C_ShowToast();
    void ShowToast(const std::string& text);
    Platform::Routine C_PanelMoving();
    void SetShareButtonsEnabled(bool enabled);

    std::string sharedImagePath_;
    Platform::RoutineHandle toast_{};
    Platform::RoutineHandle moving_{};
    Platform::RoutineHandle fade_{};
    // The dim's own alpha, taken at the first show: each show brings it back after a fade to 0.
    float shownDimAlpha_ = -1;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Vantu::Keyfall
