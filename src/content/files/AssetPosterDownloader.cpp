/*
 * Fetches posters through the shared AssetDownloader, adding a poster size limit and a PNG
 * signature check, and hands the caller bare bytes instead of a DownloadedFile.
 */
#include "content/files/AssetPosterDownloader.h"

#include <algorithm>
#include <iterator>

#include "content/files/AssetDownloader.h"

namespace Vantu::Keyfall {
namespace {
// A poster that is no picture (an error page served as 200) is not kept.
bool IsPng(const Utils::DownloadedFile& file) {
    static constexpr uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test runs first, so std::equal never reads past a short body; a body of exactly
    // the eight signature bytes is refused too.
    return file.bytes.size() > sizeof SIGNATURE &&
           std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), file.bytes.begin());
}
}  // namespace

void AssetPosterDownloader::DownloadAndCacheAsset(const std::string& url, int version, FailCallback fail,
                                                  FinishedCallback finished, bool hideRealFileName,
                                                  float timeout) {
    // An empty `finished` is passed on as an empty callback, because a lambda wrapped around it
    // would throw std::bad_function_call when called.
    Utils::AssetDownloader::Instance().DownloadAndCacheAsset(
        url, version, nullptr, std::move(fail),
        finished ? Utils::AssetDownloader::FinishedCallback(
                       [finished](const Utils::DownloadedFile& file) { finished(file.bytes); })
                 : nullptr,
        hideRealFileName, timeout, Utils::AssetDownloader::SizeLimit::POSTER, &IsPng);
}

}  // namespace Vantu::Keyfall
