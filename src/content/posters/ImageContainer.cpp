#include "content/posters/ImageContainer.h"

#include "content/files/AssetPosterDownloader.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/storage/ContentSettings.h"
#include "platform/ui/RuntimePictures.h"

namespace Vantu::Keyfall {

void ImageContainer::SetContentBaseUrl(std::string_view baseUrl) {
    std::string base(baseUrl);
    if (!base.empty() && base.back() != '/') base += '/';
    baseUrl_ = base + folder_;
}

std::string ImageContainer::BASE_URL() const {
    return baseUrl_ ? *baseUrl_ : Platform::ContentSettings::BaseUrl() + folder_;
}

PosterImagePtr ImageContainer::Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

void ImageContainer::Store(const std::string& memoryKey, PosterImagePtr image) {
    // Screens draw a poster by its look name: the World's run-time pictures get its pixels (decoded
    // once a renderer lends them a decoder; headless runs lay posters out without drawing them).
    if (Platform::World* world = Platform::World::CurrentOrNull(); world && image)
        world->Service<Platform::RuntimePictures>().AddEncoded(memoryKey, image->bytes);
    index_.emplace(memoryKey, entries_.size());
    entries_.emplace_back(memoryKey, std::move(image));
}

void ImageContainer::TryGetPoster(std::string_view key, CompleteCallback onComplete, FailCallback onFail) {
    // A song without a poster (a player's own tile document): nothing to fetch, and no error to log.
    if (key.empty()) {
        if (onFail) onFail("no poster");
        return;
    }
    std::string memoryKey = MemoryKey(key);
    if (PosterImagePtr known = Find(memoryKey)) {
        // The images outlive a World (a new game in the same process): the one drawing now gets the
        // pixels too.
        if (Platform::World* world = Platform::World::CurrentOrNull()) {
            auto& pictures = world->Service<Platform::RuntimePictures>();
            if (!pictures.Find(memoryKey)) pictures.AddEncoded(memoryKey, known->bytes);
        }
        if (onComplete) onComplete(known);
        return;
    }
    DownloadOrLoadPoster(AddressOf(key),
                         lifetime_.Guard([this, memoryKey, onComplete, onFail](std::vector<uint8_t> bytes) {
                             auto image = PosterImage::FromPng(memoryKey, std::move(bytes));
                             if (!image) {
                                 // A file that is no picture would otherwise sit in memory as a blank poster.
                                 const std::string message = "not a PNG image: " + memoryKey;
                                 Platform::Log::Error("onFail" + message);
                                 if (onFail) onFail(message);
                                 return;
                             }
                             auto made = std::make_shared<const PosterImage>(std::move(*image));
                             if (!Find(memoryKey))
                                 Store(memoryKey, made);  // one stored meanwhile by another request stays
                             if (onComplete) onComplete(made);
                         }),
                         [onFail](const std::string& message) {
                             Platform::Log::Error("onFail" + message);
                             if (onFail) onFail(message);
                         });
}

void ImageContainer::DownloadOrLoadPoster(const std::string& url,
                                          std::function<void(std::vector<uint8_t>)> onComplete,
                                          FailCallback onFail) {
    static AssetPosterDownloader gameDownloader;
    PosterDownloader* downloader = downloader_ ? downloader_ : &gameDownloader;
    downloader->DownloadAndCacheAsset(
        url, CACHE_VERSION, std::move(onFail),
        [onComplete = std::move(onComplete)](const std::vector<uint8_t>& bytes) {
            if (onComplete) onComplete(bytes);
        },
        hide_, TIMEOUT);
}

}  // namespace Vantu::Keyfall
