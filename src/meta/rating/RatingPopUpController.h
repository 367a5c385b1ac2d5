#pragma once
// The rating popup: the player gives one to five stars. Four or five open the game's page in the
// store half a second later; fewer thank the player and close the popup after a second. Touching the
// star already given does nothing. Ticking any of the feedback options brings in the send button;
// sending closes the popup (the comments are not sent anywhere).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace Platform {
class Button;
class GameObject;
class Label;
class Toggle;
}  // namespace Platform

namespace Vantu::Keyfall {

class RatingPopUpController : public Platform::Behaviour {
public:
    static constexpr int STARS = 5;
    static constexpr float STORE_DELAY = 0.5f;
    static constexpr float CLOSE_DELAY = 1.0f;
    static constexpr float SEND_BUTTON_TWEEN = 0.25f;

    struct RateItem {
        int index = 0;                           // 1 to 5
        Platform::GameObject* active = nullptr;  // the lit star
        Platform::Button* button = nullptr;
    };
    struct RatingOption {
        Platform::Toggle* toggle = nullptr;
        std::string comment;
    };

    std::vector<RateItem> rateItem;
    std::vector<RatingOption> listRatingOption;
    int32_t currentRate = 0;
    Platform::Label* starLabel = nullptr;
    Platform::GameObject* btnSendRating = nullptr;
    bool isProcessingShowHideButton = false;
    // The game's page in the store (a setting of the scene data).
    std::string storePageUrl;

    void OnStarClick(int index);
    void Rating(int stars);
    void RatingClick();
    void SendFeedbackClick();
    void CloseScene();
    // The comments of the ticked options, one a line (what SendFeedbackClick gathers).
    std::string TickedComments() const;
    int storePagesOpened() const { return storeOpened_; }

protected:
    void OnEnable() override;

private:
    Platform::Routine C_OpenStoreLater(int stars);
    Platform::Routine C_CloseLater(float seconds);
    Platform::Routine C_UpdateSendButton();
    void ShowSendButton(bool shown);
    void OpenStorePage();
    bool wired_ = false;
    Platform::RoutineHandle pending_;
    int storeOpened_ = 0;
};

}  // namespace Vantu::Keyfall
