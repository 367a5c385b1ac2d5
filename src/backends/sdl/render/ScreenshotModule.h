#pragma once
// The software renderer as a module that a program loads only when it takes pictures: muvra-sim may
// take screenshots, but a run without them should not load SDL and the font library at every start.
// The module is built from this folder's sources and finds the runtime it draws in the program that
// loads it; the program reaches it through these entry points.
namespace Platform {
class World;
struct RgbPicture;
}  // namespace Platform

extern "C" {

struct MuvraScreen;

// A screen of `width` × `height` pixels; null when SDL's software renderer cannot start.
MuvraScreen* MuvraScreenOpen(int width, int height);
// Draws `world` as it stands and writes the picture as a PNG (whole, then renamed into place).
bool MuvraScreenShoot(MuvraScreen* screen, Platform::World* world, const char* path);
// Draws `world` as it stands and reads a rectangle of it (screen points, origin at the lower left) into
// `picture`: the card a share sends. False when nothing of it is on screen.
bool MuvraScreenRead(MuvraScreen* screen, Platform::World* world, int x, int y, int width, int height,
                     Platform::RgbPicture* picture);
// Writes a picture read above as a PNG (whole, then renamed into place).
bool MuvraScreenSave(MuvraScreen* screen, const Platform::RgbPicture* picture, const char* path);
void MuvraScreenClose(MuvraScreen* screen);

}  // extern "C"

namespace Platform {
// File name of the module, beside the program that loads it.
inline constexpr const char* SCREENSHOT_MODULE_FILE = "muvra-screenshots.so";
}  // namespace Platform
