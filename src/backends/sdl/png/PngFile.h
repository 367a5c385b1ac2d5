#pragma once
// PNG pictures to and from SDL surfaces through libpng's simple interface (libpng is loaded with the
// font library anyway, so pictures cost the programs no library of their own).
#include <SDL2/SDL.h>

#include <string>

namespace Platform {

// A new ARGB8888 surface with the picture, or null with the reason in `error`.
SDL_Surface* LoadPngSurface(const std::string& file, std::string* error = nullptr);
// The surface as a PNG with alpha; false with the reason in `error`. Written where asked: callers that
// need the file whole write to a temporary name and rename it.
bool SavePngSurface(SDL_Surface* surface, const std::string& file, std::string* error = nullptr);

}  // namespace Platform
