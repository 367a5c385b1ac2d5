#pragma once
// The posters our content tool draws: every song gets a motif of its own (falling tiles, rings of
// sound, waves or level bars, in two colours picked from its id and title) with its title and composer
// over a dark band at the bottom, so a list of posters reads at a glance. Drawing depends only on the
// song's texts and the text rasterizer, so the same song always gets the same bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vantu::Keyfall {

class PosterArt {
public:
    enum class Motif { Columns = 0, Rings = 1, Waves = 2, Bars = 3 };
    static constexpr int MOTIF_COUNT = 4;

    struct Rgb {
        double r = 0, g = 0, b = 0;
    };
    struct Palette {
        Rgb top, bottom, accent, tile;
    };
    // One line of text as coverage (0–255), `width` × `height`, rows top to bottom.
    struct TextMask {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;
    };
    // Draws `text` in the bold or regular face at `pixelSize` (the line's height).
    using TextRasterizer = std::function<TextMask(const std::string& text, bool bold, int pixelSize)>;

    struct Pixels {
        int size = 0;
        std::vector<uint8_t> rgba;  // size × size × 4, rows top to bottom
    };

    static uint32_t Hash(const std::string& text);
    static Palette PaletteOf(const std::string& storeID, const std::string& title);
    static Motif MotifOf(const std::string& storeID, const std::string& title);
    // The poster; without a rasterizer the texts are left out (the band stays).
    static Pixels Draw(const std::string& storeID, const std::string& title, const std::string& composer,
                       int size, const TextRasterizer& text);
    // The title in at most `maxLines` lines no wider than `maxWidth`, at the largest size from `pixelSize`
    // down to `minPixelSize` that fits; the last line is cut with "..." when even that does not.
    struct Wrapped {
        std::vector<std::string> lines;
        int pixelSize = 0;
    };
    static Wrapped WrapTitle(const std::string& title, int maxWidth, int maxLines, int pixelSize,
                             int minPixelSize, const std::function<int(const std::string&, int)>& measure);
};

}  // namespace Vantu::Keyfall
