#pragma once
// One entry of the home page's song list, in list order: a song of the catalogue, or one of the special
// entries that stand before the song of their position (a surprise gift, the coming-soon banner, the
// social-login tile).
#include <string>

namespace Vantu::Keyfall {

struct HomeListEntry {
    enum class Kind { Song = 0, SurpriseGift = 1, ComingSoon = 2, FbLogin = 3 };
    Kind kind = Kind::Song;
    int songIndex = -1;     // catalogue index of a song
    int crownsUnlock = 10;  // a song's crown price (the last four songs cost more)
    std::string reward;     // a surprise gift's reward text

    bool operator==(const HomeListEntry&) const = default;
};

}  // namespace Vantu::Keyfall
