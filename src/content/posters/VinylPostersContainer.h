#pragma once
// Vinyl images by poster key, under "vinylposters/" on the content server, cached under hidden names
// and held in memory as "vinyl" + key + "vinyl", apart from the posters of the same key.
#include <string>
#include <string_view>

#include "content/posters/ImageContainer.h"

namespace Vantu::Keyfall {

class VinylPostersContainer : public ImageContainer {
public:
    VinylPostersContainer() : ImageContainer("vinylposters/", true) {}
    static VinylPostersContainer& Instance();

    std::string MemoryKey(std::string_view key) const override {
        return "vinyl" + std::string(key) + "vinyl";
    }
    const std::vector<std::pair<std::string, PosterImagePtr>>& Vinylposters() const { return entries(); }
};

}  // namespace Vantu::Keyfall
