#pragma once
// What one scene hands the next when it opens it: any value (a record, a text, a pointer to the game's
// controller), read back with std::any_cast by the scene's controller in OnSet.
#include <any>

namespace Platform {

using SceneData = std::any;

}  // namespace Platform
