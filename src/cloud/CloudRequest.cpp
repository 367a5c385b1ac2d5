/*
 * Turns the method, path, query and body of an HTTP call into a typed Request, or into a Refusal
 * with a status, an error code and a message. ParseRequest checks the sizes, lets Route choose the
 * kind and take the ids from the path, then reads the query for leaderboard calls and the JSON
 * body for POST calls. The kind must be set before ReadBody, which picks the expected fields by
 * it. Helpers at any depth refuse by throwing Bad, which ParseRequest catches, so callers get a
 * result and need no handler for a bad field.
 */
#include "cloud/CloudRequest.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/net/Base64.h"

namespace Cloud {

namespace {

using Json = nlohmann::json;
using Kind = Request::Kind;

// Carries a refusal up to ParseRequest. It does not derive from std::exception, so it needs the
// catch clause of its own there.
struct Bad {
    Refusal refusal;
};

// Being [[noreturn]] lets value-returning functions such as Integer and Route end in a refusal
// without a dummy return.
[[noreturn]] void Refuse(int status, const std::string& error, const std::string& message) {
    throw Bad{{status, error, message}};
}
[[noreturn]] void Invalid(const std::string& message) {
    Refuse(400, "InvalidParams", message);
}

// Empty segments are dropped, so "/v1//time/" gives "v1" and "time", and "/" gives an empty list.
// Segments are not percent-decoded; the checks in Route see them as sent.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        size_t next = path.find('/', at);
        if (next == std::string::npos) next = path.size();
        if (next > at) parts.push_back(path.substr(at, next - at));
        at = next + 1;
    }
    return parts;
}

// Text fields: a string within its size (an absent one is empty when optional).
std::string Text(const Json& body, const char* field, size_t max, bool required) {
    auto it = body.find(field);
    // A JSON null counts as absent, here as in Flag.
    if (it == body.end() || it->is_null()) {
        if (required) Invalid(std::string("\"") + field + "\" is missing");
        return {};
    }
    if (!it->is_string()) Invalid(std::string("\"") + field + "\" must be a string");
    const auto& text = it->get_ref<const std::string&>();
    // The limit counts bytes, not characters. A required field may still be an empty string, so a
    // caller that needs content checks for it.
    if (text.size() > max) Refuse(413, "PayloadTooLarge", std::string("\"") + field + "\" is too long");
    return text;
}

bool Flag(const Json& body, const char* field) {
    auto it = body.find(field);
    if (it == body.end() || it->is_null()) return false;
    if (!it->is_boolean()) Invalid(std::string("\"") + field + "\" must be true or false");
    return it->get<bool>();
}

int64_t Integer(const Json& value, const std::string& what) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            Invalid(what + " is out of range");
        return static_cast<int64_t>(value.get<uint64_t>());
    }
    // Fractions end here, and so does 5.0, because the parser stores it as a floating-point
    // number.
    Invalid(what + " must be a whole number");
}

// The reference points into body, so it is good only while the parsed document lives. A missing
// field, a null and a value of another type are refused alike.
const Json& Object(const Json& body, const char* field) {
    auto it = body.find(field);
    if (it == body.end() || !it->is_object()) Invalid(std::string("\"") + field + "\" must be an object");
    return *it;
}

// Looks through the pairs between '&' signs and takes the first one with this name. For
// "start=20&count=5" and "count", the pair at 0 does not match, the search goes on at 9 and
// returns 5. The '=' in the key keeps "counter=5" from matching "count". An absent name gives the
// fallback, which is not checked against the range.
int32_t QueryNumber(const std::string& query, const char* name, int32_t fallback, int32_t low, int32_t high) {
    const std::string key = std::string(name) + "=";
    size_t at = 0;
    while (at < query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        if (query.compare(at, key.size(), key) == 0) {
            const char* first = query.data() + at + key.size();
            const char* last = query.data() + end;
            int32_t value = 0;
            auto [ptr, ec] = std::from_chars(first, last, value);
            // The number must fill the whole value: "5x" leaves ptr short of last, while an empty
            // value or one too large for int32_t sets ec.
            if (ec != std::errc() || ptr != last || first == last)
                Invalid(std::string("\"") + name + "\" must be a number");
            // A value outside the range is refused, not clamped.
            if (value < low || value > high)
                Invalid(std::string("\"") + name + "\" must be from " + std::to_string(low) + " to " +
                        std::to_string(high));
            return value;
        }
        at = end + 1;
    }
    return fallback;
}

