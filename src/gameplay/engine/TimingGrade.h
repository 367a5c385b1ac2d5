#pragma once
// How well a touch was timed, best first by value 0. The timing feedback names this type
// EnergeticTextHelper::Type (using Type = Vantu::Keyfall::TimingGrade).
#include <cstdint>

namespace Vantu::Keyfall {

enum class TimingGrade : int32_t { Shandar = 0, Ghazab = 1, Sabash = 2, none = 3 };

}  // namespace Vantu::Keyfall
