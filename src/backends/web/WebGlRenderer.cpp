/*
 * Implements the SDL renderer calls on WebGL 2, gathering quads so that many pictures go out in
 * one draw call. Copies pass through CopyEx and fills go straight to Quad, which appends vertices
 * to the renderer's batch; DrawBatch sends them. A batch ends when texture, blend mode or filter
 * changes, and before a clear, a new clip, a new output size or the destruction of its texture.
 * The last quads of a frame therefore wait until Flush is called or one of these happens. Code
 * that changes GL state used by waiting quads must call DrawBatch first.
 */
#include "backends/web/WebGlRenderer.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"

// A GL texture with its SDL settings. Blend mode, tint and filter are stored here and read when a
// quad is queued, so changing them does not affect quads already waiting.
struct SDL_Texture {
    GLuint id = 0;
    int w = 0, h = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    // Red, green, blue and alpha multipliers; 255 leaves a channel as it is.
    Uint8 mod[4] = {255, 255, 255, 255};
    bool nearest = false;
};

// The output, the drawing settings and the waiting batch. `clip` is kept in SDL's coordinates,
// rows counted from the top, and has meaning only while `clipped` is set.
struct SDL_Renderer {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint sampler = -1;
    SDL_Texture white;
    int width = 0, height = 0;
    Uint8 draw[4] = {0, 0, 0, 255};
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    bool clipped = false;
    SDL_Rect clip{};
    // The batch: eight floats a vertex (position in pixels, texture coordinates, colour), six a quad.
    std::vector<float> vertices;
    // Not owned. SDL_DestroyTexture resets it, so it does not outlive the texture it points to.
    const SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_NONE;
    bool batchNearest = false;
    Platform::WebGl::Counts counts;
};

namespace {

// The page has one renderer; a texture freed while quads of it wait has them drawn first.
SDL_Renderer* live = nullptr;

// Maps pixels to GL's -1 to 1 range with y turned over, as SDL's rows grow downwards: on an 800 x
// 600 output, (200, 150) becomes (-0.5, 0.5).
constexpr const char* kVertex = R"(#version 300 es
uniform vec2 size;
in vec2 position;
in vec2 uv;
in vec4 colour;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = uv;
    vColour = colour;
    gl_Position = vec4(position.x / size.x * 2.0 - 1.0, 1.0 - position.y / size.y * 2.0, 0.0, 1.0);
})";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 vUv;
in vec4 vColour;
out vec4 outColour;
void main() { outColour = texture(picture, vUv) * vColour; })";

