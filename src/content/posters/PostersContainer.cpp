/*
 * Provides the shared poster store, built on first use, and random draws that leave its entries
 * untouched.
 */
#include "content/posters/PostersContainer.h"

#include "platform/Random.h"

namespace Vantu::Keyfall {

PostersContainer& PostersContainer::Instance() {
    static PostersContainer instance;
    return instance;
}

std::vector<PosterImagePtr> PostersContainer::GetRandomPoster(int count) const {
    std::vector<PosterImagePtr> drawn;
    if (count <= 0 || count > static_cast<int>(entries().size())) return drawn;
    // Picks are erased from this copy, so no entry comes up twice in one call; with three left,
    // the index is 0 or 1.
    auto copy = entries();
    for (int i = 0; i < count; ++i) {
        int last = static_cast<int>(copy.size()) - 1;
        int index =
            Platform::Random::Range(0, last);  // upper bound exclusive: never the last while others remain
        drawn.push_back(copy[index].second);
        copy.erase(copy.begin() + index);
    }
    return drawn;
}

}  // namespace Vantu::Keyfall
