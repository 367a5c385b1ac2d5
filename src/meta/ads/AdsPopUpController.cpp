/*
 * Presents an in-house advertisement from the data the popup is opened with. OnSet stores the
 * model, shows its message and starts the picture download; the picture is registered under a name
 * derived from its address and then assigned to the image. Clicks are reported to analytics before
 * the link opens or the popup closes.
 */
#include "meta/ads/AdsPopUpController.h"

#include <functional>

#include "content/files/AssetDownloader.h"
#include "meta/navigation/SceneManager.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/ContentSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RuntimePictures.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

// The same address gives the same name throughout a run. std::hash promises no such thing between
// runs, so the name must not be stored for later.
std::string AdsPopUpController::PictureName(const std::string& url) {
    return "adspopup/" + std::to_string(std::hash<std::string>{}(url));
}

// The address comes from the configuration: a local file (file://) anywhere else on the device is not
// something an advertisement may read.
bool AdsPopUpController::IsPictureAddressAllowed(const std::string& url) {
    if (url.starts_with("https://") || url.starts_with("http://")) return true;
    // An empty content address would be a prefix of every string and let any address through,
    // hence the test for it before starts_with.
    const std::string& content = Platform::ContentSettings::BaseUrl();
    return !content.empty() && url.starts_with(content) && url.find("/../") == std::string::npos;
}

void AdsPopUpController::OnSet(const Platform::SceneData& data) {
    // Null both for empty data and for data of another type; either way the opening is reported
    // and no picture is fetched.
    const auto* model = std::any_cast<AdsPopUpModel>(&data);
    if (!model) {
        adsModel.reset();
        Utils::AnalyticsHelper::Instance().LogOpenScene("Fail-safe ads");
        return;
    }
    adsModel = *model;
    if (lbMessage) lbMessage->SetText(model->message);
    imageUrl = model->imageUrl;
    linkUrl = model->linkUrl;
    DownloadPicture();
}

void AdsPopUpController::DownloadPicture() {
    // An advertisement without a picture is valid and shows just its message, with no warning
    // logged.
    if (imageUrl.empty()) return;
    if (!IsPictureAddressAllowed(imageUrl)) {
        // Only the first 64 characters are logged, which keeps a very long configured address from
        // flooding the log.
        Platform::Log::Warning("The advertisement's picture address is refused: " + imageUrl.substr(0, 64));
        return;
    }
    // Computed now and captured by value, so a later change of imageUrl cannot file the finished
    // download under another address's name.
    const std::string name = PictureName(imageUrl);
    Utils::AssetDownloader::Instance().DownloadAsset(
        imageUrl, nullptr,
        [](const std::string& message) { Platform::Log::Warning("The advertisement's picture: " + message); },
        Guard([this, name](const Utils::DownloadedFile& file) {
            auto& pictures = world().Service<Platform::RuntimePictures>();
            // Headless runs without a renderer have no decoder: the picture is then only laid out.
            if (pictures.decoder() && !pictures.AddEncoded(name, file.bytes)) return;
            if (image) image->sprite = name;
        }),
        DOWNLOAD_TIMEOUT, Utils::AssetDownloader::SizeLimit::POSTER);
}

void AdsPopUpController::OnClickAd() {
    Utils::AnalyticsHelper::Instance().LogClickItem("click-fail-safe-ads");
    // Without a link the touch is still reported, but nothing opens.
    if (!linkUrl.empty()) Platform::UrlOpener::Get().OpenURL(linkUrl);
}

void AdsPopUpController::OnClickClose() {
    Utils::AnalyticsHelper::Instance().LogClickItem("close-fail-safe-ads");
    SceneManager::Instance().CloseScene();
}

}  // namespace Vantu::Keyfall