// Returns 0 on failure, which GL does not use as a shader name, after logging the compiler's
// message.
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Platform::Log::Error(std::string("WebGL shader: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Copies a surface of four bytes a pixel into a new GL texture. It leaves that texture bound,
// which does not disturb a waiting batch because DrawBatch binds its own.
void Upload(SDL_Texture& t, const SDL_Surface* s) {
    // RGBA bytes, whatever the surface's order.
    std::vector<Uint8> rgba(static_cast<size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y) {
        // Steps by pitch, since a surface's rows may carry padding; the copy in `rgba` is packed
        // tight.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint8* out = rgba.data() + static_cast<size_t>(y) * s->w * 4;
        // ARGB8888 is a packed number, so on a little-endian machine its bytes lie as B, G, R, A,
        // and the red and blue bytes trade places below.
        const bool bgra = s->format->format == SDL_PIXELFORMAT_ARGB8888;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;
            out[x * 4 + 0] = bgra ? p[2] : p[0];
            out[x * 4 + 1] = p[1];
            out[x * 4 + 2] = bgra ? p[0] : p[2];
            out[x * 4 + 3] = p[3];
        }
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->w, s->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's default minifying filter expects mipmaps. None are made here, and with that default the
    // texture would count as incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at one edge from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.w = s->w;
    t.h = s->h;
}

// Sends the waiting quads as one draw call and empties the list; with nothing waiting it touches
// no GL state, so it can be called freely.
void DrawBatch(SDL_Renderer* r) {
    if (r->vertices.empty()) return;
    const SDL_Texture* t = r->batchTexture;
    glBindTexture(GL_TEXTURE_2D, t->id);
    // Filtering belongs to the GL texture object, so it is set again for each batch from the value
    // its quads were queued with.
    const GLint filter = r->batchNearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (r->batchBlend == SDL_BLENDMODE_BLEND) {
        glEnable(GL_BLEND);
        // Colour is weighted by the source's alpha, while alpha itself adds up as coverage: 0.5
        // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r->vertices.size() * sizeof(float)),
                 r->vertices.data(), GL_STREAM_DRAW);
    // Eight floats a vertex, so one quad's 48 floats make 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r->vertices.size() / 8));
    r->counts.draws++;
    r->vertices.clear();
}

void ApplyClip(SDL_Renderer* r) {
    if (!r->clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // On an output 600 high, a clip at y 100 with height 50 starts at 600 - 150 = 450 from the
    // bottom.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom.
    glScissor(r->clip.x, r->height - (r->clip.y + r->clip.h), r->clip.w, r->clip.h);
}

// A quad of the texture's `src` part at the four corners given (top-left, top-right, bottom-right,
// bottom-left), tinted.
void Quad(SDL_Renderer* r, const SDL_Texture* t, SDL_BlendMode blend, const float corner[4][2], float u0,
          float v0, float u1, float v1, const Uint8 mod[4]) {
    // Quads that differ in any of these cannot share a draw call. The older ones are drawn first,
    // which keeps the order in which pictures overlap.
    if (!r->batchTexture || r->batchTexture != t || r->batchBlend != blend || r->batchNearest != t->nearest) {
        DrawBatch(r);
        r->batchTexture = t;
        r->batchBlend = blend;
        r->batchNearest = t->nearest;
    }
    // The tint travels with the vertices, so pictures with different colours or alpha still share
    // a batch.
    const float c[4] = {mod[0] / 255.0f, mod[1] / 255.0f, mod[2] / 255.0f, mod[3] / 255.0f};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from top-left to bottom-right.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        r->vertices.insert(r->vertices.end(),
                           {corner[i][0], corner[i][1], uv[i][0], uv[i][1], c[0], c[1], c[2], c[3]});
    }
    r->counts.quads++;
}

// The common path of the copy calls. A null `src` means the whole texture, a null `dst` the whole
// output, and a null `center` the middle of the destination.
int CopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
           const SDL_FPoint* center, int flip) {
    if (!r || !t) return -1;
    const SDL_Rect s = src ? *src : SDL_Rect{0, 0, t->w, t->h};
    const SDL_FRect d =
        dst ? *dst : SDL_FRect{0, 0, static_cast<float>(r->width), static_cast<float>(r->height)};
    // Texture coordinates are fractions of the texture: 32 pixels from x 16 in a texture 64 wide
    // run from 0.25 to 0.75. A flip swaps the ends and leaves the corners in place.
    float u0 = static_cast<float>(s.x) / t->w, u1 = static_cast<float>(s.x + s.w) / t->w;
    float v0 = static_cast<float>(s.y) / t->h, v1 = static_cast<float>(s.y + s.h) / t->h;
    if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    float corner[4][2] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
    if (angle != 0) {
        // Clockwise on the screen (rows grow downwards), about the centre given from the top-left.
        const float cx = d.x + (center ? center->x : d.w / 2), cy = d.y + (center ? center->y : d.h / 2);
        // At 90 degrees a corner 10 to the right of the centre lands 10 below it, which is
        // clockwise with y growing downwards.
        const float a = static_cast<float>(angle * M_PI / 180.0), cs = std::cos(a), sn = std::sin(a);
        for (auto& p : corner) {
            const float x = p[0] - cx, y = p[1] - cy;
            p[0] = cx + x * cs - y * sn;
            p[1] = cy + x * sn + y * cs;
        }
    }
    Quad(r, t, t->blend, corner, u0, v0, u1, v1, t->mod);
    return 0;
}

}  // namespace