void ReadBody(Request& r, const Json& body, const Limits& limits) {
    switch (r.kind) {
        case Kind::LoginDevice:
            r.deviceId = Text(body, "deviceId", limits.maxText, true);
            // Text lets an empty string through even for a required field.
            if (r.deviceId.empty()) Invalid("\"deviceId\" is empty");
            r.create = Flag(body, "create");
            break;
        case Kind::LoginSocial:
        // Linking and social login share one body shape, so both flags are read for either kind.
        case Kind::Link:
            r.provider = Text(body, "provider", limits.maxText, true);
            r.token = Text(body, "token", limits.maxText, true);
            if (!IsName(r.provider, limits.maxKey)) Invalid("\"provider\" is not a provider's name");
            r.create = Flag(body, "create");
            r.force = Flag(body, "force");
            break;
        case Kind::ReadData: {
            auto it = body.find("keys");
            // Without "keys" the list stays empty and the request still passes.
            if (it != body.end() && !it->is_null()) {
                if (!it->is_array()) Invalid("\"keys\" must be a list");
                // The size is checked before any key is copied. Repeated keys count towards it and
                // stay in r.keys.
                if (it->size() > limits.maxKeys) Refuse(413, "PayloadTooLarge", "too many keys");
                for (const auto& key : *it) {
                    if (!key.is_string() || !IsKey(key.get<std::string>(), limits.maxKey))
                        Invalid("a key must be a string of 1 to " + std::to_string(limits.maxKey) + " bytes");
                    r.keys.push_back(key.get<std::string>());
                }
            }
            break;
        }
        case Kind::WriteData: {
            const Json& writes = Object(body, "writes");
            if (writes.empty()) Invalid("\"writes\" is empty");
            if (writes.size() > limits.maxKeys) Refuse(413, "PayloadTooLarge", "too many keys");
            for (const auto& [key, write] : writes.items()) {
                if (!IsKey(key, limits.maxKey))
                    Invalid("a key must be a string of 1 to " + std::to_string(limits.maxKey) + " bytes");
                if (!write.is_object()) Invalid("the write of \"" + key + "\" must be an object");
                Platform::CloudBackend::Write w;
                w.value = Text(write, "value", limits.maxValue, true);
                auto expected = write.find("expectedVersion");
                // An absent or null version leaves expectedVersion unset, which stays distinct
                // from an explicit 0.
                if (expected != write.end() && !expected->is_null()) {
                    w.expectedVersion = Integer(*expected, "\"expectedVersion\"");
                    if (*w.expectedVersion < 0) Invalid("\"expectedVersion\" must not be negative");
                }
                r.writes[key] = std::move(w);
            }
            break;
        }
        case Kind::Define: {
            auto agg = body.find("aggregation");
            if (agg == body.end()) Invalid("\"aggregation\" is missing");
            const int64_t a = Integer(*agg, "\"aggregation\"");
            // The range is checked before the cast, which takes the number as it is: the
            // enumerators must keep the values named in the message.
            if (a < 0 || a > 2) Invalid("\"aggregation\" must be 0 (best), 1 (last) or 2 (sum)");
            r.aggregation = static_cast<Platform::CloudBackend::Aggregation>(a);
            auto reset = body.find("resetSeconds");
            if (reset != body.end() && !reset->is_null()) {
                if (!reset->is_number()) Invalid("\"resetSeconds\" must be a number");
                r.resetSeconds = reset->get<double>();
                // Zero passes and so does 1.5, but 0.5 is refused.
                if (!std::isfinite(r.resetSeconds) || r.resetSeconds < 0 ||
                    (r.resetSeconds > 0 && r.resetSeconds < 1))
                    Invalid("\"resetSeconds\" must be 0 or at least 1");
            }
            break;
        }
        case Kind::PostStatistics: {
            const Json& values = Object(body, "values");
            if (values.empty()) Invalid("\"values\" is empty");
            if (values.size() > limits.maxKeys) Refuse(413, "PayloadTooLarge", "too many statistics");
            for (const auto& [name, value] : values.items()) {
                if (!IsName(name, limits.maxKey)) Invalid("\"" + name + "\" is not a statistic's name");
                r.values[name] = Integer(value, "the value of \"" + name + "\"");
            }
            // Read after "values", because each replay must belong to a statistic already in
            // r.values. A value needs no replay.
            auto replays = body.find("replays");
            if (replays != body.end() && !replays->is_null()) {
                if (!replays->is_object()) Invalid("\"replays\" must be an object");
                for (const auto& [name, blob] : replays->items()) {
                    if (!r.values.count(name))
                        Invalid("a replay of \"" + name + "\" comes without its value");
                    if (!blob.is_string()) Invalid("a replay must be a string");
                    // This limit is on the Base64 text; the decoded bytes come to about three
                    // quarters of it.
                    if (blob.get_ref<const std::string&>().size() > limits.maxReplay)
                        Refuse(413, "PayloadTooLarge", "a replay is too long");
                    // A replay is a binary file: it travels as Base64 text.
                    auto bytes = Platform::FromBase64(blob.get_ref<const std::string&>());
                    if (!bytes) Invalid("the replay of \"" + name + "\" is not Base64 text");
                    r.replays[name] = std::move(*bytes);
                }
            }
            break;
        }
        case Kind::Profile:
            r.displayName = Text(body, "displayName", limits.maxText, false);
            r.avatarUrl = Text(body, "avatarUrl", limits.maxText, false);
            break;
        case Kind::Event:
            r.name = Text(body, "name", limits.maxKey, true);
            // A name over maxKey is already refused by Text with 413; IsName then turns down an
            // empty one or a wrong character with 400.
            if (!IsName(r.name, limits.maxKey)) Invalid("\"name\" is not an event's name");
            r.body = Text(body, "body", limits.maxValue, false);
            // The body is checked for syntax but kept as text. Any JSON value will do, a bare
            // number included, and an empty body skips the check.
            if (!r.body.empty() && !Json::accept(r.body)) Invalid("\"body\" must be a JSON text");
            break;
        default:
            break;
    }
}

