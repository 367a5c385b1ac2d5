#pragma once
// Password protection of a text file's bytes. The sealed form carries its own random salt and IV and
// an authentication tag, so a wrong password or a changed byte is detected instead of giving garbage.
// The backend installs the implementation with SetCurrent at start.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Platform {

class PasswordCipher {
public:
    virtual ~PasswordCipher() = default;
    virtual std::optional<std::vector<uint8_t>> Seal(std::string_view password,
                                                     std::span<const uint8_t> plain) = 0;
    // nullopt for a wrong password, a changed byte or a form this cipher does not know.
    virtual std::optional<std::vector<uint8_t>> Open(std::string_view password,
                                                     std::span<const uint8_t> sealed) = 0;

    static PasswordCipher* Current();
    static void SetCurrent(PasswordCipher* cipher);
};

}  // namespace Platform
