/*
 * Passes the address to SDL, whose 0 means success, and logs SDL's error text on failure.
 */
#include "backends/sdl/services/SdlUrlOpener.h"

#include <SDL2/SDL.h>

#include "platform/Log.h"

namespace Platform {

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning(std::string("Could not open an address: ") + SDL_GetError());
    return false;
}

}  // namespace Platform
