/*
 * Turns a font resource into a GameFont by parsing its JSON descriptor, resolving the file path
 * and checking that the file exists; the font file itself is not opened here.
 */
#include "core/game/GameFont.h"

#include <filesystem>

#include "platform/resources/Resources.h"

namespace Vantu::Keyfall {

std::shared_ptr<GameFont> GameFont::Load(std::string_view resourcePath) {
    auto text = Platform::Resources::LoadText(resourcePath);
    if (!text) return nullptr;
    Descriptor descriptor;
    if (!Platform::Json::FromText(*text, descriptor) || descriptor.file.empty() || descriptor.face < 0)
        return nullptr;
    std::filesystem::path file(descriptor.file);
    if (file.is_relative()) file = Platform::Resources::root() / file;
    // With an error code the check returns false on a file system failure instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto font = std::make_shared<GameFont>();
    font->resource = std::string(resourcePath);
    font->file = file.string();
    font->face = descriptor.face;
    return font;
}

}  // namespace Vantu::Keyfall
