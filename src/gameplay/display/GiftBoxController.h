#pragma once
// The gift box after a run: opening it draws diamonds and lives for the gifts collected; closing
// it pays what the last opening drew.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace Platform {
class Animator;
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class GiftBoxController : public Platform::Behaviour {
public:
    Platform::Animator* giftAnimator = nullptr;
    Platform::GameObject* hearts = nullptr;
    Platform::GameObject* discs = nullptr;
    Platform::GameObject* touchInputCollider = nullptr;
    Platform::Label* lbhearts = nullptr;
    Platform::Label* lbdiscs = nullptr;
    Platform::GameObject* top = nullptr;
    Platform::GameObject* giftVFX = nullptr;
    int noofHearts = 0;
    int noofDiscs = 0;

    void OnClickGiftBox();
    void ClosePopup();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine C_ShowLoop();
    Platform::Routine C_Open();
    // The amounts of the last opening have not been paid yet.
    bool unpaid_ = false;
};

}  // namespace Vantu::Keyfall
