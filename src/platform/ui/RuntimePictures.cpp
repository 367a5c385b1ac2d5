#include "platform/ui/RuntimePictures.h"

#include "platform/Log.h"

namespace Platform {

void RuntimePictures::SetDecoder(const ImageDecoder* decoder) {
    decoder_ = decoder;
    if (!decoder_) return;
    // Pictures that arrived before anything could draw them are made now.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [name, bytes] : pending) AddEncoded(name, bytes);
}

bool RuntimePictures::AddEncoded(std::string_view name, std::span<const uint8_t> bytes) {
    if (!decoder_) {
        // Kept as they came until a renderer lends its decoder (a headless run that takes a
        // screenshot later still shows the posters it fetched before).
        pending_[std::string(name)].assign(bytes.begin(), bytes.end());
        return false;
    }
    DecodedPicture picture;
    std::string error;
    if (!decoder_->Decode(bytes, picture, error) || picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
        Log::Warning("Picture \"" + std::string(name) + "\" not decoded: " + error);
        return false;
    }
    Add(name, std::move(picture));
    return true;
}

void RuntimePictures::Add(std::string_view name, DecodedPicture picture) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) it = pictures_.emplace(std::string(name), Entry{}).first;
    it->second.picture = std::move(picture);
    it->second.revision = nextRevision_++;
}

void RuntimePictures::Remove(std::string_view name) {
    if (auto it = pending_.find(name); it != pending_.end()) pending_.erase(it);
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        pictures_.erase(it);
        ++removals_;
    }
}

const RuntimePictures::Entry* RuntimePictures::Find(std::string_view name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace Platform
