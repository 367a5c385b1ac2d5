#pragma once
// Draws the World through SDL_Renderer: for every camera in depth order, its background and then what
// the render list gives it, in order. Looks become textures once (painted in code, or PNGs by path);
// text goes through the font book, its textures kept while the same text is shown. Pictures made at
// run time (RuntimePictures) are drawn by their look name, made again when their pixels change. While
// it lives, the renderer is the toolkit's text measure and the World's picture decoder.
#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backends/sdl/png/PngImageDecoder.h"
#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/SdlFontMetrics.h"
#include "platform/core/Math.h"

namespace Platform {

class Camera;
class World;
struct DrawItem;
class Label;

// A box of a look in world units: lower-left corner and size before rotation, turned about a pivot.
struct SpriteDraw {
    Rect rect;
    Vector2 pivotWorld;
    float rotation = 0;  // degrees, counter-clockwise
    Color color = Color::white();
    std::string_view look;
    bool flipX = false;
    bool flipY = false;
};

enum class TextAlign { Left, Center, Right };

struct TextDraw {
    std::string_view text;
    std::string_view font;
    float size = 48;      // world units of the text's height
    Vector2 anchorWorld;  // where the aligned edge and the vertical centre meet
    TextAlign align = TextAlign::Center;
    float rotation = 0;
    Color color = Color::white();
    int outline = 0;  // pixels at 1080 wide
};

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    FontBook& fonts() { return fonts_; }

    // The part of the output the game's screen fills (letterboxing); the World's screen is that size.
    void SetArea(SDL_Rect area) { area_ = area; }
    SDL_Rect area() const { return area_; }

    // One whole frame: bars, cameras, items. Does not present.
    void RenderWorld(World& world);
    // The same, but only when the frame shows something other than the one drawn last (the World's
    // RedrawSignal decides); true when it drew. The window's frame loop presents only then.
    bool RenderWorldIfChanged(World& world);
    bool drewLastFrame() const { return drewLast_; }
    // The frame the last RenderWorldIfChanged left undrawn, drawn after all (a read of the screen).
    void DrawSkippedFrame();

    void ClearCamera(const Camera& camera);
    void DrawSprite(const Camera& camera, const SpriteDraw& sprite);
    void DrawText(const Camera& camera, const TextDraw& text);
    void DrawItemOf(const Camera& camera, const DrawItem& item);
    void DrawLabel(const Camera& camera, const Label& label, const DrawItem& item);

    // Frames drawn, items drawn in the last frame, and looks asked for that we do not paint.
    int itemsLastFrame() const { return itemsLastFrame_; }

private:
    struct LookTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0, slice = 0;
        float texelWorld = 2;
        bool opaque = false;
        bool smooth = true;
        SDL_Surface* surface = nullptr;  // kept to make copies at the exact size drawn
        uint64_t revision = 0;           // of a run-time picture
    };
    const LookTexture* RuntimeLook(std::string_view name);
    void DropLook(LookTexture& look);
    // The look already scaled to `w` × `h` pixels (corners of `border` pixels), so that the software
    // renderer copies pixel for pixel instead of scaling every frame.
    SDL_Texture* Exact(const LookTexture& look, int w, int h, int border);
    const LookTexture& Look(std::string_view name);
    SDL_Texture* TextTexture(std::string_view text, std::string_view font, int pixelSize, int outline, int& w,
                             int& h, const SDL_Color* baked = nullptr);
    SDL_FRect ToOutput(const Camera& camera, Rect world) const;
    SDL_FPoint ToOutput(const Camera& camera, Vector2 world) const;
    float PixelsPerUnit(const Camera& camera) const;
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst, double angle,
              const SDL_FPoint* center, SDL_RendererFlip flip);
    void DrawNineSlice(const LookTexture& look, SDL_FRect dst, float border, double angle, SDL_FPoint center,
                       SDL_RendererFlip flip);

    SDL_Renderer* renderer_;
    FontBook fonts_;
    SdlFontMetrics metrics_{fonts_};
    World* world_ = nullptr;
    SDL_Rect area_{0, 0, 540, 960};
    std::map<std::string, LookTexture, std::less<>> looks_;
    std::map<std::tuple<std::string, std::string, int, int>, LookTexture> texts_;
    std::vector<std::string> lines_;
    std::map<std::tuple<const LookTexture*, int, int, int>, SDL_Texture*> exact_;
    void Prepare(World& world);
    void Draw(World& world);

    bool software_ = false;
    bool drewLast_ = false;
    World* skipped_ = nullptr;  // the World whose frame was left undrawn
    uint64_t pictureChanges_ = 0;
    int itemsLastFrame_ = 0;
    int worldScreenW_ = 540, worldScreenH_ = 960;
};

}  // namespace Platform
