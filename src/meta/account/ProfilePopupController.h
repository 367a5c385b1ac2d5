#pragma once
// The profile popup: who the player is (the social name and picture, or "Guest_" and the end of the
// device identifier), the login reward, and the buttons to link a social account or sign out.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

class ProfilePopupController : public Platform::Behaviour {
public:
    static constexpr size_t GUEST_ID_LENGTH = 10;
    // The name a guest goes by: "Guest_" and the end of the device's id. The rankings publish the same
    // name, so a player is called one thing on every screen.
    static std::string GuestName();

    Platform::Label* GuestID = nullptr;
    std::string deviceID;
    Platform::Image* dpImage = nullptr;
    Platform::Label* loginReward = nullptr;
    Platform::Sprite Guestdp;
    Platform::Sprite FbDp;
    Platform::GameObject* FBConnectPanel = nullptr;
    Platform::GameObject* signOutBtn = nullptr;

    void FBConnect();
    void signOut();
    void CloseScene();

protected:
    void OnEnable() override;

private:
    Platform::Routine C_ShowDetails();
    void RestartDetails();
    Platform::RoutineHandle details_;
};

}  // namespace Vantu::Keyfall
