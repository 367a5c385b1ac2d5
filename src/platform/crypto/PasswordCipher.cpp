/*
 * Keeps one process-wide cipher pointer, null until SetCurrent stores one and never deleted here.
 */
#include "platform/crypto/PasswordCipher.h"

namespace Platform {
namespace {
PasswordCipher* current = nullptr;
}

PasswordCipher* PasswordCipher::Current() {
    return current;
}
void PasswordCipher::SetCurrent(PasswordCipher* cipher) {
    current = cipher;
}

}  // namespace Platform
