#pragma once
// Song posters by poster key (the catalogue's posterURL, a file name without extension), under
// "posters/" on the content server, cached under their own file names.
#include <string>
#include <string_view>
#include <vector>

#include "content/posters/ImageContainer.h"

namespace Vantu::Keyfall {

class PostersContainer : public ImageContainer {
public:
    PostersContainer() : ImageContainer("posters/", false) {}
    static PostersContainer& Instance();

    std::string MemoryKey(std::string_view key) const override { return std::string(key); }

    // Up to `count` distinct images from memory; none when count <= 0 or more than are held. Each draw
    // takes an index in [0, remaining − 2], so the last remaining entry goes only when it is alone.
    std::vector<PosterImagePtr> GetRandomPoster(int count) const;

    const std::vector<std::pair<std::string, PosterImagePtr>>& posters() const { return entries(); }
};

}  // namespace Vantu::Keyfall
