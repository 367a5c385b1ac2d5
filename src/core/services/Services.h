#pragma once
// Which social login the platform services use.
#include <cstdint>

namespace Vantu::Framework::PlatformServices {

enum class Services : int32_t { iOS = 0, Google = 1, Facebook = 2 };

}  // namespace Vantu::Framework::PlatformServices
