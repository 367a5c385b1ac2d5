/*
 * Builds the window, a renderer, the pacer and the audio output, then runs one frame at a time:
 * events go into the world, the world ticks and calls back into the renderer, and a frame that was
 * drawn is presented before the pacer waits. Drawing goes through either an SDL renderer or a
 * software surface, and renderer_ wraps whichever exists. Whenever renderer_ is replaced, the
 * world's callback and the capture slot are installed again and the geometry is set on the new
 * object. Teardown runs from the users of the renderer down to the window.
 */
#include "backends/sdl/SdlHost.h"

#include <algorithm>
#include <cmath>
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
#include "platform/render/RedrawSignal.h"
#include "platform/services/Haptics.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/UrlOpener.h"

namespace Platform {

// Each step builds on the one before: the renderer needs the window, and the pacer needs to know
// whether that renderer got its vsync. An early return destroys the half-built host, so the
// destructor has to cope with members that are still null.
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
    if (!host->ChooseRenderer(options, error)) return nullptr;
    // A positive rate in the options wins, then the display's own rate, then 60 when the display
    // reports 0 or cannot be asked. The pacer clamps the result to 10–480.
    double rate = options.frameRate;
    SDL_DisplayMode mode{};
    if (rate <= 0 && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(host->window_), &mode) == 0)
        rate = mode.refresh_rate;
    host->pacer_ = std::make_unique<FramePacer>(rate > 0 ? rate : 60);
    host->pacer_->SetVsync(host->vsync_ && !host->software_);
    Log::Info("Frames paced at " + std::to_string(static_cast<int>(std::lround(1 / host->pacer_->period()))) +
              " a second");

    AudioSystem& audio = host->world_.Service<AudioSystem>();
    audio.SetLoader(std::make_shared<SndfileClipLoader>());
    host->audio_ = options.audio ? SdlAudio::OpenDevice() : SdlAudio::Offline();
    audio.SetBackend(host->audio_);
    UrlOpener::Install(std::make_shared<SdlUrlOpener>());
    host->world_.Service<HapticsService>().Install(std::make_shared<SdlHaptics>());

    host->InstallRenderer();
    host->UpdateGeometry();
    // Taken last, so the first frame's elapsed time leaves out the time spent setting up.
    host->lastCounter_ = SDL_GetPerformanceCounter();
    return host;
}

bool SdlHost::ChooseRenderer(const Options& options, std::string& error) {
    if (!options.software) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        sdl_ = SDL_CreateRenderer(window_, -1, rflags);
        // Asked right after creation, while the new renderer's OpenGL context is still current. A
        // renderer that fails the test is destroyed before the software path starts, because SDL
        // does not allow a window's surface and a renderer on the same window.
        if (sdl_ && SoftwareWindow::DrawsInSoftware(sdl_)) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(sdl_, &info);
            Log::Info(std::string("Window renderer ") + info.name + " draws without a GPU: ours instead");
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
        }
    }
    if (sdl_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl_, &info);
        // What the renderer really got, which may differ from what was asked for.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("Window renderer: ") + info.name +
                  (vsync_ ? " with vsync" : " (frames paced by the clock)"));
        renderer_ = std::make_unique<SdlRenderer>(sdl_);
        return true;
    }
    software_ = SoftwareWindow::Create(window_, error);
    if (!software_) return false;
    vsync_ = false;
    Log::Info("Window renderer: our software renderer (frames paced by the clock)");
    renderer_ = std::make_unique<SdlRenderer>(software_->renderer());
    return true;
}

void SdlHost::InstallRenderer() {
    // The callback looks up renderer_ on each call and so follows a replacement, but the capture
    // below holds a reference to the present object. That is why this runs again after every
    // exchange.
    world_.SetRenderer([this](World& w) { renderer_->RenderWorldIfChanged(w); });
    // Read at the end of a frame, before it is presented: what the player sees.
    world_.Service<ScreenCaptureSlot>().Install(std::make_shared<SdlScreenCapture>(*renderer_));
}

void SdlHost::FitSoftwareFrame() {
    if (!software_) return;
    renderer_.reset();  // its textures belong to the renderer about to go
    software_->Fit();
    renderer_ = std::make_unique<SdlRenderer>(software_->renderer());
    InstallRenderer();
    // The new SdlRenderer has drawn nothing yet, so the next frame must be drawn even if the world
    // has not changed.
    world_.Service<RedrawSignal>().Request();
}

std::string SdlHost::FrameSummary() const {
    const RedrawSignal& signal = const_cast<World&>(world_).Service<RedrawSignal>();
    return pacer_->Summary(signal.framesDrawn()) + ", " + std::to_string(signal.framesSkipped()) +
           " left as they were";
}

