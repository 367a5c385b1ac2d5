#pragma once
// The song list's login entry: shows the login reward; a touch links a social account.
#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

class FbLoginTile : public Platform::Behaviour {
public:
    Platform::Label* rewardLabel = nullptr;

    void OnTouched();

protected:
    void OnEnable() override;
};

}  // namespace Vantu::Keyfall
