#pragma once
// How a simulated player plays: "perfect", "auto" (the listen mode), "miss-after=N" (perfect for N
// tiles, then lets the next one pass) or "wrong-after=N" (perfect for N tiles, then touches an empty
// cell of the next row).
#include <optional>
#include <string>
#include <string_view>

namespace Vantu::Keyfall {

struct SimBot {
    enum class Kind { Perfect, Auto, MissAfter, WrongAfter };
    Kind kind = Kind::Perfect;
    int after = 0;  // tiles played perfectly before the mistake

    static std::optional<SimBot> Parse(std::string_view text);
    std::string Name() const;
};

}  // namespace Vantu::Keyfall