// The callback and the capture go first since both lead to renderer_; then renderer_ with its
// textures, the SDL renderer beneath it, and the window last. world_ is a member and outlives this
// body, so its services can still be reached here.
SdlHost::~SdlHost() {
    world_.SetRenderer({});
    world_.Service<ScreenCaptureSlot>().Install(nullptr);
    renderer_.reset();
    software_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    world_.Service<AudioSystem>().SetBackend(nullptr);
    audio_.reset();
}

// The software frame is fitted first: it may replace renderer_, and both the output size and the
// area below must belong to the new one.
void SdlHost::UpdateGeometry() {
    FitSoftwareFrame();
    world_.Service<RedrawSignal>().Request();
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_->sdl(), &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Rect area = GameArea(ow, oh);
    renderer_->SetArea(area);
    world_.SetScreenSize(area.w, area.h);
    // Output pixels per window point: an output 1080 wide in a window of 540 points gives 2. A
    // window that reports no width counts as 1.
    events_.SetGeometry(area, ow, oh, ww > 0 ? static_cast<float>(ow) / ww : 1.0f);
}

SDL_Rect SdlHost::GameArea(int outputWidth, int outputHeight) {
    // The whole output when its shape is one the screens are laid out for; else the largest rectangle
    // of the nearest such shape in its middle, bars filling the rest.
    int w = outputWidth, h = outputHeight;
    // Ratios are compared by cross-multiplying in 64 bits, which avoids rounding and overflow. For
    // 1280x720, 5120 > 2160, so w becomes 540 and the area starts at x = 370. For 540x1400, 11340
    // < 12600, so h becomes 1260 with bars of 70.
    if (static_cast<long long>(w) * WIDEST_H > static_cast<long long>(h) * WIDEST_W)
        w = h * WIDEST_W / WIDEST_H;  // wider than a tablet (a landscape window): bars left and right
    else if (static_cast<long long>(w) * TALLEST_H < static_cast<long long>(h) * TALLEST_W)
        h = w * TALLEST_H / TALLEST_W;  // taller than the tallest phone: bars above and below
    // An output of size 0 still yields an area of 1x1.
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, std::max(1, w), std::max(1, h)};
}

void SdlHost::ToggleFullScreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        // Saved before the switch, since afterwards SDL would report the full-screen place and
        // size. A host that started in full screen has nothing saved, and the zero size then skips
        // the restore below.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back from full screen: the window as it was, whatever the window manager made of it.
    if (full && windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    // Done at once, without waiting for the window's size event.
    UpdateGeometry();
}

// Movement and key releases are left out: they lead to a drawn frame only when the picture itself
// changes.
bool SdlHost::AsksForFrame(const SDL_Event& e) {
    // The window shown again, or a finger or key: drawn even if the list looks the same.
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                   e.window.event == SDL_WINDOWEVENT_RESTORED;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_KEYDOWN:
        // After these two, textures may have lost their contents, so an unchanged list is no proof
        // of an intact picture.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;
        default:
            return false;
    }
}

bool SdlHost::RunFrame() {
    world_.MakeCurrent();
    SDL_Event e;
    // The queue is drained even after a quit request; the check below then ends the loop before
    // another tick.
    while (SDL_PollEvent(&e)) {
        if (!events_.Handle(e, world_)) quit_ = true;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateGeometry();
        if (AsksForFrame(e)) world_.Service<RedrawSignal>().Request();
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
    PresentAndPace();
    // Read again because the tick itself may have called Quit.
    return !quit_;
}

void SdlHost::PresentAndPace() {
    // A frame that showed nothing new was not drawn: nothing to present, and the loop sleeps to the
    // next frame's deadline instead of waiting on the display.
    const bool drew = renderer_->drewLastFrame();
    if (drew) {
        if (software_)
            software_->Present();
        else
            SDL_RenderPresent(sdl_);
    }
    // Anything the player does (or the window) ends an idle sleep at once.
    pacer_->EndFrame(drew, [] {
        // Pumping gathers new events into SDL's queue and the check only looks at them, so the
        // event that ends the nap is still there for the next RunFrame to handle.
        SDL_PumpEvents();
        return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    });
}

// keepGoing is asked after a frame, so at least one frame is attempted; without it the loop runs
// until a quit.
void SdlHost::Run(const std::function<bool()>& keepGoing) {
    while (RunFrame())
        if (keepGoing && !keepGoing()) break;
}

bool SdlHost::SaveWindowPng(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // Drawn unconditionally, and read back before any present: after a present the back buffer's
    // contents are undefined.
    renderer_->RenderWorld(world_);
    bool ok =
        SDL_RenderReadPixels(renderer_->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    std::string temp = path + ".tmp";
    ok = ok && SavePngSurface(s, temp);
    SDL_FreeSurface(s);
    std::error_code ec;
    // Written under a temporary name and renamed only when complete, so a failed save leaves an
    // earlier picture at this path untouched.
    if (ok) std::filesystem::rename(temp, path, ec);
    return ok && !ec;
}

}  // namespace Platform
