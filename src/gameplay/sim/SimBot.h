#pragma once
// How a simulated player plays: "perfect", "auto" (the listen mode), "miss-after=N" (perfect for N
// tiles, then lets the next one pass), "wrong-after=N" (perfect for N tiles, then touches an empty
// cell of the next row) or "human" / "human=SEED" (every tile, but as a hand does: a little early or
// late, off the tile's middle, the jitter drawn from its own seed).
#include <optional>
#include <string>
#include <string_view>

namespace Vantu::Keyfall {

struct SimBot {
    enum class Kind { Perfect, Auto, MissAfter, WrongAfter, Human };
    Kind kind = Kind::Perfect;
    int after = 0;  // tiles played perfectly before the mistake; the human's seed

    static std::optional<SimBot> Parse(std::string_view text);
    std::string Name() const;
};

}  // namespace Vantu::Keyfall
