#pragma once
// The two stores behind the cloud calls, made fresh for each test: SQLite in a temporary folder, and
// PostgreSQL in a server of the test program's own (started once per program, stopped at its end).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/cloud-server/PostgresCloudStore.h"
#include "backends/local/SqliteCloudStore.h"
#include "support/TempDirectory.h"
#include "support/TempPostgres.h"

namespace MuvraTest {

enum class StoreKind { Sqlite, Postgres };

inline std::string KindName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

// The program's PostgreSQL server, started on first use.
inline TempPostgres& SharedPostgres() {
    static TempPostgres server;
    return server;
}

class StoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        std::string error;
        if (GetParam() == StoreKind::Sqlite) {
            Platform::SqliteCloudStore::Options options;
            options.fullSync = false;
            store_ = Platform::SqliteCloudStore::OpenFile(dir_.path() / "cloud.sqlite", options, &error);
        } else {
            auto& server = SharedPostgres();
            ASSERT_EQ(server.error(), "");
            conninfo_ = server.NewDatabase();
            ASSERT_FALSE(conninfo_.empty()) << server.error();
            store_ = Platform::PostgresCloudStore::Open(conninfo_, 4, &error);
        }
        ASSERT_TRUE(store_) << error;
    }
    // A second store over the same data (another service process, another device).
    std::unique_ptr<Platform::CloudStore> OpenAgain() {
        std::string error;
        std::unique_ptr<Platform::CloudStore> again;
        if (GetParam() == StoreKind::Sqlite) {
            Platform::SqliteCloudStore::Options options;
            options.fullSync = false;
            again = Platform::SqliteCloudStore::OpenFile(dir_.path() / "cloud.sqlite", options, &error);
        } else {
            again = Platform::PostgresCloudStore::Open(conninfo_, 4, &error);
        }
        EXPECT_TRUE(again) << error;
        return again;
    }
    Platform::CloudStore& store() { return *store_; }

    TempDirectory dir_;
    std::string conninfo_;
    std::unique_ptr<Platform::CloudStore> store_;
};

}  // namespace MuvraTest
