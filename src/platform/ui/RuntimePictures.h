#pragma once
// Pictures made while the game runs (a downloaded poster), kept by look name so that an Image whose
// sprite is that name draws them. A World service: world.Service<RuntimePictures>().
//
//   pictures.SetDecoder(&decoder);             // the backend's
//   pictures.AddEncoded("poster/song_12", bytes);
//   image.sprite = "poster/song_12";
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ImageDecoder.h"

namespace Platform {

class World;

class RuntimePictures {
public:
    RuntimePictures() = default;
    explicit RuntimePictures(World&) {}

    struct Entry {
        DecodedPicture picture;
        uint64_t revision = 0;  // changes whenever the name gets new pixels
    };

    // Setting one decodes what was kept while there was none.
    void SetDecoder(const ImageDecoder* decoder);
    const ImageDecoder* decoder() const { return decoder_; }

    // Decodes and keeps the picture under `name` (replacing one of that name). False, with a warning
    // and nothing kept, when the bytes are not a picture; false, with the bytes kept for later, when
    // there is no decoder yet.
    bool AddEncoded(std::string_view name, std::span<const uint8_t> bytes);
    // Keeps pixels already decoded.
    void Add(std::string_view name, DecodedPicture picture);
    void Remove(std::string_view name);
    const Entry* Find(std::string_view name) const;
    size_t count() const { return pictures_.size(); }
    // Changes whenever any name gets new pixels or goes (a frame loop redraws then).
    uint64_t changes() const { return nextRevision_ + removals_; }

private:
    const ImageDecoder* decoder_ = nullptr;
    std::map<std::string, Entry, std::less<>> pictures_;
    std::map<std::string, std::vector<uint8_t>, std::less<>> pending_;
    uint64_t nextRevision_ = 1;
    uint64_t removals_ = 0;
};

}  // namespace Platform
