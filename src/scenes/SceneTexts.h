#pragma once
// Texts of the scene data: the UI text table's entry for a key. The first screen is built before the
// start-up loads the table, so the built-in table is read first when none is loaded.
#include <string>
#include <string_view>

namespace Vantu::Keyfall {

class SceneTexts {
public:
    static std::string Get(std::string_view key);
};

}  // namespace Vantu::Keyfall
