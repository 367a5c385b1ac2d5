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
