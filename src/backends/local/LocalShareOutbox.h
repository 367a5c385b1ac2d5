#pragma once
// The system share service on a desktop: every share becomes a folder in the outbox (under the data
// folder) holding the picture, the message ("message.txt") and what was asked ("share.json"); the
// folder is then opened with the desktop's opener, where the player picks what to do with it (the
// "other" chooser opens the same way). The result is reported at once.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/services/ShareService.h"

namespace Platform {

class LocalShareOutbox : public ShareService {
public:
    static constexpr const char* MESSAGE_FILE = "message.txt";
    static constexpr const char* REQUEST_FILE = "share.json";
    // Opens a folder for the player; true when the desktop took it.
    using Opener = std::function<bool(const std::filesystem::path& folder)>;

    explicit LocalShareOutbox(std::filesystem::path outbox, Opener opener = DesktopOpener());

    // Every app counts as installed until a list is given.
    void SetInstalledApps(std::set<std::string> packageNames) { installed_ = std::move(packageNames); }

    bool IsAppInstalled(const std::string& packageName) const override;
    void Share(const ShareRequest& request, Done done) override;

    const std::filesystem::path& outbox() const { return outbox_; }
    // The folder of the last share (empty before the first).
    const std::filesystem::path& lastShare() const { return lastShare_; }

    // The desktop's own opener for folders (xdg-open), started without a shell.
    static Opener DesktopOpener();

private:
    std::filesystem::path outbox_;
    Opener opener_;
    std::optional<std::set<std::string>> installed_;
    std::filesystem::path lastShare_;
    int sequence_ = 0;
};

}  // namespace Platform
