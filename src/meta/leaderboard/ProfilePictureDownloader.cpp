/*
 * Fetches one picture at a time without waiting for it: Download starts the request, and Update
 * polls it, registers the bytes as a runtime picture and gives the target that picture's name. The
 * held request is the only state between the two, and busy() reads it.
 */
#include "meta/leaderboard/ProfilePictureDownloader.h"

#include <functional>
#include <span>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Image.h"
#include "platform/ui/RuntimePictures.h"

namespace Vantu::Keyfall {

bool ProfilePictureDownloader::IsFetchable(const std::string& url) {
    auto startsWith = [&url](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    return url.size() > 8 && (startsWith("https://") || startsWith("http://"));
}

bool ProfilePictureDownloader::Download(const std::string& url) {
    if (!IsFetchable(url)) {
        Platform::Log::Warning("Profile picture: not fetched, not a web address: " + url);
        return false;
    }
    auto* client = Platform::WebClient::Current();
    if (!client) return false;
    if (request_) request_->Abort();
    Platform::WebRequestOptions options;
    options.maxBytes = MAX_BYTES;
    request_ = client->Get(url, options);
    return request_ != nullptr;
}

void ProfilePictureDownloader::Update() {
    if (!request_ || !request_->isDone()) return;
    // Taking the request out first clears request_, so busy() turns false on every path below and
    // a result is handled once.
    auto request = std::move(request_);
    if (!request->error().empty()) {
        Platform::Log::Warning("Profile picture: " + request->url() + ": " + request->error());
        return;
    }
    const std::string name = "avatar/" + std::to_string(std::hash<std::string>{}(request->url()));
    auto& pictures = gameObject().world().Service<Platform::RuntimePictures>();
    const auto& bytes = request->data();
    if (!pictures.AddEncoded(name, std::span<const uint8_t>(bytes.data(), bytes.size()))) return;
    // Reached only once the picture is registered, so a refused one keeps the earlier name.
    pictureName_ = name;
    if (target) target->sprite = name;
}

void ProfilePictureDownloader::OnDestroy() {
    if (request_) request_->Abort();
    request_.reset();
}

}  // namespace Vantu::Keyfall
