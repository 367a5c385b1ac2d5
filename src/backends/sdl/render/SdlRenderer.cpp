/*
 * Draws a World in two steps: Prepare builds its render list and takes its screen size, then Draw
 * walks the camera passes and hands the items to DrawItemOf, which turns them into sprites and
 * lines of text. World positions reach the output through ToOutput, which reads the sizes Prepare
 * stored, so Prepare has to come first. Textures are kept in three maps: looks by name, copies of
 * looks scaled for the software renderer, and rendered lines of text. The scaled copies are keyed
 * by the address of their look, so they must go before that look's pixels change. The clip
 * rectangle is shared state too: whoever narrows it puts it back.
 */
#include "backends/sdl/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/png/PngFile.h"
#include "backends/sdl/render/Looks.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RedrawSignal.h"
#include "platform/render/RenderList.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Label.h"
#include "platform/ui/RuntimePictures.h"

namespace Platform {
namespace {
// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and so 128. Values outside 0
// to 1 are clamped first, so the cast cannot wrap.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255));
}
constexpr size_t kMaxTextTextures = 512;

// A picture among the resources ("posters/abc" → assets/posters/abc.png), as a look.
LookArt LoadPicture(std::string_view name) {
    ImageHandle image = Resources::LoadImage(name);
    // An empty result is no failure for the caller: Look takes it as a sign to fall back to the
    // plain box.
    if (!image.valid()) return {};
    std::string error;
    SDL_Surface* argb = LoadPngSurface(image.file.string(), &error);
    if (!argb) {
        Log::Warning("Picture " + image.file.string() + " not read: " + error);
        return {};
    }
    return {argb, 0, 1, true};
}

// Only ARGB8888 is examined, because the shift by 24 finds the alpha there; a surface in another
// format counts as not opaque and is simply blended. One pixel below 0xff ends the search.
bool Opaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // The pitch counts bytes and may be larger than four times the width, so the row is found
        // through a byte pointer before the cast to pixels.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // Camera backgrounds are opaque: filled without blending, which is many times faster in software.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Looks are drawn larger and smaller than painted: filter them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // DrawSprite asks this for every sprite: only the software renderer gets ready-scaled copies
    // from Exact, others scale while drawing.
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (fonts_.ready()) FontMetrics::Install(&metrics_);
}

