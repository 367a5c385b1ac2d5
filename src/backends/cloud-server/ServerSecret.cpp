/*
 * Loads or makes the service's signing key, and signs and checks short text tokens with it.
 * LoadOrCreateSecret reports each failure through its local fail helper, which fills *error when
 * given. CheckStandInToken recomputes the MAC with HmacSha256Hex and compares it with the one in
 * the token.
 */
#include "backends/cloud-server/ServerSecret.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Backends {

namespace {
constexpr size_t kSecretBytes = 32;
}

std::optional<std::string> LoadOrCreateSecret(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        // The mask covers every group and other bit: mode 0640 leaves 040 and is refused, 0600
        // leaves 0.
        if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            return fail(file.string() + " may be read by others than its owner (chmod 600 it)");
        std::ifstream in(file, std::ios::binary);
        std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) return fail("cannot read " + file.string());
        // Longer files pass and are returned whole, a trailing newline included, so editing the
        // file changes the key.
        if (secret.size() < kSecretBytes) return fail(file.string() + " is too short to be a secret");
        return secret;
    }
    if (errno != ENOENT) return fail("cannot read " + file.string() + ": " + std::strerror(errno));
    std::string secret(kSecretBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(secret.data()), static_cast<int>(secret.size())) != 1)
        return fail("no random bytes for the secret");
    // O_EXCL: two services starting together over one folder do not overwrite each other's secret.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another process made the file after the stat above; starting over reads its secret and
        // applies the same checks.
        if (errno == EEXIST) return LoadOrCreateSecret(file, error);
        return fail("cannot make " + file.string() + ": " + std::strerror(errno));
    }
    // A partial write counts as failure, and the file is then removed so that the next start does
    // not find a short one and refuse it.
    const bool written =
        ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(file.c_str());
        return fail("cannot write " + file.string());
    }
    return secret;
}

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0xAF becomes "af", so a 32-byte MAC gives 64 characters.
        hex.push_back(digits[mac[i] >> 4]);
        hex.push_back(digits[mac[i] & 15]);
    }
    return hex;
}

std::optional<std::string> CheckStandInToken(std::string_view key, const std::string& provider,
                                             const std::string& token) {
    // The last dot splits, so an ID may hold dots: "a.b.MAC" names "a.b". An empty ID is refused.
    const auto dot = token.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    const std::string id = token.substr(0, dot);
    const std::string expected = HmacSha256Hex(key, provider + ":" + id);
    const std::string given = token.substr(dot + 1);
    // Differences are gathered over the whole length instead of stopping at the first, so the time
    // taken does not tell how many leading characters matched.
    unsigned char diff = expected.size() == given.size() ? 0 : 1;
    for (size_t i = 0; i < std::min(expected.size(), given.size()); ++i)
        diff |= static_cast<unsigned char>(expected[i] ^ given[i]);
    if (diff != 0) return std::nullopt;
    return id;
}

}  // namespace Backends
