/*
 * Sets up a desktop program's machine-side services in the constructor; the destructor saves, then
 * takes back the pause subscription, the analytics, the cipher and the log file. The data folder
 * is settled first, because the log, preferences, analytics and share outbox are all placed under
 * it. Pause events and Shutdown share one path, OnPause, which saves the preferences and tells a
 * live game manager. Shutdown then also flushes the three analytics writers.
 */
#include "desktop/DesktopServices.h"

#include <system_error>

#include "backends/local/EmbeddedPushService.h"
#include "backends/local/LocalPaymentSheet.h"
#include "backends/local/LocalShareOutbox.h"
#include "backends/midi/StandardMidiFileReader.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "content/audio/AudioManager.h"
#include "content/audio/BuiltInSounds.h"
#include "content/audio/MidiPlayer.h"
#include "core/game/GameManager.h"
#include "events/MessageBus.h"
#include "platform/Log.h"
#include "platform/app/AppEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/ShareService.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Backends {
namespace {

// The writable root is chosen before anything reads it, so the network's cache and the files agree.
std::filesystem::path ChooseDataDir(const std::string& asked) {
    if (!asked.empty()) Platform::Storage::SetWritablePath(asked);
    std::filesystem::path dir = Platform::Storage::WritablePath();
    // The error_code form reports a failure instead of throwing, so a folder that cannot be made
    // costs a warning and the start goes on with the same path.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Platform::Log::Warning("Cannot make the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

}  // namespace

// Members are built in the order of their declaration: dataDir_ comes before network_, so the
// writable root is already set when the network is made.
DesktopServices::DesktopServices(Platform::World& world, const Options& options)
    : world_(world),
      dataDir_(ChooseDataDir(options.dataDir)),
      cloudUrl_(options.cloudUrl),
      network_(world, options.systemReachability) {
    if (!options.logFile.empty()) {
        // logPath_ is set only when the file opened; left empty, it tells the destructor there is
        // no log to close.
        if (Platform::Log::OpenFile(dataDir_ / options.logFile)) {
            logPath_ = dataDir_ / options.logFile;
            Platform::Log::Info("started; data folder " + dataDir_.string());
        }
    }
    // The bus runs before the first scene: a screen's announcement is delivered, not dropped.
    Vantu::Utils::MessageBus::Instance().Initialize();
    Platform::PlayerPrefs::SetDirectory(dataDir_);
    Platform::PasswordCipher::SetCurrent(&cipher_);
    Platform::StandardMidiFileReader::Install();
    world.Service<Platform::AudioSystem>().SetLoader(std::make_shared<Platform::SndfileClipLoader>());

    engineAnalytics_ = std::make_unique<Platform::LocalEngineAnalytics>(dataDir_);
    playerEvents_ = std::make_unique<Platform::LocalPlayerEventLog>(world, dataDir_);
    mobileAnalytics_ = std::make_unique<Platform::LocalMobileAnalytics>(dataDir_);
    // The helper gets raw pointers while the unique_ptr members keep ownership, so the destructor
    // must take them back before those members are destroyed.
    Vantu::Utils::AnalyticsHelper::Instance().SetServices(engineAnalytics_.get(), playerEvents_.get(),
                                                          mobileAnalytics_.get());

    world.Service<Platform::ShareServiceSlot>().Install(
        std::make_shared<Platform::LocalShareOutbox>(dataDir_ / SHARE_OUTBOX_FOLDER));
    world.Service<Platform::PushMessagingSlot>().Install(
        std::make_shared<Platform::EmbeddedPushService>(world));
    dependencies_ = std::make_unique<Platform::LocalServiceDependencies>(world);
    // Shared with the slot, and kept here as well because ads() dereferences it.
    ads_ = std::make_shared<Platform::LocalAdMediation>(world);
    world.Service<Platform::AdMediationSlot>().Install(ads_);
    world.Service<Platform::PaymentServiceSlot>().Install(
        std::make_shared<Platform::LocalPaymentSheet>(world));
    Platform::ServiceDependencies::SetCurrent(dependencies_.get());

    auto& audio = Vantu::Utils::AudioManager::Instance();
    audio.Initialize();
    effectsLoaded_ = Vantu::Utils::BuiltInSounds::LoadEffects(world, audio);
    auto& notes = Vantu::Utils::MidiPlayer::Instance();
    notes.Initialize();  // also sets the effects volume
    Vantu::Utils::BuiltInSounds::LoadBackgroundMidi(notes);

    // The callback captures this, so the token is kept to unsubscribe before the object is gone.
    pauseToken_ =
        world.Service<Platform::AppEvents>().SubscribePause([this](bool paused) { OnPause(paused); });
}

DesktopServices::~DesktopServices() {
    // Saving comes first, while the analytics helper still has its services; after an explicit
    // Shutdown this call does nothing.
    Shutdown();
    world_.Service<Platform::AppEvents>().UnsubscribePause(pauseToken_);
    // InstanceOrNull avoids creating the helper merely to clear it.
    if (auto* helper = Vantu::Utils::AnalyticsHelper::InstanceOrNull())
        helper->SetServices(nullptr, nullptr, nullptr);
    // Cleared only if it is still this object's cipher, so one installed later by someone else
    // stays; the log file below is treated alike.
    if (Platform::PasswordCipher::Current() == &cipher_) Platform::PasswordCipher::SetCurrent(nullptr);
    if (!logPath_.empty() && Platform::Log::FilePath() == logPath_) Platform::Log::CloseFile();
}

// Runs on resume too: preferences are saved and the manager is told either way, but only a pause
// waits for the file writer.
void DesktopServices::OnPause(bool paused) {
    Platform::PlayerPrefs::Save();
    if (auto* manager = Vantu::Keyfall::GameManager::InstanceOrNull()) manager->OnApplicationPause(paused);
    // A phone may end a paused game without a word: its saves land before it leaves the screen (the
    // writer thread syncs them; no frame is drawn meanwhile).
    if (paused) Platform::FileWriter::Flush();
}

void DesktopServices::Shutdown() {
    if (shutDown_) return;
    // Set before the work, so a repeated call returns at once.
    shutDown_ = true;
    OnPause(true);
    // The reports still queued for the analytics files are written before the program goes.
    engineAnalytics_->Flush();
    playerEvents_->Flush();
    mobileAnalytics_->Flush();
}

}  // namespace Backends