namespace Platform::WebGl {

// Needs a current GL context. Returns null when the shaders do not compile or link; otherwise the
// caller owns the result and ends it with DestroyRenderer.
SDL_Renderer* CreateRenderer(int width, int height) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return nullptr;
    auto* r = new SDL_Renderer{};
    r->program = glCreateProgram();
    glAttachShader(r->program, vs);
    glAttachShader(r->program, fs);
    // Locations must be bound before linking to take effect; the attribute setup further down
    // relies on 0, 1 and 2.
    glBindAttribLocation(r->program, 0, "position");
    glBindAttribLocation(r->program, 1, "uv");
    glBindAttribLocation(r->program, 2, "colour");
    glLinkProgram(r->program);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(r->program, GL_LINK_STATUS, &linked);
    if (!linked) {
        Log::Error("WebGL program did not link");
        delete r;
        return nullptr;
    }
    glUseProgram(r->program);
    glUniform1i(glGetUniformLocation(r->program, "picture"), 0);
    glGenVertexArrays(1, &r->vao);
    glBindVertexArray(r->vao);
    glGenBuffers(1, &r->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo);
    // 32 bytes a vertex: position at byte 0, texture coordinates at 8, colour at 16. Quad writes
    // its floats in this same order.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    // A white texel: filled rectangles are quads of it.
    const Uint32 white = 0xffffffffu;
    // A one-pixel surface on the stack is enough, because Upload copies its pixels.
    SDL_Surface one{};
    one.formatStorage = {SDL_PIXELFORMAT_ARGB8888, 4};
    one.format = &one.formatStorage;
    one.w = one.h = 1;
    one.pitch = 4;
    one.pixels = const_cast<Uint32*>(&white);
    Upload(r->white, &one);
    SetOutputSize(r, width, height);
    live = r;
    return r;
}

// Waiting quads are dropped, not drawn. Clearing `live` first matters for textures destroyed
// later, as SDL_DestroyTexture would otherwise read the deleted renderer.
void DestroyRenderer(SDL_Renderer* r) {
    if (!r) return;
    if (live == r) live = nullptr;
    glDeleteTextures(1, &r->white.id);
    glDeleteBuffers(1, &r->vbo);
    glDeleteVertexArrays(1, &r->vao);
    glDeleteProgram(r->program);
    delete r;
}

void SetOutputSize(SDL_Renderer* r, int width, int height) {
    // Waiting vertices are in pixels of the old size, so they must be drawn before the shader's
    // `size` changes.
    DrawBatch(r);
    r->width = width;
    r->height = height;
    glViewport(0, 0, width, height);
    glUseProgram(r->program);
    glUniform2f(glGetUniformLocation(r->program, "size"), static_cast<float>(width),
                static_cast<float>(height));
}

void Flush(SDL_Renderer* r) {
    DrawBatch(r);
}

Counts CountsOf(SDL_Renderer* r) {
    return r->counts;
}

}  // namespace Platform::WebGl

int SDL_GetRendererInfo(SDL_Renderer*, SDL_RendererInfo* info) {
    // Drawn by the graphics card: the renderer scales pictures as it draws them.
    if (info) *info = {"webgl2", SDL_RENDERER_ACCELERATED};
    return 0;
}

int SDL_GetRendererOutputSize(SDL_Renderer* r, int* w, int* h) {
    if (w) *w = r->width;
    if (h) *h = r->height;
    return 0;
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    r->drawBlend = mode;
    return 0;
}

int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    r->draw[0] = red, r->draw[1] = green, r->draw[2] = blue, r->draw[3] = alpha;
    return 0;
}

