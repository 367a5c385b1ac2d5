#pragma once
// Kind and state of a tile; used for both TileData::type and TileData::subType.
#include <cstdint>

namespace Vantu::Keyfall {

enum class TileType : int32_t {
    Empty = 0,
    Normal = 1,
    Tapped = 2,
    Bonus = 3,
    Heart = 4,
    Error = 5,
    LongNoteHead = 6,
    LongNote = 7,
    LongNoteTapped = 8,
    Dual = 9,
    Big = 10,
};

}  // namespace Vantu::Keyfall