// The call a method and path name; playerId and name are taken from the path.
Kind Route(const std::string& method, const std::vector<std::string>& p, Request& r, const Limits& limits) {
    // Checks the id and stores it in r at once, before the rest of the path is matched: a bad id
    // gives 400 even where the remaining path names no call.
    auto player = [&](const std::string& id) {
        if (!IsPlayerId(id)) Refuse(400, "InvalidParams", "not a player id");
        r.playerId = id;
    };
    auto board = [&](const std::string& name) {
        if (!IsName(name, limits.maxKey)) Refuse(400, "InvalidParams", "not a statistic's name");
        r.name = name;
    };
    const bool post = method == "POST", get = method == "GET";
    // Each test checks the number of segments before it indexes them; keep that order when adding
    // a route, as p may be empty.
    if (p.size() >= 2 && p[0] == "v1") {
        if (p.size() == 3 && p[1] == "login" && post) {
            if (p[2] == "device") return Kind::LoginDevice;
            if (p[2] == "social") return Kind::LoginSocial;
        }
        if (p.size() == 2 && p[1] == "time" && get) return Kind::Time;
        if (p.size() >= 4 && p[1] == "players") {
            player(p[2]);
            if (p.size() == 4 && post) {
                if (p[3] == "link") return Kind::Link;
                if (p[3] == "data") return Kind::WriteData;
                if (p[3] == "statistics") return Kind::PostStatistics;
                if (p[3] == "profile") return Kind::Profile;
                if (p[3] == "events") return Kind::Event;
            }
            // Reading is a POST too, since its keys travel in the body.
            if (p.size() == 5 && p[3] == "data" && p[4] == "read" && post) return Kind::ReadData;
        }
        if (p.size() == 4 && p[1] == "statistics" && p[3] == "define" && post) {
            board(p[2]);
            return Kind::Define;
        }
        if (p.size() >= 3 && p[1] == "leaderboards" && get) {
            board(p[2]);
            if (p.size() == 3) return Kind::Leaderboard;
            // For example "/v1/leaderboards/kills/around/abc", where r.name becomes "kills" and
            // r.playerId "abc".
            if (p.size() == 5 && p[3] == "around") {
                player(p[4]);
                return Kind::Around;
            }
        }
    }
    // A known path with the wrong method also ends here, as 404. The message repeats just the
    // first segment of the path.
    Refuse(404, "NotFound", "no such call: " + method + " " + (p.empty() ? "/" : "/" + p[0] + "/..."));
}

}  // namespace