int SDL_RenderClear(SDL_Renderer* r) {
    // Empties the batch; quads queued before the clear would otherwise be drawn on top of it
    // later.
    DrawBatch(r);
    // SDL clears the whole output, whatever the clip.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r->draw[0] / 255.0f, r->draw[1] / 255.0f, r->draw[2] / 255.0f, r->draw[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ApplyClip(r);
    return 0;
}

// Draws with the white texel, so the tint alone gives the colour. Fills in a row share a batch,
// while a picture in between ends it.
int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    const SDL_Rect d = rect ? *rect : SDL_Rect{0, 0, r->width, r->height};
    const float corner[4][2] = {{float(d.x), float(d.y)},
                                {float(d.x + d.w), float(d.y)},
                                {float(d.x + d.w), float(d.y + d.h)},
                                {float(d.x), float(d.y + d.h)}};
    Quad(r, &r->white, r->drawBlend, corner, 0, 0, 1, 1, r->draw);
    return 0;
}

int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    const bool clipped = rect != nullptr;
    // Setting the same clip again returns early and so keeps the batch going.
    if (clipped == r->clipped && (!clipped || (rect->x == r->clip.x && rect->y == r->clip.y &&
                                               rect->w == r->clip.w && rect->h == r->clip.h)))
        return 0;
    // The scissor acts when GL draws, so quads queued under the old clip must go out before it
    // changes.
    DrawBatch(r);
    r->clipped = clipped;
    if (rect) r->clip = *rect;
    ApplyClip(r);
    return 0;
}

SDL_bool SDL_RenderIsClipEnabled(SDL_Renderer* r) {
    return r && r->clipped ? SDL_TRUE : SDL_FALSE;
}

void SDL_RenderGetClipRect(SDL_Renderer* r, SDL_Rect* rect) {
    if (!rect) return;
    *rect = r && r->clipped ? r->clip : SDL_Rect{0, 0, 0, 0};
}

// The pixels are copied, so the surface stays the caller's; the texture must be released with
// SDL_DestroyTexture.
SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* surface) {
    if (!r || !surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    auto* t = new SDL_Texture{};
    Upload(*t, surface);
    r->counts.textures++;
    return t;
}

void SDL_DestroyTexture(SDL_Texture* t) {
    if (!t) return;
    // Quads still waiting need the GL texture, so they are drawn before it is deleted. The pointer
    // is reset because a later texture could be allocated at the same address and be taken for the
    // batch's own.
    if (live && live->batchTexture == t) {
        DrawBatch(live);
        live->batchTexture = nullptr;
    }
    glDeleteTextures(1, &t->id);
    delete t;
}

int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
    if (!t) return -1;
    t->blend = mode;
    return 0;
}

int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b) {
    if (!t) return -1;
    t->mod[0] = r, t->mod[1] = g, t->mod[2] = b;
    return 0;
}

int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 a) {
    if (!t) return -1;
    t->mod[3] = a;
    return 0;
}

// Recorded here and applied by DrawBatch; modes other than nearest are drawn with linear
// filtering.
int SDL_SetTextureScaleMode(SDL_Texture* t, SDL_ScaleMode mode) {
    if (!t) return -1;
    t->nearest = mode == SDL_ScaleModeNearest;
    return 0;
}

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    if (!dst) return CopyEx(r, t, src, nullptr, 0, nullptr, SDL_FLIP_NONE);
    const SDL_FRect d{float(dst->x), float(dst->y), float(dst->w), float(dst->h)};
    return CopyEx(r, t, src, &d, 0, nullptr, SDL_FLIP_NONE);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    return CopyEx(r, t, src, dst, 0, nullptr, SDL_FLIP_NONE);
}

int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                      double angle, const SDL_FPoint* center, SDL_RendererFlip flip) {
    return CopyEx(r, t, src, dst, angle, center, flip);
}
