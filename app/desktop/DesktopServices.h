#pragma once
// Everything the game needs from the machine, installed in one place when a desktop program starts and
// taken down when it ends: the running message bus, the player's data folder (the writable root and the
// preference store), the network (curl and the system's reachability), the password cipher, the MIDI file
// reader, the audio clip loader, the analytics helper's local JSON-line files, the share outbox, the
// embedded push and advertisement services, and the audio manager with the built-in sound effects. Going
// to the background, and the end, save the preferences and tell a live game manager. A headless program
// installs the same; its World just has no device.
#include <filesystem>
#include <memory>
#include <string>

#include "backends/crypto/OpenSslPasswordCipher.h"
#include "backends/curl/NetworkServices.h"
#include "backends/local/LocalAdMediation.h"
#include "backends/local/LocalEngineAnalytics.h"
#include "backends/local/LocalMobileAnalytics.h"
#include "backends/local/LocalPlayerEventLog.h"
#include "backends/local/LocalServiceDependencies.h"

namespace Backends {

class DesktopServices {
public:
    // Under the data folder: one folder per shared result, opened with the desktop's opener.
    static constexpr const char* SHARE_OUTBOX_FOLDER = "share_outbox";

    struct Options {
        std::string dataDir;  // empty: $MUVRA_DATA_DIR, else ~/.local/share/muvra (Platform::Storage)
        bool systemReachability = true;
        // Every log line, the information ones too, goes to this file under the data folder (kept to
        // about 3 MB by rotating); empty: no file.
        std::string logFile = "logs/muvra.log";
        // The cloud service (--cloud URL); empty: the configuration's "cloudURL", else the embedded one.
        std::string cloudUrl;
    };

    DesktopServices(Platform::World& world, const Options& options);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // The preferences saved, a live game manager told the app is leaving and the analytics files written
    // up to the last report; also done by the destructor.
    void Shutdown();

    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::string& cloudUrl() const { return cloudUrl_; }
    NetworkServices& network() { return network_; }
    bool effectsLoaded() const { return effectsLoaded_; }
    // The embedded advertisement service (tests and scripts tell it to be unavailable or to fail).
    Platform::LocalAdMediation& ads() { return *ads_; }

private:
    void OnPause(bool paused);

    Platform::World& world_;
    std::filesystem::path dataDir_;
    std::string cloudUrl_;
    NetworkServices network_;
    OpenSslPasswordCipher cipher_;
    std::unique_ptr<Platform::LocalEngineAnalytics> engineAnalytics_;
    std::unique_ptr<Platform::LocalPlayerEventLog> playerEvents_;
    std::unique_ptr<Platform::LocalMobileAnalytics> mobileAnalytics_;
    std::unique_ptr<Platform::LocalServiceDependencies> dependencies_;
    std::shared_ptr<Platform::LocalAdMediation> ads_;
    bool effectsLoaded_ = false;
    bool shutDown_ = false;
    std::filesystem::path logPath_;  // the log file this object opened
    int pauseToken_ = 0;
};

}  // namespace Backends