// Keys may hold any bytes except control characters. The loop variable must stay unsigned: where
// char is signed, the bytes of UTF-8 letters would be negative, fall below 0x20 and be refused.
bool IsKey(const std::string& text, size_t maxKey) {
    if (text.empty() || text.size() > maxKey) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Stricter than IsKey: ASCII letters, digits and four punctuation marks, so a name holds no slash
// or space and fits in one path segment.
bool IsName(const std::string& text, size_t maxKey) {
    if (text.empty() || text.size() > maxKey) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.' || c == ':'))
            return false;
    return true;
}

// The length limit of 64 is fixed here and does not come from Limits.
bool IsPlayerId(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

ParseResult ParseRequest(const std::string& method, const std::string& path, const std::string& query,
                         const std::string& body, const Limits& limits) {
    ParseResult result;
    try {
        // The sizes are checked first, so an oversized body is refused before it is parsed.
        if (body.size() > limits.maxBody) Refuse(413, "PayloadTooLarge", "the body is over its limit");
        if (path.size() > 1024) Refuse(414, "UriTooLong", "the path is too long");
        Request r;
        r.kind = Route(method, Split(path), r, limits);
        if (r.kind == Kind::Leaderboard) {
            r.start = QueryNumber(query, "start", 0, 0, std::numeric_limits<int32_t>::max());
            r.count = QueryNumber(query, "count", 10, 0, limits.maxCount);
        } else if (r.kind == Kind::Around) {
            // Half the limit, because the count applies to each side of the player's row: a
            // maxCount of 100 allows 50 above and 50 below.
            r.count = QueryNumber(query, "count", 5, 0, limits.maxCount / 2);
        }
        // Every POST needs a JSON object, even where its fields are optional: a profile call may
        // send {} but not an empty body.
        if (method == "POST") {
            // Depth is bounded by the body's size; the parser does not recurse past it unchecked.
            Json parsed = Json::parse(body, nullptr, false);
            // With exceptions turned off, a syntax error comes back as a discarded value, which
            // must be tested before any other use.
            if (parsed.is_discarded()) Invalid("the body is not JSON");
            if (!parsed.is_object()) Invalid("the body must be a JSON object");
            ReadBody(r, parsed, limits);
        }
        // Set only after every check has passed; on a refusal the half-filled r is dropped and
        // result.request is left untouched.
        result.request = std::move(r);
    } catch (const Bad& bad) {
        result.refusal = bad.refusal;
    } catch (const std::exception& e) {
        // Other standard exceptions, such as a type error from the JSON library, become a 400 with
        // their own text.
        result.refusal = {400, "InvalidParams", e.what()};
    }
    return result;
}

}  // namespace Cloud
