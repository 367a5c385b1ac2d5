#pragma once
// The SDL_ttf calls of the game's font book, for the browser build: the same Noto faces read by
// stb_truetype (TrueTypeCalls.cpp). Text comes out as SDL_ttf gives it: white (or the asked colour)
// with coverage in alpha, one line high as the face's ascent and descent, an outline growing the
// picture by its width on every side.
#include <SDL2/SDL.h>

struct TTF_Font;

int TTF_Init();
int TTF_WasInit();
const char* TTF_GetError();
TTF_Font* TTF_OpenFont(const char* file, int ptsize);
void TTF_CloseFont(TTF_Font* font);
void TTF_SetFontOutline(TTF_Font* font, int outline);
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h);
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg);
int TTF_FontHeight(const TTF_Font* font);
int TTF_FontAscent(const TTF_Font* font);

// Shaping: stb_truetype draws letter by letter, so the direction and script a run is drawn in change
// nothing here (the page draws right-to-left runs in the order the bidirectional step gives them, with
// each run's letters in stored order).
typedef enum { TTF_DIRECTION_LTR = 0, TTF_DIRECTION_RTL, TTF_DIRECTION_TTB, TTF_DIRECTION_BTT } TTF_Direction;
int TTF_SetFontDirection(TTF_Font* font, TTF_Direction direction);
int TTF_SetFontScriptName(TTF_Font* font, const char* script);
