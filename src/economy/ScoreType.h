#pragma once
// Which best value of a song: its values match the fields of ScoreItemModel.
#include <cstdint>

namespace Vantu::Keyfall {

enum class ScoreType : int32_t { Score = 0, Star = 1, Crown = 2 };

}  // namespace Vantu::Keyfall
