#include "content/files/AssetPosterDownloader.h"

#include "content/files/AssetDownloader.h"

namespace Vantu::Keyfall {

void AssetPosterDownloader::DownloadAndCacheAsset(const std::string& url, int version, FailCallback fail,
                                                  FinishedCallback finished, bool hideRealFileName,
                                                  float timeout) {
    Utils::AssetDownloader::Instance().DownloadAndCacheAsset(
        url, version, nullptr, std::move(fail),
        finished ? Utils::AssetDownloader::FinishedCallback(
                       [finished](const Utils::DownloadedFile& file) { finished(file.bytes); })
                 : nullptr,
        hideRealFileName, timeout);
}

}  // namespace Vantu::Keyfall
