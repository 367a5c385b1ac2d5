#pragma once
// The poster stores' downloader: the cached download of the one AssetDownloader.
#include "content/posters/PosterDownloader.h"

namespace Vantu::Keyfall {

class AssetPosterDownloader : public PosterDownloader {
public:
    void DownloadAndCacheAsset(const std::string& url, int version, FailCallback fail,
                               FinishedCallback finished, bool hideRealFileName, float timeout) override;
};

}  // namespace Vantu::Keyfall
