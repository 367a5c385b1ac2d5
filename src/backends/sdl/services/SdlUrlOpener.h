#pragma once
// Addresses go to the desktop's or phone's handler through SDL_OpenURL.
#include "platform/services/UrlOpener.h"

namespace Platform {

class SdlUrlOpener : public UrlOpener {
protected:
    bool Open(const std::string& url) override;
};

}  // namespace Platform
