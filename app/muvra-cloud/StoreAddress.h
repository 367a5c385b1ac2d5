#pragma once
// The store a command names: "sqlite:FILE" (the default kind: one file, one machine) or
// "postgres:URL" (a libpq connection string or postgresql:// URL shared by any number of services).
#include <memory>
#include <string>

#include "platform/services/CloudStore.h"

namespace CloudProgram {

// Null and *error when the address is neither kind or the store does not open. `connections`: the
// PostgreSQL connections this process keeps (one per serving thread is plenty).
std::unique_ptr<Platform::CloudStore> OpenStore(const std::string& address, int connections,
                                                std::string* error);

}  // namespace CloudProgram
