#pragma once
// A font the labels can be drawn with, loaded from a font resource: a small record naming the font
// file and the face inside it ({"file": ".../NotoSansCJK-Regular.ttc", "face": 1}). A relative file is
// taken from the resource folder.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace Vantu::Keyfall {

class GameFont {
public:
    std::string resource;  // the resource path it was loaded from ("Fonts/fontLatin")
    std::string file;      // the font file, absolute
    int face = 0;          // the face within a collection

    // Null when the resource is missing, unreadable, or names a file that is not there.
    static std::shared_ptr<GameFont> Load(std::string_view resourcePath);

    struct Descriptor {
        std::string file;
        int face = 0;
        MUVRA_RECORD(Descriptor, file, face)
    };
};

}  // namespace Vantu::Keyfall
