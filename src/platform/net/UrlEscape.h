#pragma once
// Standard URL escaping of a text for a query value: letters, digits and "-_.~" stay, a space becomes
// "+", every other byte (line breaks and UTF-8 included) becomes "%XX" with upper-case hex digits.
#include <string>
#include <string_view>

namespace Platform {

std::string EscapeURL(std::string_view text);

}  // namespace Platform