// Returns a copy owned by exact_, to be used at once, since a later call may empty the cache. The
// look's address can be a key because entries of a std::map do not move; DropLook removes the
// copies when an entry gets new pixels.
SDL_Texture* SdlRenderer::Exact(const LookTexture& look, int w, int h, int border) {
    auto key = std::make_tuple(&look, w, h, border);
    if (auto it = exact_.find(key); it != exact_.end()) return it->second;
    if (exact_.size() >= 384) {  // a held long tile grows every frame: do not keep every height
        for (auto& [k, t] : exact_) SDL_DestroyTexture(t);
        exact_.clear();
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Null sends DrawSprite on to the ordinary path, which scales the look's own texture.
    if (!out || !look.surface) return nullptr;
    // Starts fully transparent, so whatever no piece covers lets the background through.
    SDL_FillRect(out, nullptr, 0);
    auto stretch = [&](SDL_Rect src, SDL_Rect dst) {
        // Pieces without area are left out; they occur whenever the corners take up the whole
        // width or height of the box.
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
        if (look.smooth)
            SDL_SoftStretchLinear(look.surface, &src, out, &dst);
        else
            SDL_SoftStretch(look.surface, &src, out, &dst);
    };
    if (look.slice > 0) {
        // A 64 × 64 look with slice 16, drawn at 200 × 20 with border 16, gets corners of min(16,
        // 100, 10) = 10. The columns then stand at 0, 10, 190, 200 and the rows at 0, 10, 10, 20:
        // the middle row has no height and is skipped, and each 16-pixel corner shrinks to 10 ×
        // 10.
        const int s = look.slice, lw = look.width, lh = look.height;
        // One corner size both ways, so a round corner stays round when the box is smaller than two.
        int bx = std::min({border, w / 2, h / 2}), by = bx;
        const int sx[4] = {0, s, lw - s, lw}, sy[4] = {0, s, lh - s, lh};
        const int dx[4] = {0, bx, w - bx, w}, dy[4] = {0, by, h - by, h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                stretch({sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                        {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]});
    } else {
        stretch({0, 0, look.width, look.height}, {0, 0, w, h});
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A null texture is remembered as well, so a copy that failed is not built again every frame.
    exact_.emplace(key, t);
    return t;
}

// The SDL_Renderer must still be alive here, as its textures are destroyed one by one. The metrics
// are withdrawn only if they are the installed ones: another renderer may have put its own in
// place since.
SdlRenderer::~SdlRenderer() {
    if (FontMetrics::Installed() == &metrics_) FontMetrics::Install(nullptr);
    for (auto& [k, t] : exact_) SDL_DestroyTexture(t);
    for (auto& [n, l] : looks_) {
        if (l.texture) SDL_DestroyTexture(l.texture);
        if (l.surface) SDL_FreeSurface(l.surface);
    }
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

// Empties an entry but leaves it in looks_, so its address stays the same for the next pixels.
// That is why the scaled copies go first: under the same key, Exact would otherwise hand out the
// old picture at every size already drawn.
void SdlRenderer::DropLook(LookTexture& look) {
    for (auto it = exact_.begin(); it != exact_.end();) {
        if (std::get<0>(it->first) == &look) {
            SDL_DestroyTexture(it->second);
            it = exact_.erase(it);
        } else {
            ++it;
        }
    }
    if (look.texture) SDL_DestroyTexture(look.texture);
    if (look.surface) SDL_FreeSurface(look.surface);
    look = {};
}

const SdlRenderer::LookTexture* SdlRenderer::RuntimeLook(std::string_view name) {
    // world_ is set only while Draw runs, so outside a frame no run-time picture is found.
    if (!world_) return nullptr;
    const RuntimePictures::Entry* entry = world_->Service<RuntimePictures>().Find(name);
    if (!entry) return nullptr;
    auto it = looks_.find(name);
    // The revision decides whether the texture still fits the pixels: equal means nothing to do,
    // anything else means dropping the old one and building anew in the same entry.
    if (it != looks_.end() && it->second.revision == entry->revision) return &it->second;
    if (it == looks_.end()) it = looks_.emplace(std::string(name), LookTexture{}).first;
    LookTexture& look = it->second;
    DropLook(look);
    const DecodedPicture& p = entry->picture;
    // This surface only borrows the World's pixels. ABGR8888 names the bytes R, G, B, A as they
    // lie in little-endian memory. The conversion below makes a copy of its own, so the look does
    // not depend on the entry's buffer afterwards.
    SDL_Surface* wrapped = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32, p.width * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* argb = wrapped ? SDL_ConvertSurfaceFormat(wrapped, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (wrapped) SDL_FreeSurface(wrapped);
    // Noted before the conversion is checked: a picture that could not be converted is left
    // without a texture, which DrawSprite skips, and is not tried again until its revision
    // changes.
    look.revision = entry->revision;
    if (!argb) return &look;
    look.texture = SDL_CreateTextureFromSurface(renderer_, argb);
    SDL_SetTextureBlendMode(look.texture, SDL_BLENDMODE_BLEND);
    look.width = argb->w;
    look.height = argb->h;
    look.texelWorld = 1;
    look.surface = argb;
    return &look;
}

// Searches in a fixed order: run-time picture, cached look, painted look, PNG, and last the plain
// white one. Whatever comes out is stored under the name asked for, so a missing look is searched
// for and warned about once, not every frame. The reference stays good because entries are never
// erased from looks_.
const SdlRenderer::LookTexture& SdlRenderer::Look(std::string_view name) {
    if (const LookTexture* runtime = RuntimeLook(name)) return *runtime;
    if (auto it = looks_.find(name); it != looks_.end()) return it->second;
    LookTexture look;
    LookArt art = Looks::Paint(name, fonts_);
    // An empty name is neither searched for among the pictures nor warned about; if nothing is
    // painted for it, it goes straight to the white look.
    if (!art.surface && !name.empty()) art = LoadPicture(name);
    if (!art.surface && !name.empty())
        Log::Warning("No look named \"" + std::string(name) + "\"; drawn as a plain box");
    if (!art.surface) art = Looks::Paint("white", fonts_);
    if (art.surface) {
        look.texture = SDL_CreateTextureFromSurface(renderer_, art.surface);
        look.width = art.surface->w;
        look.height = art.surface->h;
        look.slice = art.slice;
        look.texelWorld = art.texelWorld;
        // Opaque looks are copied, not blended: the board's background fills the screen every frame.
        look.opaque = Opaque(art.surface);
        SDL_SetTextureBlendMode(look.texture, SDL_BLENDMODE_BLEND);
        if (!art.smooth) SDL_SetTextureScaleMode(look.texture, SDL_ScaleModeNearest);
        look.smooth = art.smooth;
        // The entry takes over the surface, since Exact scales from it later; DropLook or the
        // destructor frees it.
        look.surface = art.surface;
    }
    return looks_.emplace(std::string(name), look).first->second;
}

SDL_Texture* SdlRenderer::TextTexture(std::string_view text, std::string_view font, int pixelSize,
                                      int outline, int& w, int& h, const SDL_Color* baked) {
    // A baked colour is part of the key: the same line in two colours is two textures.
    const int bakedKey = baked ? (1 << 24) | (baked->r << 16) | (baked->g << 8) | baked->b : 0;
    // Any baked colour has bit 24 set in its key, so black becomes 16777216 and is not mistaken
    // for "no colour", which is 0. The separator keeps the number apart from the text itself.
    auto key = std::make_tuple(std::string(text) + (bakedKey ? "\x1f" + std::to_string(bakedKey) : ""),
                               std::string(font), pixelSize, outline);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // A full cache is emptied as a whole. A texture returned earlier may be gone after this,
        // so DrawText uses each one before it asks for the next.
        if (texts_.size() >= kMaxTextTextures) {
            for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
            texts_.clear();
        }
        LookTexture t;
        // Without a baked colour the text is rendered white, so that one texture serves every
        // colour through the colour mod. If rendering fails, an entry without texture and with
        // size 0 is kept, and the line is not rendered again while it stays cached.
        if (SDL_Surface* s = fonts_.RenderText(text, font, pixelSize, outline,
                                               baked ? *baked : SDL_Color{255, 255, 255, 255})) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, s);
            t.width = s->w;
            t.height = s->h;
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
        it = texts_.emplace(std::move(key), t).first;
    }
    w = it->second.width;
    h = it->second.height;
    return it->second.texture;
}

// Scales from the World's screen to the output area and turns y over, as the World counts upwards
// and SDL downwards. With a 1080 × 1920 screen in a 540 × 960 area at the origin, the screen point
// (270, 1440) lands at x = 135 and y = (1920 - 1440) * 0.5 = 240. The lower bound of 1 prevents a
// division by zero.
SDL_FPoint SdlRenderer::ToOutput(const Camera& camera, Vector2 p) const {
    Vector3 s = camera.WorldToScreenPoint(p);
    float kx = area_.w / static_cast<float>(std::max(1, worldScreenW_));
    float ky = area_.h / static_cast<float>(std::max(1, worldScreenH_));
    return {area_.x + s.x * kx, area_.y + (worldScreenH_ - s.y) * ky};
}

// A rectangle of negative width or height keeps its sign here; DrawSprite puts it right before
// drawing.
SDL_FRect SdlRenderer::ToOutput(const Camera& camera, Rect r) const {
    SDL_FPoint a = ToOutput(camera, Vector2{r.x, r.y + r.height});  // top-left on screen
    SDL_FPoint b = ToOutput(camera, Vector2{r.x + r.width, r.y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Output pixels for one world unit, measured along the height: a camera 1920 pixels high that
// shows 1920 units, in an area half the screen's height, gives 0.5. A view without height gives 1,
// so sizes derived from it stay finite.
float SdlRenderer::PixelsPerUnit(const Camera& camera) const {
    float h = camera.viewHeight();
    return h > 0 ? camera.pixelRect().height / h * area_.h / std::max(1, worldScreenH_) : 1.0f;
}

void SdlRenderer::ClearCamera(const Camera& camera) {
    Rect r = camera.pixelRect();
    float ky = area_.h / static_cast<float>(std::max(1, worldScreenH_));
    float kx = area_.w / static_cast<float>(std::max(1, worldScreenW_));
    // The camera's rectangle is measured from the lower left, so its top edge on the output comes
    // from what is left above it: screen height 960, y 100 and height 800 leave 60.
    SDL_Rect px{area_.x + static_cast<int>(std::lround(r.x * kx)),
                area_.y + static_cast<int>(std::lround((worldScreenH_ - r.y - r.height) * ky)),
                static_cast<int>(std::lround(r.width * kx)), static_cast<int>(std::lround(r.height * ky))};
    Color c = camera.backgroundColor;
    // The background's own alpha is ignored; the fill replaces what an earlier camera drew in this
    // rectangle.
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
    SDL_RenderFillRect(renderer_, &px);
}

void SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                       const SDL_FPoint* center, SDL_RendererFlip flip) {
    // The turning copy is much slower in the software renderer: keep it for what turns or flips.
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, texture, src, dst);
    else
        SDL_RenderCopyExF(renderer_, texture, src, dst, angle, center, flip);
}

void SdlRenderer::DrawNineSlice(const LookTexture& look, SDL_FRect dst, float border, double angle,
                                SDL_FPoint center, SDL_RendererFlip flip) {
    // Corners keep `border` pixels; edges stretch one way, the middle both. Each piece turns about
    // the same pivot so the whole box rotates as one.
    const float s = static_cast<float>(look.slice);
    float bx = std::min({border, dst.w / 2, dst.h / 2}), by = bx;  // corners stay round
    const float srcX[4] = {0, s, look.width - s, static_cast<float>(look.width)};
    const float srcY[4] = {0, s, look.height - s, static_cast<float>(look.height)};
    // Whole pixels, so that neighbouring pieces meet without a seam.
    float dstX[4] = {std::round(dst.x), std::round(dst.x + bx), std::round(dst.x + dst.w - bx),
                     std::round(dst.x + dst.w)};
    float dstY[4] = {std::round(dst.y), std::round(dst.y + by), std::round(dst.y + dst.h - by),
                     std::round(dst.y + dst.h)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A flip needs two things: the pieces change places, so the left column shows the
            // look's right one, and Copy mirrors each piece in itself. With only one of them the
            // corners would point the wrong way.
            int si = flip & SDL_FLIP_HORIZONTAL ? 2 - i : i;
            int sj = flip & SDL_FLIP_VERTICAL ? 2 - j : j;
            SDL_Rect src{static_cast<int>(srcX[si]), static_cast<int>(srcY[sj]),
                         static_cast<int>(srcX[si + 1] - srcX[si]),
                         static_cast<int>(srcY[sj + 1] - srcY[sj])};
            SDL_FRect d{dstX[i], dstY[j], dstX[i + 1] - dstX[i], dstY[j + 1] - dstY[j]};
            if (d.w <= 0 || d.h <= 0 || src.w <= 0 || src.h <= 0) continue;
            // SDL takes the pivot relative to the piece's own corner. For a pivot 50 pixels into
            // the box, a piece that begins 40 pixels in gets 10; negative values are fine for
            // pieces beyond the pivot.
            SDL_FPoint c{center.x - (d.x - dst.x), center.y - (d.y - dst.y)};
            Copy(look.texture, &src, &d, angle, &c, flip);
        }
}

void SdlRenderer::DrawSprite(const Camera& camera, const SpriteDraw& sprite) {
    // Only a size of exactly zero is left out: negative sizes are turned round below.
    if (sprite.color.a <= 0.002f || sprite.rect.width == 0 || sprite.rect.height == 0) return;
    const LookTexture& look = Look(sprite.look);
    if (!look.texture) return;
    SDL_FRect dst = ToOutput(camera, sprite.rect);
    // This only moves the corner to the other side, it does not mirror the look; that is left to
    // flipX and flipY.
    if (dst.w < 0) {
        dst.x += dst.w;
        dst.w = -dst.w;
    }
    if (dst.h < 0) {
        dst.y += dst.h;
        dst.h = -dst.h;
    }
    SDL_FPoint pivot = ToOutput(camera, sprite.pivotWorld);
    SDL_FPoint center{pivot.x - dst.x, pivot.y - dst.y};
    int flip = (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) | (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    double angle = -sprite.rotation;  // SDL turns clockwise on a y-down screen
    // Texels times world units per texel times pixels per unit: slice 16 at 2 units per texel and
    // 0.5 pixels per unit gives corners of 16 pixels.
    float border = look.slice * look.texelWorld * PixelsPerUnit(camera);
    // The mods and the blend mode stay on a texture after drawing, and sprites with the same look
    // share it, so they are set anew for each sprite. A look without transparent pixels still
    // needs blending once its sprite fades.
    auto tint = [&](SDL_Texture* t) {
        SDL_SetTextureColorMod(t, Byte(sprite.color.r), Byte(sprite.color.g), Byte(sprite.color.b));
        SDL_SetTextureAlphaMod(t, Byte(sprite.color.a));
        if (look.opaque)
            SDL_SetTextureBlendMode(t, sprite.color.a >= 0.998f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    };
    if (software_ && angle == 0 && flip == 0) {
        // Both edges are rounded, not the edge and the size, so that neighbours meet. From 10.4
        // with width 5.3 the box reaches 15.7: it fills 10 to 16, and the next box begins at 16.
        // Rounding the width to 5 would leave a gap of one pixel.
        int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
        int w = static_cast<int>(std::lround(dst.x + dst.w)) - x0,
            h = static_cast<int>(std::lround(dst.y + dst.h)) - y0;
        if (w <= 0 || h <= 0) return;
        if (SDL_Texture* t = Exact(look, w, h, static_cast<int>(std::lround(border)))) {
            tint(t);
            SDL_Rect d{x0, y0, w, h};
            SDL_RenderCopy(renderer_, t, nullptr, &d);
            ++itemsLastFrame_;
            return;
        }
    }
    tint(look.texture);
    if (look.slice > 0) {
        DrawNineSlice(look, dst, border, angle, center, static_cast<SDL_RendererFlip>(flip));
    } else {
        Copy(look.texture, nullptr, &dst, angle, &center, static_cast<SDL_RendererFlip>(flip));
    }
    ++itemsLastFrame_;
}

void SdlRenderer::DrawText(const Camera& camera, const TextDraw& text) {
    if (text.text.empty() || text.color.a <= 0.002f) return;
    float ppu = PixelsPerUnit(camera);
    // A face's line is about 1.36 of its pixel size: the label's size is its line height.
    int pixelSize = std::max(6, static_cast<int>(std::lround(text.size * ppu / 1.36f)));
    // Outlines are given for an output 1080 wide: 4 becomes 2 in an area of 540. One that was
    // asked for never gets thinner than a pixel.
    int outline =
        text.outline > 0 ? std::max(1, static_cast<int>(std::lround(text.outline * area_.w / 1080.0f))) : 0;
    int w = 0, h = 0;
    // Emoji have colours of their own: such a line is drawn in the text's colour and not tinted.
    const bool emoji = FontBook::HasEmoji(text.text);
    // The alpha is left out of the baked colour and applied as a mod below, so a fading line keeps
    // using one texture.
    const SDL_Color bake{Byte(text.color.r), Byte(text.color.g), Byte(text.color.b), 255};
    SDL_Texture* t = TextTexture(text.text, text.font, pixelSize, outline, w, h, emoji ? &bake : nullptr);
    if (!t) return;
    SDL_FPoint at = ToOutput(camera, text.anchorWorld);
    float x = text.align == TextAlign::Left    ? at.x
              : text.align == TextAlign::Right ? at.x - w
                                               : at.x - w / 2.0f;
    SDL_FRect dst{x, at.y - h / 2.0f, static_cast<float>(w), static_cast<float>(h)};
    // The pivot is the anchor itself, so a left-aligned line turns about its left edge and a
    // centred one about its middle.
    SDL_FPoint center{at.x - dst.x, at.y - dst.y};
    if (emoji)
        SDL_SetTextureColorMod(t, 255, 255, 255);
    else
        SDL_SetTextureColorMod(t, Byte(text.color.r), Byte(text.color.g), Byte(text.color.b));
    SDL_SetTextureAlphaMod(t, Byte(text.color.a));
    Copy(t, nullptr, &dst, -text.rotation, &center, SDL_FLIP_NONE);
    ++itemsLastFrame_;
}

// Everything Draw relies on is made here, and RenderWorldIfChanged needs the list even for a frame
// it then leaves out. A decoder the World already has is kept.
void SdlRenderer::Prepare(World& world) {
    itemsLastFrame_ = 0;
    // The decoder has no state: one for the whole process outlives every World.
    static const PngImageDecoder decoder;
    if (RuntimePictures& pictures = world.Service<RuntimePictures>(); !pictures.decoder())
        pictures.SetDecoder(&decoder);
    worldScreenW_ = world.screenWidth();
    worldScreenH_ = world.screenHeight();
    world.Service<RenderList>().Build(world);
}

void SdlRenderer::Draw(World& world) {
    world_ = &world;
    // Bars outside the game's 9:16 area (none when the game fills the output).
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Clearing covers the whole output, so it is done only when some of it lies outside the area.
    if (area_.x > 0 || area_.y > 0 || area_.w < ow || area_.h < oh) {
        SDL_SetRenderDrawColor(renderer_, 8, 9, 14, 255);
        SDL_RenderClear(renderer_);
    }
    RenderList& list = world.Service<RenderList>();
    SDL_RenderSetClipRect(renderer_, &area_);
    for (const CameraPass& pass : list.passes()) {
        const Camera& camera = *pass.camera;
        if (camera.clearsBackground) ClearCamera(camera);
        for (const DrawItem& item : list.ItemsOf(pass)) DrawItemOf(camera, item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    world_ = nullptr;  // the World may go before the renderer
}

void SdlRenderer::RenderWorld(World& world) {
    Prepare(world);
    Draw(world);
}

// The list is built first because the signal judges by it. When nothing changed, only the World's
// address is kept, so that World must live until the next call here or to DrawSkippedFrame.
bool SdlRenderer::RenderWorldIfChanged(World& world) {
    Prepare(world);
    RedrawSignal& signal = world.Service<RedrawSignal>();
    // New pixels under a look's name do not show in the list: they ask for a frame here.
    if (uint64_t changes = world.Service<RuntimePictures>().changes(); changes != pictureChanges_) {
        // The counter is compared for being different, not larger, so a switch to another World
        // with a lower count also asks for a frame.
        pictureChanges_ = changes;
        signal.Request();
    }
    drewLast_ = signal.NeedsFrame(world.Service<RenderList>(), world.screenWidth(), world.screenHeight());
    if (!drewLast_) {
        skipped_ = &world;
        return false;
    }
    skipped_ = nullptr;
    Draw(world);
    return true;
}

// Draws from the list the skipped call built, without Prepare, so it shows that moment. The
// pointer is cleared first: a second call does nothing.
void SdlRenderer::DrawSkippedFrame() {
    if (!skipped_) return;
    World& world = *skipped_;
    skipped_ = nullptr;
    Draw(world);
    drewLast_ = true;
}

void SdlRenderer::DrawItemOf(const Camera& camera, const DrawItem& item) {
    if (item.clipped) {
        SDL_FRect c = ToOutput(camera, item.clip);
        // Rounded outwards, so that a clip edge between two pixels does not cut off the partly
        // covered one.
        SDL_Rect px{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                    static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
        SDL_Rect inside;
        // Leaving here is fine for the next item, because the clip has not been touched yet.
        if (!SDL_IntersectRect(&px, &area_, &inside)) return;
        SDL_RenderSetClipRect(renderer_, &inside);
    }
    switch (item.kind) {
        case DrawKind::Sprite:
        case DrawKind::Image: {
            SpriteDraw s;
            s.rect = item.rect;
            s.pivotWorld = item.pivotWorld;
            s.rotation = item.rotation;
            s.color = item.color;
            s.look = item.look;
            s.flipX = item.flipX;
            s.flipY = item.flipY;
            DrawSprite(camera, s);
            break;
        }
        case DrawKind::Label:
            if (auto* label = dynamic_cast<const Label*>(item.drawable)) DrawLabel(camera, *label, item);
            break;
        case DrawKind::Particles:
            if (auto* effect = dynamic_cast<const ParticleEffect*>(item.drawable)) {
                SpriteDraw s;
                s.look = effect->sprite.name.empty() ? std::string_view("touch_glow")
                                                     : std::string_view(effect->sprite.name);
                // Each particle is a square centred on its position, tinted by its own colour
                // times the item's: alpha 0.5 in an effect faded to 0.5 is drawn at 0.25.
                for (const Particle& p : effect->particles()) {
                    Vector2 at = effect->WorldPosition(p);
                    float half = p.size / 2;
                    s.rect = {at.x - half, at.y - half, p.size, p.size};
                    s.pivotWorld = at;
                    s.color = {p.color.r * item.color.r, p.color.g * item.color.g, p.color.b * item.color.b,
                               p.color.a * item.color.a};
                    DrawSprite(camera, s);
                }
            }
            break;
    }
    if (item.clipped) SDL_RenderSetClipRect(renderer_, &area_);
}

void SdlRenderer::DrawLabel(const Camera& camera, const Label& label, const DrawItem& item) {
    // lines_ is a member used as a buffer, filled anew for each label, so its memory is reused.
    // The text views below point into it and must not outlive this call.
    label.DrawnLines(lines_);
    if (lines_.empty()) return;
    const Rect& r = item.rect;
    const float line = label.drawnFontSize();
    // Lines stack from the top of the block, the block centred in the box.
    float blockTop = r.y + r.height / 2 + line * static_cast<float>(lines_.size()) / 2;
    TextDraw t;
    t.font = label.font;
    t.size = line;
    t.color = item.color;
    t.rotation = item.rotation;
    t.align = label.alignment == TextAlignment::Left    ? TextAlign::Left
              : label.alignment == TextAlignment::Right ? TextAlign::Right
                                                        : TextAlign::Center;
    float x = t.align == TextAlign::Left    ? r.x
              : t.align == TextAlign::Right ? r.x + r.width
                                            : r.x + r.width / 2;
    // A label with a box stays in it: a line even the ellipsis could not fit, or marks stacked above
    // and below a letter, are cut at its edges (with room for the faces' ascenders and descenders).
    SDL_Rect before{};
    // DrawItemOf may already have narrowed the clip for this item; the label may only narrow it
    // further, and has to restore exactly that one.
    const bool hadClip = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (hadClip) SDL_RenderGetClipRect(renderer_, &before);
    // SDL's clip rectangle cannot turn, so a rotated label is not cut.
    const bool clip = label.size.x > 0 && label.size.y > 0 && item.rotation == 0;
    if (clip) {
        const SDL_FRect box = ToOutput(camera, r);
        const float padX = 2 + line * 0.04f * PixelsPerUnit(camera);
        const float padY = line * 0.25f * PixelsPerUnit(camera);
        SDL_Rect px{static_cast<int>(std::floor(box.x - padX)), static_cast<int>(std::floor(box.y - padY)),
                    static_cast<int>(std::ceil(box.w + 2 * padX)),
                    static_cast<int>(std::ceil(box.h + 2 * padY))};
        SDL_Rect inside = px;
        if (hadClip && !SDL_IntersectRect(&px, &before, &inside)) return;
        SDL_RenderSetClipRect(renderer_, &inside);
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        t.text = lines_[i];
        // Anchors are the middles of the lines. Two lines of 20 in a box from 0 to 100 start from
        // a block top of 50 + 20 = 70 and are centred at 60 and 40.
        t.anchorWorld = {x, blockTop - line * (static_cast<float>(i) + 0.5f)};
        DrawText(camera, t);
    }
    if (clip) SDL_RenderSetClipRect(renderer_, hadClip ? &before : nullptr);
}

}  // namespace Platform
