#include "backends/sdl/SdlHost.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "backends/sdl/audio/SdlAudio.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "backends/sdl/png/PngFile.h"
#include "backends/sdl/render/SdlScreenCapture.h"
#include "backends/sdl/services/SdlHaptics.h"
#include "backends/sdl/services/SdlUrlOpener.h"
#include "platform/Log.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/services/Haptics.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/UrlOpener.h"

namespace Platform {

std::unique_ptr<SdlHost> SdlHost::Create(const Options& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlHost> host(new SdlHost());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    host->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!host->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(host->window_, 270, 480);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    host->sdl_ = SDL_CreateRenderer(host->window_, -1, rflags);
    if (!host->sdl_) host->sdl_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!host->sdl_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(host->sdl_, &info);
    host->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(std::string("Window renderer: ") + info.name +
              (host->vsync_ ? " with vsync" : " (frames paced by the clock)"));
    host->renderer_ = std::make_unique<SdlRenderer>(host->sdl_);

    AudioSystem& audio = host->world_.Service<AudioSystem>();
    audio.SetLoader(std::make_shared<SndfileClipLoader>());
    host->audio_ = options.audio ? SdlAudio::OpenDevice() : SdlAudio::Offline();
    audio.SetBackend(host->audio_);
    UrlOpener::Install(std::make_shared<SdlUrlOpener>());
    host->world_.Service<HapticsService>().Install(std::make_shared<SdlHaptics>());

    SdlRenderer* r = host->renderer_.get();
    host->world_.SetRenderer([r](World& w) { r->RenderWorld(w); });
    // Read at the end of a frame, before it is presented: what the player sees.
    host->world_.Service<ScreenCaptureSlot>().Install(std::make_shared<SdlScreenCapture>(*r));
    host->UpdateGeometry();
    host->lastCounter_ = SDL_GetPerformanceCounter();
    return host;
}

SdlHost::~SdlHost() {
    world_.SetRenderer({});
    world_.Service<ScreenCaptureSlot>().Install(nullptr);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    world_.Service<AudioSystem>().SetBackend(nullptr);
    audio_.reset();
}

void SdlHost::UpdateGeometry() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Rect area = GameArea(ow, oh);
    renderer_->SetArea(area);
    world_.SetScreenSize(area.w, area.h);
    events_.SetGeometry(area, ow, oh, ww > 0 ? static_cast<float>(ow) / ww : 1.0f);
}

SDL_Rect SdlHost::GameArea(int outputWidth, int outputHeight) {
    // The whole output when its shape is one the screens are laid out for; else the largest rectangle
    // of the nearest such shape in its middle, bars filling the rest.
    int w = outputWidth, h = outputHeight;
    if (static_cast<long long>(w) * WIDEST_H > static_cast<long long>(h) * WIDEST_W)
        w = h * WIDEST_W / WIDEST_H;  // wider than a tablet (a landscape window): bars left and right
    else if (static_cast<long long>(w) * TALLEST_H < static_cast<long long>(h) * TALLEST_W)
        h = w * TALLEST_H / TALLEST_W;  // taller than the tallest phone: bars above and below
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, std::max(1, w), std::max(1, h)};
}

void SdlHost::ToggleFullScreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back from full screen: the window as it was, whatever the window manager made of it.
    if (full && windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    UpdateGeometry();
}

bool SdlHost::RunFrame() {
    world_.MakeCurrent();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (!events_.Handle(e, world_)) quit_ = true;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateGeometry();
    }
    if (events_.fullScreenRequested()) ToggleFullScreen();
    if (Application::quitRequested()) quit_ = true;
    if (quit_) return false;
    Uint64 now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastCounter_) / SDL_GetPerformanceFrequency();
    lastCounter_ = now;
    // This frame's events become this frame's input: a touch is judged in the frame it arrived.
    world_.input().BeginFrame(seconds);
    world_.Tick(seconds);
    SDL_RenderPresent(sdl_);
    if (!vsync_) {
        // Without vsync keep to about 60 frames a second rather than spinning.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / SDL_GetPerformanceFrequency();
        if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
    return !quit_;
}

void SdlHost::Run(const std::function<bool()>& keepGoing) {
    while (RunFrame())
        if (keepGoing && !keepGoing()) break;
}

bool SdlHost::SaveWindowPng(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    renderer_->RenderWorld(world_);
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    std::string temp = path + ".tmp";
    ok = ok && SavePngSurface(s, temp);
    SDL_FreeSurface(s);
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    return ok && !ec;
}

}  // namespace Platform
