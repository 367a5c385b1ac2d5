#pragma once
// What a bonus tile beside a board tile gives.
#include <cstdint>

namespace Vantu::Keyfall {

enum class BonusType : int32_t { Diamond = 0, Life = 1 };

}  // namespace Vantu::Keyfall
