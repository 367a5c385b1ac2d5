#include "muvra-web/WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "backends/headless/HeadlessAudio.h"
#include "backends/local/EmbeddedPushService.h"
#include "backends/local/LocalPaymentSheet.h"
#include "backends/midi/StandardMidiFileReader.h"
#include "backends/web/StbClipLoader.h"
#include "backends/web/WebAudio.h"
#include "content/audio/AudioManager.h"
#include "content/audio/BuiltInSounds.h"
#include "content/audio/MidiPlayer.h"
#include "content/files/AssetDownloader.h"
#include "core/game/GameManager.h"
#include "events/MessageBus.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/app/AppEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scenes/SceneStack.h"
#include "platform/script/ScriptRunner.h"
#include "platform/services/PushMessaging.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/Storage.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace MuvraWeb {
namespace {

// The content server beside the page: its folder cdn/.
// clang-format off
EM_JS(char*, PageContentUrl, (), {
    var base = location.href.replace(/[?#].*$/, "").replace(/[^/]*$/, "");
    var url = base + "cdn";
    var size = lengthBytesUTF8(url) + 1;
    var text = _malloc(size);
    stringToUTF8(url, text, size);
    return text;
});
// clang-format on

// clang-format off
EM_JS(int, PageOnline, (), { return navigator.onLine ? 1 : 0; });
// clang-format on

// "?offline" starts the game with its network off (the flow scripts' offline launches).
// "?held": no frame runs until a script does (the tests' pictures start from the first frame, as a
// headless run does); "?seed=N": the game's randomness from that seed.
// clang-format off
EM_JS(int, PageAsksHeld, (), { return new URLSearchParams(location.search).has("held") ? 1 : 0; });
// clang-format on
// clang-format off
EM_JS(double, PageSeed, (), {
    var seed = new URLSearchParams(location.search).get("seed");
    return seed === null ? -1 : Number(seed);
});
// clang-format on

// clang-format off
EM_JS(int, PageAsksOffline, (), { return new URLSearchParams(location.search).has("offline") ? 1 : 0; });
// clang-format on

// The data folder is kept in IndexedDB: written back now (and by the page every second and when it
// is hidden).
// clang-format off
EM_JS(void, SaveDataFolder, (), {
    if (Module.muvraSaveData) Module.muvraSaveData();
});
// clang-format on

// clang-format off
EM_JS(void, KeepScreenshot, (const char* name), {
    var canvas = Module.canvas;
    Module.muvraShots = Module.muvraShots || {};
    Module.muvraShots[UTF8ToString(name)] = canvas.toDataURL("image/png");
});
// clang-format on

std::string ContentUrl() {
    char* url = PageContentUrl();
    std::string out = url;
    free(url);
    return out;
}

}  // namespace

WebGame::WebGame(std::unique_ptr<Platform::WebHost> host)
    : WebGameHost(std::move(host)), GameScriptHost(host_->world()) {
    auto& world = host_->world();
    Platform::Storage::SetWritablePath(DATA_DIR);
    const std::filesystem::path dataDir = Platform::Storage::WritablePath();
    if (Platform::Log::OpenFile(dataDir / "logs/muvra.log")) Platform::Log::Info("started in the page");
    online_ = PageAsksOffline() == 0;
    held_ = PageAsksHeld() != 0;
    const double seed = PageSeed();
    Platform::Random::InitState(seed >= 0 ? static_cast<uint64_t>(seed)
                                          : static_cast<uint64_t>(emscripten_get_now() * 1000));
    Platform::WebClient::SetCurrent(&web_);
    Platform::Reachability::SetProvider([this] { return online_ && PageOnline() != 0; });
    Platform::ContentSettings::SetBaseUrl(ContentUrl());

    // As the desktop start-up installs them, with the page's own network, decoder and store.
    Vantu::Utils::MessageBus::Instance().Initialize();
    Platform::PlayerPrefs::SetDirectory(dataDir);
    Platform::StandardMidiFileReader::Install();
    // The page's sound; a page held for a script keeps the headless voices, which follow the
    // script's frames exactly (as the native flow tests' do), as does a page without Web Audio.
    std::shared_ptr<Platform::WebAudio> sound = held_ ? nullptr : Platform::WebAudio::Open();
    if (sound) {
        audio_ = sound;
        world.Service<Platform::AudioSystem>().SetBackend(sound);
    } else {
        Platform::HeadlessAudio::Install(world);
    }
    world.Service<Platform::AudioSystem>().SetLoader(std::make_shared<Platform::StbClipLoader>());
    engineAnalytics_ = std::make_unique<Platform::LocalEngineAnalytics>(dataDir);
    playerEvents_ = std::make_unique<Platform::LocalPlayerEventLog>(world, dataDir);
    mobileAnalytics_ = std::make_unique<Platform::LocalMobileAnalytics>(dataDir);
    Vantu::Utils::AnalyticsHelper::Instance().SetServices(engineAnalytics_.get(), playerEvents_.get(),
                                                          mobileAnalytics_.get());
    world.Service<Platform::PushMessagingSlot>().Install(
        std::make_shared<Platform::EmbeddedPushService>(world));
    dependencies_ = std::make_unique<Platform::LocalServiceDependencies>(world);
    ads_ = std::make_shared<Platform::LocalAdMediation>(world);
    world.Service<Platform::AdMediationSlot>().Install(ads_);
    // A real-money pack asks on the store's own sheet, as on the desktop.
    world.Service<Platform::PaymentServiceSlot>().Install(
        std::make_shared<Platform::LocalPaymentSheet>(world));
    Platform::ServiceDependencies::SetCurrent(dependencies_.get());
    auto& audio = Vantu::Utils::AudioManager::Instance();
    audio.Initialize();
    Vantu::Utils::BuiltInSounds::LoadEffects(world, audio);
    auto& notes = Vantu::Utils::MidiPlayer::Instance();
    notes.Initialize();
    Vantu::Utils::BuiltInSounds::LoadBackgroundMidi(notes);
    pauseToken_ =
        world.Service<Platform::AppEvents>().SubscribePause([this](bool paused) { OnPause(paused); });
    Vantu::Utils::AssetDownloader::Reload();

    player_ = std::make_unique<Backends::PlayerServices>(world, dataDir, false);
    scenes_ = std::make_unique<Vantu::Keyfall::GameScenes>(world);
}

WebGame::~WebGame() {
    OnPause(true);
    host_->world().Service<Platform::AppEvents>().UnsubscribePause(pauseToken_);
    Platform::Reachability::SetProvider(nullptr);
    scenes_.reset();
    player_.reset();
    if (auto* helper = Vantu::Utils::AnalyticsHelper::InstanceOrNull())
        helper->SetServices(nullptr, nullptr, nullptr);
    Platform::WebClient::SetCurrent(nullptr);
}

void WebGame::OnPause(bool paused) {
    Platform::PlayerPrefs::Save();
    if (auto* manager = Vantu::Keyfall::GameManager::InstanceOrNull()) manager->OnApplicationPause(paused);
    SaveDataFolder();
}

void WebGame::AnimationFrame(double seconds) {
    if (scriptRunning_ || held_) return;  // the script steps its own frames
    host_->UpdateGeometry();
    host_->Frame(std::min(seconds, 0.1));
}

void WebGame::Frame() {
    host_->Frame(FrameSeconds());
    if (CurrentScene() == "MainGame") gameFrameMs_.push_back(host_->lastFrameMs());
    // Back to the browser: its answers and the drawing of this frame go on. While a download runs a
    // frame lasts as long as a real one, so a script's patience is not used up before it can answer.
    emscripten_sleep(web_.activeCount() > 0 ? 16 : 0);
}

std::string WebGame::FrameFigures() const {
    std::vector<double> ms = gameFrameMs_;
    if (ms.empty()) return "{}";
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    char text[160];
    std::snprintf(text, sizeof text, "{\"frames\":%zu,\"mean\":%.3f,\"median\":%.3f,\"p95\":%.3f}", ms.size(),
                  sum / ms.size(), ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]);
    return text;
}

int WebGame::RunScript(const std::string& text) {
    scriptRunning_ = true;
    held_ = false;
    Platform::ScriptRunner runner(*this);
    const int result = runner.RunText(text);
    scriptFailure_ = runner.failure();
    scriptRunning_ = false;
    SaveDataFolder();
    return result;
}

bool WebGame::Screenshot(std::string_view name, std::string& where) {
    // What the player sees once the screens and popups have finished moving.
    Frame();
    for (int i = 0; i < 120 && Platform::SceneStack::Instance() && Platform::SceneStack::Instance()->busy();
         ++i)
        Frame();
    // The canvas keeps the last frame's drawing: the World as it stands, as the native pictures are.
    KeepScreenshot(std::string(name).c_str());
    where = "Module.muvraShots[\"" + std::string(name) + "\"]";
    return true;
}

bool WebGame::SetAds(std::string_view mode, std::string& why) {
    Platform::LocalAdMediation::Mode parsed;
    if (!Platform::LocalAdMediation::ParseMode(mode, parsed)) {
        why = "ads takes available, unavailable or fail";
        return false;
    }
    ads_->SetMode(parsed);
    return true;
}

void WebGame::MoveClock(double seconds) {
    Platform::DeviceClock::MoveBy(seconds);
}

void WebGame::PassTime(double seconds) {
    Platform::DeviceClock::MoveBy(seconds);
    if (player_) player_->MoveServerClock(seconds);
}

}  // namespace MuvraWeb
