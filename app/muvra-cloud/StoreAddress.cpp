/*
 * Picks the storage backend from the prefix of an address and hands it the rest; an address with
 * neither prefix, or with nothing after it, gives null and a reason.
 */
#include "StoreAddress.h"

#include "backends/cloud-server/PostgresCloudStore.h"
#include "backends/local/SqliteCloudStore.h"

namespace CloudProgram {

std::unique_ptr<Platform::CloudStore> OpenStore(const std::string& address, int connections,
                                                std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Platform::CloudStore> {
        if (error) *error = why;
        return nullptr;
    };
    if (address.rfind("sqlite:", 0) == 0) {
        // Seven is the length of "sqlite:", so "sqlite:a.db" opens "a.db"; `connections` plays no
        // part here.
        const std::string file = address.substr(7);
        if (file.empty()) return fail("sqlite: needs a file");
        // The service's writes survive its process dying; a power cut may lose the last ones, never the file.
        Platform::SqliteCloudStore::Options options;
        options.fullSync = false;
        return Platform::SqliteCloudStore::OpenFile(file, options, error);
    }
    if (address.rfind("postgres:", 0) == 0) {
        const std::string url = address.substr(9);
        if (url.empty()) return fail("postgres: needs a connection string");
        return Platform::PostgresCloudStore::Open(url, connections, error);
    }
    // A bare "postgresql:" address ends here too: its ninth character is q, not a colon, so it
    // needs "postgres:" in front.
    return fail("a store is sqlite:FILE or postgres:URL, not \"" + address + "\"");
}

}  // namespace CloudProgram
