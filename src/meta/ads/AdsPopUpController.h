#pragma once
// The in-house advertisement (the framework popup "AdsPopup"): a message and a picture downloaded from
// the model's address; touching it opens the model's link in the system browser, the close button asks
// the framework to close the popup. Opened without a model it reports that the fail-safe ad was shown.
#include <optional>
#include <string>

#include "meta/ads/AdsPopUpModel.h"
#include "platform/scenes/SceneController.h"

namespace Platform {
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class AdsPopUpController : public Platform::SceneController {
public:
    static constexpr float DOWNLOAD_TIMEOUT = 10;

    Platform::Label* lbMessage = nullptr;
    Platform::Image* image = nullptr;
    std::string imageUrl;
    std::string linkUrl;
    std::optional<AdsPopUpModel> adsModel;

    // Data: an AdsPopUpModel (or nothing).
    void OnSet(const Platform::SceneData& data) override;
    void OnClickAd();
    void OnClickClose();

    // The look name the downloaded picture is kept under.
    static std::string PictureName(const std::string& url);
    // Addresses a configuration may name for the picture: the web, or the game's own content server.
    static bool IsPictureAddressAllowed(const std::string& url);

private:
    void DownloadPicture();
};

}  // namespace Vantu::Keyfall
