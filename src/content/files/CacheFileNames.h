#pragma once
// Names of cached files, made from the address they were fetched from. A name is always one plain
// file name inside the writable directory: no folder separators, never "." or "..", never empty.
#include <cstdint>
#include <string>
#include <string_view>

namespace Vantu::Utils {

class CacheFileNames {
public:
    // The part of `url` from its last "/" inclusive to the end; empty for an empty address.
    static std::string ExtractFileNameFromURL(std::string_view url);
    // Vietnamese letters with diacritics become their base letter; every "%" goes.
    static std::string CleanFileName(std::string_view name);
    // A stable 32-bit text hash (FNV-1a), as a signed number like the names it makes.
    static int32_t Hash(std::string_view text);
    // The hidden name: hash of the address followed by the hash of the file name ("-123" "456").
    static std::string HiddenName(std::string_view url, std::string_view fileName);
    // The cleaned name made safe to place in the writable directory (see above); a name that cannot
    // be made safe is replaced by the hidden name of `url`.
    static std::string SafeName(std::string_view name, std::string_view url);
    // The name a download of `url` is cached under.
    static std::string ForAddress(std::string_view url, bool hideRealFileName);
};

}  // namespace Vantu::Utils
