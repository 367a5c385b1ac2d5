#include "desktop/HeadlessGame.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "backends/headless/HeadlessAudio.h"
#include "content/files/AssetDownloader.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/DeviceClock.h"
#include "platform/core/GameObject.h"
#include "platform/net/Reachability.h"
#include "platform/scenes/SceneStack.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/FileWriter.h"

namespace Backends {

namespace {
int HeightFor(const HeadlessGame::Options& o) {
    return static_cast<int>(std::lround(o.width * o.aspectH / o.aspectW));
}

// The game screen downloading or decoding its song: that work runs in wall-clock time too.
bool SongLoading() {
    using Vantu::Keyfall::MainGameSceneController;
    auto* stack = Platform::SceneStack::Instance();
    auto* scene = stack ? stack->Find(Vantu::Keyfall::ProjectConstants::GetSceneName(
                              Vantu::Keyfall::ProjectConstants::Scenes::MainGame))
                        : nullptr;
    auto* game = scene ? scene->gameObject().GetComponent<MainGameSceneController>() : nullptr;
    return game && (game->currentState == MainGameSceneController::UIState::Downloading ||
                    game->currentState == MainGameSceneController::UIState::ParsingLevelData);
}

DesktopServices::Options ServiceOptions(const HeadlessGame::Options& o) {
    DesktopServices::Options s;
    s.dataDir = o.data;
    s.systemReachability = false;  // the game's own switch below: `network on|off`
    return s;
}
}  // namespace

HeadlessGame::HeadlessGame(const Options& o)
    : HeadlessGameWorld(o.width, HeightFor(o), o.seed),
      GameScriptHost(host_.world()),
      shoot_(o.shoot),
      online_(!o.offline) {
    Platform::HeadlessAudio::Install(host_.world());
    services_ = std::make_unique<DesktopServices>(host_.world(), ServiceOptions(o));
    Platform::Reachability::SetProvider([this] { return online_; });
    if (!o.content.empty()) Platform::ContentSettings::SetBaseUrl(o.content);
    Vantu::Utils::AssetDownloader::Reload();
    screenshots_ =
        o.screenshots.empty() ? services_->dataDir() / "screenshots" : std::filesystem::path(o.screenshots);
    player_ = std::make_unique<PlayerServices>(host_.world(), services_->dataDir(), false, o.cloud);
    scenes_ = std::make_unique<Vantu::Keyfall::GameScenes>(host_.world());
    if (o.capture) host_.world().Service<Platform::ScreenCaptureSlot>().Install(o.capture(host_.world()));
}

HeadlessGame::~HeadlessGame() {
    services_->Shutdown();
    Platform::Reachability::SetProvider(nullptr);
    scenes_.reset();
    host_.world().Service<Platform::ScreenCaptureSlot>().Install(nullptr);
    player_.reset();
    services_.reset();
}

void HeadlessGame::Frame() {
    // The network answers in wall-clock time while the game's frames are stepped: while a request is
    // in flight a frame of game time lasts as long as a real one, so a script's patience (seconds of
    // game time) is not used up by a busy machine before the answer can arrive.
    auto* cloud = player_ ? player_->service() : nullptr;
    if (services_->network().client().activeCount() > 0 || SongLoading() ||
        (cloud && cloud->pendingCount() > 0))
        std::this_thread::sleep_for(std::chrono::duration<double>(FrameSeconds()));
    host_.Step();
}

bool HeadlessGame::RunUntilScene(const std::string& scene, double maxSeconds) {
    const double step = FrameSeconds();
    for (double t = 0; t < maxSeconds; t += step) {
        if (CurrentScene() == scene) return true;
        Frame();
    }
    return CurrentScene() == scene;
}

bool HeadlessGame::Screenshot(std::string_view name, std::string& where) {
    auto& world = host_.world();
    // What the player sees once the screens and popups have finished moving. One frame first in any
    // case: what the last command showed is laid out only by the next frame's layout pass.
    Frame();
    for (int i = 0; i < 120 && Platform::SceneStack::Instance() && Platform::SceneStack::Instance()->busy();
         ++i)
        Frame();
    if (!shoot_) {
        where = "no renderer for pictures in this program";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(screenshots_, ec);
    const auto path = screenshots_ / (std::string(name) + ".png");
    std::string error;
    if (!shoot_(world, path.string(), error)) {
        where = "could not write " + path.string() + ": " + error;
        return false;
    }
    where = path.string();
    return true;
}

bool HeadlessGame::SetAds(std::string_view mode, std::string& why) {
    Platform::LocalAdMediation::Mode parsed;
    if (!Platform::LocalAdMediation::ParseMode(mode, parsed)) {
        why = "ads takes available, unavailable or fail";
        return false;
    }
    services_->ads().SetMode(parsed);
    return true;
}

void HeadlessGame::MoveClock(double seconds) {
    Platform::DeviceClock::MoveBy(seconds);
}

void HeadlessGame::PassTime(double seconds) {
    Platform::DeviceClock::MoveBy(seconds);
    if (player_) player_->MoveServerClock(seconds);
}

bool HeadlessGame::Census(std::string& outcome) {
    Platform::FileWriter::Wait();
    return GameScriptHost::Census(outcome);
}

}  // namespace Backends
