/*
 * Holds the installed backend as a bare pointer, which its installer must keep alive.
 */
#include "platform/services/CloudBackend.h"

namespace Platform {

namespace {
CloudBackend* current = nullptr;
}

CloudBackend* CloudBackend::Current() {
    return current;
}

void CloudBackend::SetCurrent(CloudBackend* backend) {
    current = backend;
}

}  // namespace Platform
