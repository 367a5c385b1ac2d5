#pragma once
// Images fetched on demand by key, cached on the device by the downloader and kept in memory for the
// life of the app. PostersContainer and VinylPostersContainer differ only in address, key and cache names.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/posters/PosterDownloader.h"
#include "content/posters/PosterImage.h"
#include "platform/core/Lifetime.h"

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

    // Null: the game's AssetDownloader.
    void SetDownloader(PosterDownloader* downloader) { downloader_ = downloader; }
    // The content server's base URL, to which the container's folder is appended; until it is set, the
    // game's content setting at the time of each request.
    void SetContentBaseUrl(std::string_view baseUrl);
    std::string BASE_URL() const;

    virtual std::string MemoryKey(std::string_view key) const = 0;
    std::string AddressOf(std::string_view key) const { return BASE_URL() + std::string(key) + ".png"; }

    PosterImagePtr Find(std::string_view key) const;
    size_t Count() const { return entries_.size(); }

protected:
    ImageContainer(std::string folder, bool hideRealFileName)
        : folder_(std::move(folder)), hide_(hideRealFileName) {}
    // Insertion order is the map order that random draws go by.
    const std::vector<std::pair<std::string, PosterImagePtr>>& entries() const { return entries_; }

private:
    void Store(const std::string& memoryKey, PosterImagePtr image);

    std::string folder_;
    bool hide_;
    std::optional<std::string> baseUrl_;
    PosterDownloader* downloader_ = nullptr;
    std::vector<std::pair<std::string, PosterImagePtr>> entries_;
    std::unordered_map<std::string, size_t> index_;
    // A poster that arrives after its container is gone is dropped.
    Platform::Lifetime lifetime_;
};

}  // namespace Vantu::Keyfall
