#pragma once
// The game in a window: a portrait 9:16 SDL window (resizable, letterboxed, F11 for full screen),
// vsync, our mixer on the audio device, and the frame loop on SDL's main thread:
// events → World tick (which renders only a frame that shows something new) → present → pacing.
// Without a GPU the window draws with our own software renderer (SoftwareWindow).
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/FramePacer.h"
#include "backends/sdl/SdlEvents.h"
#include "backends/sdl/SoftwareWindow.h"
#include "backends/sdl/render/SdlRenderer.h"
#include "platform/core/World.h"

namespace Platform {

class SdlAudio;

class SdlHost {
public:
    struct Options {
        std::string title = "Muvra";
        int width = 540;
        int height = 960;
        bool fullScreen = false;
        bool vsync = true;
        bool audio = true;
        // Frames a second to keep to; 0: the display's rate (60 when it does not say).
        double frameRate = 0;
        // Our software renderer even where a GPU would draw.
        bool software = false;
    };

    // Null when there is no display (the reason in `error`).
    static std::unique_ptr<SdlHost> Create(const Options& options, std::string& error);
    ~SdlHost();

    World& world() { return world_; }
    SdlRenderer& renderer() { return *renderer_; }
    SdlAudio* audio() const { return audio_.get(); }
    SDL_Window* window() const { return window_; }

    // One frame; false once the player closed the window (or Quit was asked for).
    bool RunFrame();
    // Frames until the window closes or `keepGoing` says stop.
    void Run(const std::function<bool()>& keepGoing = {});
    void Quit() { quit_ = true; }
    // The shapes the screens are laid out for: from 9:21 (the tallest phone) to 3:4 (a tablet).
    static constexpr int TALLEST_W = 9, TALLEST_H = 21, WIDEST_W = 3, WIDEST_H = 4;
    // The game's part of an output of this size, centred: all of it within the screens' shapes, the
    // nearest of them beyond (with bars on the two other sides).
    static SDL_Rect GameArea(int outputWidth, int outputHeight);
    // Renders the current frame again and saves it (the window's own pixels).
    bool SaveWindowPng(const std::string& path);
    // The frames so far: their intervals, how many were drawn and how many shown again unchanged.
    const FramePacer& pacer() const { return *pacer_; }
    // Half the rate after a tenth of a second with nothing drawn (the default), or the full rate always.
    void SetSlowWhenIdle(bool slow) { pacer_->SetSlowWhenIdle(slow); }
    std::string FrameSummary() const;
    bool drawsInSoftware() const { return software_ != nullptr; }

private:
    SdlHost() = default;
    void UpdateGeometry();
    void ToggleFullScreen();
    // The frame loop's own part, apart from the events: drawing's result shown, then the pacing.
    void PresentAndPace();
    // The renderer for the window: a GPU's, else ours in software.
    bool ChooseRenderer(const Options& options, std::string& error);
    // Our renderer made again for a window whose pixels changed size (software only).
    void FitSoftwareFrame();
    void InstallRenderer();
    static bool AsksForFrame(const SDL_Event& e);

    World world_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::shared_ptr<SdlAudio> audio_;
    std::unique_ptr<SoftwareWindow> software_;
    std::unique_ptr<FramePacer> pacer_;
    SdlEvents events_;
    Uint64 lastCounter_ = 0;
    bool vsync_ = true;
    bool quit_ = false;
    // The window as it was before full screen, put back when full screen ends.
    SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace Platform
