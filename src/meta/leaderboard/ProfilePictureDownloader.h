#pragma once
// Downloads a player's picture by its address into an image of a leaderboard row. Addresses come from
// other players, so only http and https are fetched (never a file of this device), the body is capped,
// and bytes that are not a picture leave the image as it was.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {
class Image;
class WebRequest;
}  // namespace Platform

namespace Vantu::Keyfall {

class ProfilePictureDownloader : public Platform::Behaviour {
public:
    static constexpr size_t MAX_BYTES = 2 * 1024 * 1024;

    Platform::Image* target = nullptr;

    // False when the address is not one we fetch or no web client is installed.
    bool Download(const std::string& url);
    static bool IsFetchable(const std::string& url);
    bool busy() const { return request_ != nullptr; }
    // The look name the picture is kept under once it arrived; empty before.
    const std::string& pictureName() const { return pictureName_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Platform::WebRequest> request_;
    std::string pictureName_;
};

}  // namespace Vantu::Keyfall
