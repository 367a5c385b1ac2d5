#pragma once
// The palette lives with the runtime so that scene data can paint in the same colours as the looks.
#include "platform/render/Palette.h"
