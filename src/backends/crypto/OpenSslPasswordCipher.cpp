/*
 * Seals bytes under a password and opens them again. Seal lays out one buffer, fills in a random
 * salt and IV, derives the key from password and salt, encrypts straight into the buffer and puts
 * the tag last. Open cuts the same layout apart, derives the same key from the stored salt and
 * hands out the plain bytes only once the tag has matched. No state is kept between calls, and
 * failures come back as nullopt.
 */
#include "backends/crypto/OpenSslPasswordCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <memory>

namespace Backends {
namespace {
// An array of four chars without a closing zero, so sizeof gives 4 and serves as the offset of the
// salt.
constexpr char MAGIC[4] = {'M', 'V', 'C', '1'};
constexpr size_t KEY_SIZE = 32;

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The same password and salt give the same key, which is how Open regains the key Seal used.
// `salt` must point at SALT_SIZE readable bytes.
bool DeriveKey(std::string_view password, const uint8_t* salt, std::array<uint8_t, KEY_SIZE>& key) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                             static_cast<int>(OpenSslPasswordCipher::SALT_SIZE),
                             OpenSslPasswordCipher::ITERATIONS, EVP_sha256(), KEY_SIZE, key.data()) == 1;
}
}  // namespace

std::optional<std::vector<uint8_t>> OpenSslPasswordCipher::Seal(std::string_view password,
                                                                std::span<const uint8_t> plain) {
    // Five plain bytes need 4 + 16 + 12 + 5 + 16 = 53 bytes, with the cipher text starting at
    // offset 32.
    std::vector<uint8_t> out(sizeof(MAGIC) + SALT_SIZE + IV_SIZE + plain.size() + TAG_SIZE);
    std::memcpy(out.data(), MAGIC, sizeof(MAGIC));
    uint8_t* salt = out.data() + sizeof(MAGIC);
    uint8_t* iv = salt + SALT_SIZE;
    uint8_t* body = iv + IV_SIZE;
    // Salt and IV lie side by side, so one call fills all 28 bytes. It must come before DeriveKey,
    // which reads the salt.
    if (RAND_bytes(salt, SALT_SIZE + IV_SIZE) != 1) return std::nullopt;
    std::array<uint8_t, KEY_SIZE> key{};
    if (!DeriveKey(password, salt, key)) return std::nullopt;

    Context ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    // The cipher is set first without a key, because the IV length has to be known before key and
    // IV are handed over.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, IV_SIZE, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), iv) == 1 &&
              EVP_EncryptUpdate(ctx.get(), body, &len, plain.data(), static_cast<int>(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), body + total, &len) == 1;
    total += len;
    // The tag exists only after the final step. GCM adds no padding, so `body + total` is the
    // first byte behind the cipher text.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_SIZE, body + total) == 1;
    // Wiped before `ok` is looked at, so a failed encryption clears the key too.
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok || static_cast<size_t>(total) != plain.size()) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> OpenSslPasswordCipher::Open(std::string_view password,
                                                                std::span<const uint8_t> sealed) {
    const size_t overhead = sizeof(MAGIC) + SALT_SIZE + IV_SIZE + TAG_SIZE;
    // The length is tested first: it keeps memcmp inside the input and `bodySize` from wrapping. A
    // sealed empty text is exactly 48 bytes and passes with a body of 0.
    if (sealed.size() < overhead || std::memcmp(sealed.data(), MAGIC, sizeof(MAGIC)) != 0)
        return std::nullopt;
    const uint8_t* salt = sealed.data() + sizeof(MAGIC);
    const uint8_t* iv = salt + SALT_SIZE;
    const uint8_t* body = iv + IV_SIZE;
    size_t bodySize = sealed.size() - overhead;
    std::array<uint8_t, TAG_SIZE> tag{};
    std::memcpy(tag.data(), body + bodySize, TAG_SIZE);
    std::array<uint8_t, KEY_SIZE> key{};
    if (!DeriveKey(password, salt, key)) return std::nullopt;

    // The 16 spare bytes keep data() non-null for an empty body; the resize at the end cuts them
    // off.
    std::vector<uint8_t> plain(bodySize + 16);
    Context ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, IV_SIZE, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), iv) == 1 &&
              EVP_DecryptUpdate(ctx.get(), plain.data(), &len, body, static_cast<int>(bodySize)) == 1;
    total = len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag.data()) == 1;
    // The tag is checked here: a wrong password or any changed byte fails.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), plain.data() + total, &len) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    // By now `plain` may hold decrypted bytes that failed the tag check; returning here drops
    // them.
    if (!ok) return std::nullopt;
    total += len;
    plain.resize(static_cast<size_t>(total));
    return plain;
}

}  // namespace Backends
