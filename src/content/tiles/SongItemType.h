#pragma once
// The badge a song carries in the song list.
#include <cstdint>

namespace Vantu::Keyfall {

enum class SongItemType : int32_t { Normal = 0, Hot = 1, New = 2, Popular = 3 };

}  // namespace Vantu::Keyfall
