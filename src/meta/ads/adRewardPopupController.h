#pragma once
// The reward confirmation (the template popup "AdRewardConfirmationPopup"): what a video, the social
// login or the shop's free diamonds just gave. Its input waits in StaticDataManager::generalObj as
// {amount, kind}: kind "Hearts" shows the heart panel with a dark count, anything else the diamond
// panel with a white one.
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class adRewardPopupController : public Platform::Behaviour {
public:
    static constexpr const char* KIND_HEARTS = "Hearts";

    Platform::GameObject* heartRewardPanel = nullptr;
    Platform::GameObject* DiscRewardPanel = nullptr;
    Platform::Label* countText = nullptr;

    // The close button: the top template popup closes.
    void closePopUp();

protected:
    void OnEnable() override;
};

}  // namespace Vantu::Keyfall
