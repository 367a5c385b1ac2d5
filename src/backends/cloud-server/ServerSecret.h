#pragma once
// The cloud service's signing secret and its MAC. The secret is 32 random bytes kept in a file the
// service makes on its first start, readable by its owner only (0600); a file others may read is
// refused rather than trusted. The secret is never logged or shown.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Backends {

// The secret in `file`, made there when the file is missing; nullopt and *error otherwise.
std::optional<std::string> LoadOrCreateSecret(const std::filesystem::path& file, std::string* error);

// HMAC-SHA256 of message under key, as lowercase hex.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

// The social providers' stand-in check on the service: a token "ID.MAC", MAC the HMAC-SHA256 (hex) of
// "PROVIDER:ID" under the stand-in's key, names the identity ID; anything else is refused (nullopt).
std::optional<std::string> CheckStandInToken(std::string_view key, const std::string& provider,
                                             const std::string& token);

}  // namespace Backends
