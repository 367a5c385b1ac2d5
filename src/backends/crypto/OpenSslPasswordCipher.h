#pragma once
// The password form on OpenSSL: PBKDF2-HMAC-SHA256 (200,000 rounds, fresh 16-byte salt) and
// AES-256-GCM (fresh 12-byte IV, 16-byte tag). Sealed layout: "MVC1" | salt | IV | cipher | tag.
#include "platform/crypto/PasswordCipher.h"

namespace Backends {

class OpenSslPasswordCipher : public Platform::PasswordCipher {
public:
    static constexpr int ITERATIONS = 200000;
    static constexpr size_t SALT_SIZE = 16;
    static constexpr size_t IV_SIZE = 12;
    static constexpr size_t TAG_SIZE = 16;

    std::optional<std::vector<uint8_t>> Seal(std::string_view password,
                                             std::span<const uint8_t> plain) override;
    std::optional<std::vector<uint8_t>> Open(std::string_view password,
                                             std::span<const uint8_t> sealed) override;
};

}  // namespace Backends
