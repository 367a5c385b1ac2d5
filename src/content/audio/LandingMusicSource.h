#pragma once
// What the music button needs of the landing screen's controller: the name of its current music.
#include <string>

namespace Vantu::Keyfall {

class LandingMusicSource {
public:
    virtual ~LandingMusicSource() = default;
    virtual std::string CurrentMusicName() const = 0;
};

}  // namespace Vantu::Keyfall
