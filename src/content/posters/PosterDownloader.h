#pragma once
// What the poster stores need from the downloader: one cached download of an address, answered in a
// later frame with the file's bytes or an error text. The game's AssetDownloader serves it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vantu::Keyfall {

class PosterDownloader {
public:
    using FailCallback = std::function<void(const std::string& message)>;
    using FinishedCallback = std::function<void(const std::vector<uint8_t>& bytes)>;

    virtual ~PosterDownloader() = default;
    virtual void DownloadAndCacheAsset(const std::string& url, int version, FailCallback fail,
                                       FinishedCallback finished, bool hideRealFileName, float timeout) = 0;
};

}  // namespace Vantu::Keyfall
