/*
 * Supplies the fallback for a device with no way to share: it reports no app as installed and
 * answers each request at once, inside Share, with "Error". The slot starts with that fallback, so
 * service() has an object to return from construction on.
 */
#include "platform/services/ShareService.h"

#include "platform/Log.h"

namespace Platform {
namespace {

class NoShareService : public ShareService {
public:
    bool IsAppInstalled(const std::string&) const override { return false; }
    void Share(const ShareRequest& request, Done done) override {
        Log::Info("No system to share with " + request.target);
        if (done) done("Error", request.target);
    }
};

}  // namespace

ShareServiceSlot::ShareServiceSlot(World&) : service_(std::make_shared<NoShareService>()) {}

void ShareServiceSlot::Install(std::shared_ptr<ShareService> service) {
    if (service) service_ = std::move(service);
}

}  // namespace Platform
