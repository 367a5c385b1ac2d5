// The cloud service's request reader with any bytes a client may send: the first line is the method and
// the target ("POST /v1/players/ABC/data?x=1"), the rest the body. Every input is read into a call or
// refused with a client error (4xx) and a reason; a call read keeps every limit; nothing crashes. The
// session token check takes the same bytes as a token and must refuse them without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cloud/CloudRequest.h"
#include "cloud/SessionTokens.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    const std::string_view line = input.substr(0, eol);
    const std::string body(eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1));
    const size_t space = line.find(' ');
    const std::string method(line.substr(0, space));
    std::string target(space == std::string_view::npos ? std::string_view() : line.substr(space + 1));
    const size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    const std::string query = question == std::string::npos ? std::string() : target.substr(question + 1);

    Cloud::Limits limits;
    limits.maxBody = 4096;
    limits.maxValue = 1024;
    auto result = Cloud::ParseRequest(method, path, query, body, limits);
    if (!result.request) {
        Require(result.refusal.status >= 400 && result.refusal.status < 500);
        Require(!result.refusal.error.empty());
    } else {
        const auto& r = *result.request;
        Require(body.size() <= limits.maxBody);
        Require(r.playerId.empty() || Cloud::IsPlayerId(r.playerId));
        Require(r.keys.size() <= limits.maxKeys && r.writes.size() <= limits.maxKeys &&
                r.values.size() <= limits.maxKeys);
        for (const auto& key : r.keys) Require(Cloud::IsKey(key, limits.maxKey));
        for (const auto& [key, write] : r.writes) {
            Require(Cloud::IsKey(key, limits.maxKey));
            Require(write.value.size() <= limits.maxValue);
            Require(!write.expectedVersion || *write.expectedVersion >= 0);
        }
        for (const auto& [name, value] : r.values) Require(Cloud::IsName(name, limits.maxKey));
        for (const auto& [name, replay] : r.replays)
            Require(r.values.count(name) && replay.size() <= limits.maxReplay);
        Require(r.count >= 0 && r.count <= limits.maxCount && r.start >= 0);
        Require(r.deviceId.size() <= limits.maxText && r.token.size() <= limits.maxText);
    }
    // The same bytes as a session token: refused (the MAC is not the secret's), never a crash.
    Cloud::SessionTokens tokens([](std::string_view m) { return std::string(m.size() % 7, 'a'); }, 60);
    auto check = tokens.Verify(input, 0);
    Require(!check.playerId || Cloud::IsPlayerId(*check.playerId));
    return 0;
}
