#pragma once
// The song muvra plays when it is given none: a short tile list and its music, both made in code.
#include <memory>

#include "content/tiles/SongTileData.h"
#include "platform/audio/AudioClip.h"

namespace MuvraApp {

class DemoSong {
public:
    static Vantu::Keyfall::SongTileData Tiles();
    // Soft piano-like tones, one chord per tile, in time with Tiles().
    static std::shared_ptr<Platform::AudioClip> Music(const Vantu::Keyfall::SongTileData& tiles);
};

}  // namespace MuvraApp
