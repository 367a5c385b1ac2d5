#include "platform/ui/RuntimePictures.h"

#include "platform/Log.h"

namespace Platform {

bool RuntimePictures::AddEncoded(std::string_view name, std::span<const uint8_t> bytes) {
    if (!decoder_) {
        Log::Warning("No picture decoder: \"" + std::string(name) + "\" not made");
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
    if (auto it = pictures_.find(name); it != pictures_.end()) pictures_.erase(it);
}

const RuntimePictures::Entry* RuntimePictures::Find(std::string_view name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace Platform
