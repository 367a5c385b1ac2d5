/*
 * Holds one process-wide pointer for each of three service interfaces, read through Current and
 * replaced through SetCurrent. The pointers start null and do not own what they point to, so the
 * host keeps an installed object alive until it is replaced.
 */
#include "platform/services/SocialLogin.h"

namespace Platform {

namespace {
SocialLogin* socialLogin = nullptr;
GamesSignIn* gamesSignIn = nullptr;
RemoteSettings* remoteSettings = nullptr;
}  // namespace

SocialLogin* SocialLogin::Current() {
    return socialLogin;
}
void SocialLogin::SetCurrent(SocialLogin* sdk) {
    socialLogin = sdk;
}
GamesSignIn* GamesSignIn::Current() {
    return gamesSignIn;
}
void GamesSignIn::SetCurrent(GamesSignIn* service) {
    gamesSignIn = service;
}
RemoteSettings* RemoteSettings::Current() {
    return remoteSettings;
}
void RemoteSettings::SetCurrent(RemoteSettings* service) {
    remoteSettings = service;
}

}  // namespace Platform
