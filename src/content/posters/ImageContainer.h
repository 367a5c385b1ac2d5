#pragma once
// Images fetched on demand by key, cached on the device by the downloader and kept in memory for the
// life of the app. PostersContainer and VinylPostersContainer differ only in address, key and cache names.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/posters/PosterDownloader.h"
#include "content/posters/PosterImage.h"

namespace Vantu::Keyfall {

class ImageContainer {
public:
    using CompleteCallback = std::function<void(const PosterImagePtr& image)>;
    using FailCallback = std::function<void(const std::string& message)>;

    static constexpr int CACHE_VERSION = 0;  // never changes, so a cached image is never fetched again
    static constexpr float TIMEOUT = 15.0f;

    virtual ~ImageContainer() = default;

    // From memory at once when known, otherwise downloaded; callbacks may be empty.
    void TryGetPoster(std::string_view key, CompleteCallback onComplete, FailCallback onFail);
    // Cached download of one image address.
    void DownloadOrLoadPoster(const std::string& url, std::function<void(std::vector<uint8_t>)> onComplete,
                              FailCallback onFail);

    void SetDownloader(PosterDownloader* downloader) { downloader_ = downloader; }
    // The content server's base URL; the container's folder is appended.
    void SetContentBaseUrl(std::string_view baseUrl);
    const std::string& BASE_URL() const { return baseUrl_; }

    virtual std::string MemoryKey(std::string_view key) const = 0;
    std::string AddressOf(std::string_view key) const { return baseUrl_ + std::string(key) + ".png"; }

    PosterImagePtr Find(std::string_view key) const;
    size_t Count() const { return entries_.size(); }

protected:
    ImageContainer(std::string folder, bool hideRealFileName)
        : folder_(std::move(folder)), hide_(hideRealFileName) {
        baseUrl_ = folder_;
    }
    // Insertion order is the map order that random draws go by.
    const std::vector<std::pair<std::string, PosterImagePtr>>& entries() const { return entries_; }

private:
    void Store(const std::string& memoryKey, PosterImagePtr image);

    std::string folder_;
    bool hide_;
    std::string baseUrl_;
    PosterDownloader* downloader_ = nullptr;
    std::vector<std::pair<std::string, PosterImagePtr>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Vantu::Keyfall
