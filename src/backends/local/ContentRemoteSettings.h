#pragma once
// Remote settings read from the content server's "remote-config.json": one JSON object whose values are
// the settings (a value that is not text is kept as its JSON text). A fetch downloads the file through
// the installed web client; Activate makes the last fetched values the ones read. With no network, or
// a file that is not such an object, the fetch fails and the values stay as they were.
#include <map>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/net/WebRequest.h"
#include "platform/services/SocialLogin.h"

namespace Platform {

class ContentRemoteSettings : public RemoteSettings, private FrameSystem {
public:
    static constexpr const char* FILE_NAME = "remote-config.json";

    explicit ContentRemoteSettings(World& world);
    ~ContentRemoteSettings() override;

    void Fetch(double cacheExpirySeconds, FetchCallback callback) override;
    void Activate() override { active_ = fetched_; }
    bool GetValue(const std::string& key, std::string& out) const override;

private:
    struct InFlight {
        std::shared_ptr<WebRequest> request;
        FetchCallback callback;
    };
    void Tick(World& world) override;

    World& world_;
    std::vector<InFlight> inFlight_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    double lastFetchTime_ = 0;
};

}  // namespace Platform
