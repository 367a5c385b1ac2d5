// Muvra in a browser page. The page (web/index.html) mounts the data folder from IndexedDB before this
// runs; here the game starts on the page's canvas and runs on its animation frames. A page without
// WebGL 2 is told so and the game does not start.
#include <emscripten.h>

#include <memory>
#include <string>

#include "muvra-web/WebGame.h"
#include "platform/Log.h"

namespace {

std::unique_ptr<MuvraWeb::WebGame> game;
double lastFrame = 0;

// clang-format off
EM_JS(void, ShowProblem, (const char* text), {
    if (Module.muvraProblem) Module.muvraProblem(UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, GameStarted, (), {
    if (Module.muvraStarted) Module.muvraStarted();
});
// clang-format on

void OnFrame() {
    const double now = emscripten_get_now();
    const double seconds = lastFrame > 0 ? (now - lastFrame) / 1000.0 : 1.0 / 60;
    lastFrame = now;
    if (game) game->AnimationFrame(seconds);
}

}  // namespace

extern "C" {

// A flow script run in the page: 0 passed, 1 failed (muvra_script_failure says why), 2 unreadable.
EMSCRIPTEN_KEEPALIVE int muvra_run_script(const char* text) {
    if (!game) return 2;
    return game->RunScript(text);
}

EMSCRIPTEN_KEEPALIVE const char* muvra_script_failure() {
    static std::string failure;
    failure = game ? game->scriptFailure() : "the game has not started";
    return failure.c_str();
}

// Milliseconds the last frame's work took (input, update, drawing), for the figures.
EMSCRIPTEN_KEEPALIVE double muvra_last_frame_ms() {
    return game ? game->host().lastFrameMs() : 0;
}

// The scene on top now ("" before the game starts), for the page's timings.
EMSCRIPTEN_KEEPALIVE const char* muvra_current_scene() {
    static std::string scene;
    scene = game ? game->CurrentScene() : "";
    return scene.c_str();
}

// The game screen's frame times under scripts, as JSON.
EMSCRIPTEN_KEEPALIVE const char* muvra_frame_figures() {
    static std::string figures;
    figures = game ? game->FrameFigures() : "{}";
    return figures.c_str();
}

// Voices the game started through Web Audio (-1: none, the page plays without sound).
EMSCRIPTEN_KEEPALIVE int muvra_sounds_started() {
    return game ? game->soundsStarted() : -1;
}

}  // extern "C"

int main() {
    std::string error;
    auto host = Platform::WebHost::Create(error);
    if (!host) {
        Platform::Log::Error("The game cannot start: " + error);
        ShowProblem(error.c_str());
        return 1;
    }
    game = std::make_unique<MuvraWeb::WebGame>(std::move(host));
    GameStarted();
    emscripten_set_main_loop(OnFrame, 0, 0);
    return 0;
}
