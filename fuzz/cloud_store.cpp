// The embedded cloud backend's records, with keys, values, identities and event bodies as any bytes a
// client may send: every call answers (true or a message), nothing crashes, and what was written reads
// back byte for byte with its version one higher. The input is split at 0xFF bytes into the call's
// words; the first byte of each round picks the call.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/local/SqliteCloudStore.h"

namespace {

using Platform::CloudBackend;
using Platform::SqliteCloudStore;

std::vector<std::string> Words(std::string_view input) {
    std::vector<std::string> words(1);
    for (char c : input) {
        if (static_cast<unsigned char>(c) == 0xFF)
            words.emplace_back();
        else
            words.back() += c;
    }
    return words;
}

SqliteCloudStore& Store() {
    static std::unique_ptr<SqliteCloudStore> store;
    static int uses = 0;
    // A fresh database now and then, so the fuzzer does not spend its time in one that only grows.
    if (!store || ++uses % 5000 == 0) {
        store.reset();
        const auto folder =
            std::filesystem::temp_directory_path() / ("muvra-fuzz-cloud-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::string error;
        store = SqliteCloudStore::Open(folder, &error);
        if (!store) std::abort();
    }
    return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned char call = data[0];
    const std::vector<std::string> w =
        Words(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    auto word = [&](size_t i) { return i < w.size() ? w[i] : std::string(); };
    SqliteCloudStore& store = Store();
    std::string error;
    CloudBackend::LoginResult login;
    if (call % 2 == 0) {
        if (!store.LoginWithDevice(word(0), true, login, error)) return 0;
    } else if (!store.LoginWithSocial(word(0), word(1), true, login, error)) {
        return 0;
    }
    switch (call % 5) {
        case 0: {
            // Key and value from the input: the value reads back whole, the version counts the writes.
            CloudBackend::UserData before;
            if (!store.ReadUserData(login.playerId, {word(2)}, before, error)) std::abort();
            CloudBackend::Writes writes{{word(2), {word(3), std::nullopt}}};
            std::map<std::string, int64_t> versions;
            if (!store.UpdateUserData(login.playerId, writes, versions, error)) return 0;
            CloudBackend::UserData after;
            if (!store.ReadUserData(login.playerId, {word(2)}, after, error)) std::abort();
            const int64_t old = before.count(word(2)) ? before[word(2)].version : 0;
            if (after[word(2)].value != word(3) || after[word(2)].version != old + 1) std::abort();
            if (versions[word(2)] != old + 1) std::abort();
            break;
        }
        case 1: {
            // A write expecting a version the key does not have changes nothing.
            CloudBackend::UserData before;
            if (!store.ReadUserData(login.playerId, {word(2)}, before, error)) std::abort();
            const int64_t now = before.count(word(2)) ? before[word(2)].version : 0;
            CloudBackend::Writes writes{{word(2), {word(3), now + 1 + static_cast<int64_t>(word(4).size())}}};
            std::map<std::string, int64_t> versions;
            store.UpdateUserData(login.playerId, writes, versions, error);
            CloudBackend::UserData after;
            if (!store.ReadUserData(login.playerId, {word(2)}, after, error)) std::abort();
            if (after.count(word(2)) != before.count(word(2))) std::abort();
            if (before.count(word(2)) && after[word(2)].value != before[word(2)].value) std::abort();
            break;
        }
        case 2:
            store.WritePlayerEvent(login.playerId, word(2), word(3), static_cast<double>(size), error);
            break;
        case 3: {
            const auto aggregation = static_cast<CloudBackend::Aggregation>(call % 3);
            const double reset = static_cast<double>(word(3).size()) * 3600;
            store.DefineStatistic(word(2), aggregation, reset, 0, error);
            // Any 64-bit value from the bytes (wrapping on purpose, hence unsigned).
            uint64_t bits = 0;
            for (char c : word(4)) bits = bits * 31 + static_cast<unsigned char>(c);
            const auto value = static_cast<int64_t>(bits);
            store.UpdateStatistics(login.playerId, {{word(2), value}}, static_cast<double>(size), error);
            CloudBackend::Leaderboard board;
            const int32_t start = static_cast<int32_t>(word(5).size()) - 2;
            const int32_t count = static_cast<int32_t>(word(6).size()) - 1;
            store.GetLeaderboard(word(2), start, count, static_cast<double>(size), board, error);
            break;
        }
        case 4:
            store.LinkSocial(login.playerId, word(2), word(3), call & 0x10, error);
            break;
    }
    return 0;
}
