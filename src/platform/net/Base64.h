#pragma once
// Bytes as Base64 text (the standard alphabet, padded) and back: a binary file carried in a JSON
// string, such as a run's replay posted with its score.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

std::string ToBase64(std::string_view bytes);
// nullopt for a character outside the alphabet or a length that is not a whole number of quads.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace Platform
