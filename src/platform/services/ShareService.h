#pragma once
// Hands a picture and a text to another app: a named app (by its package name) or, for "other", the
// system's chooser. A World reaches it as a World service (world.Service<ShareServiceSlot>()); until a
// backend installs its own, no app is installed and every share reports an error.
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class World;

struct ShareRequest {
    std::string filePath;  // the picture to attach; empty: text only
    std::string subject;
    std::string text;
    std::string target;  // a package name, or "other" for the chooser
};

class ShareService {
public:
    using Done = std::function<void(const std::string& result, const std::string& target)>;
    virtual ~ShareService() = default;
    virtual bool IsAppInstalled(const std::string& packageName) const = 0;
    // `done` is called on the main thread with the outcome ("Success", "Error", ...) and the app used.
    virtual void Share(const ShareRequest& request, Done done) = 0;
};

class ShareServiceSlot {
public:
    explicit ShareServiceSlot(World&);
    ShareService& service() const { return *service_; }
    // A null service keeps the one installed.
    void Install(std::shared_ptr<ShareService> service);

private:
    std::shared_ptr<ShareService> service_;
};

}  // namespace Platform
