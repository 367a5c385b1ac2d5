#pragma once
// The update popup: the installed version is older than the one the version file asks for; its button
// opens the store page. The addresses are settings of the popup.
#include <string>

#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class ForceUpdateController : public Platform::Behaviour {
public:
    std::string PlayStoreURL;
    std::string iOSStoreURL;

    void OnClickUpdate();
};

}  // namespace Vantu::Keyfall
