#pragma once
// The game's colours, in one place so every look, label and panel speaks the same language:
// a pale cool board, ink-black tiles, an electric cyan for what the player is doing right now,
// gold for what they earned, and a warm red for a mistake. Screens add a silver-violet for crowns, the
// dim behind popups and the quiet greys of secondary text.
#include "platform/core/Math.h"

namespace Platform::Palette {

constexpr Color BOARD_TOP = Color::FromRGB(0xf3f6fc);
constexpr Color BOARD_BOTTOM = Color::FromRGB(0xd6def0);
constexpr Color COLUMN_LINE = Color::FromRGB(0xb9c4dc);
constexpr Color INK_TOP = Color::FromRGB(0x2c3040);
constexpr Color INK_BOTTOM = Color::FromRGB(0x0b0c12);
constexpr Color INK_EDGE = Color::FromRGB(0x4a5068);
constexpr Color CYAN = Color::FromRGB(0x35d6ff);
constexpr Color BLUE = Color::FromRGB(0x3a66ff);
constexpr Color START_TOP = Color::FromRGB(0x52b4ff);
constexpr Color START_BOTTOM = Color::FromRGB(0x2a55e8);
constexpr Color GOLD = Color::FromRGB(0xffc93c);
constexpr Color GOLD_DEEP = Color::FromRGB(0xf08a00);
constexpr Color RED_TOP = Color::FromRGB(0xff6b6b);
constexpr Color RED_BOTTOM = Color::FromRGB(0xd9203a);
constexpr Color GIFT = Color::FromRGB(0xff4d7d);
constexpr Color GEM_LIGHT = Color::FromRGB(0xa8f0ff);
constexpr Color GEM_DEEP = Color::FromRGB(0x2f7bff);
constexpr Color GRADE_SHANDAR = Color::FromRGB(0xffb020);
constexpr Color GRADE_SABASH = Color::FromRGB(0x2fcf7a);
constexpr Color GRADE_GHAZAB = Color::FromRGB(0x4b8dff);
constexpr Color SCORE = Color::FromRGB(0xff4d6d);
constexpr Color SLATE = Color::FromRGB(0x7d88a6);
constexpr Color TEXT_DARK = Color::FromRGB(0x1a1c26);
constexpr Color CROWN = Color::FromRGB(0xa9a3e8);
constexpr Color CROWN_DEEP = Color::FromRGB(0x6c63c9);
constexpr Color HEART = Color::FromRGB(0xff4d6d);
constexpr Color PANEL = Color::FromRGB(0xffffff);
constexpr Color PANEL_SOFT = Color::FromRGB(0xeef2fa);
constexpr Color TEXT_MUTED = Color::FromRGB(0x5d6680);
constexpr Color DIM = Color::FromRGB(0x0b0c12, 0.62f);
constexpr Color WHITE = Color::white();

}  // namespace Platform::Palette
