#pragma once
// The words the board writes (the timing grades, "tap to go on", the best score) from the game's
// text table in the player's language; the English words where no table is loaded (a bare headless
// run), so the board never shows an empty label.
#include <string>
#include <string_view>

namespace Vantu::Keyfall::BoardText {

std::string Get(std::string_view key, std::string_view english);
// The entry's "{0}" replaced by `value`.
std::string Format(std::string_view key, std::string_view english, const std::string& value);

}  // namespace Vantu::Keyfall::BoardText
