#pragma once
// Who decides whether a posted statistic may be ranked. A post carries, per statistic, the value and
// (optionally) the replay of the run that made it, an opaque text here; a verifier accepts it or says
// why not. The service asks its verifier for every value of every post before anything is stored.
//
// BoundVerifier is the check the service runs today: each statistic has a largest value a play can
// reach (a song's maximum score; the sums over the catalogue for the totals), and a value above it or
// below zero is refused. A verifier that replays the run with the engine and compares its score wraps
// this one: it refuses first what cannot be, then replays what could.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Cloud {

class ScoreVerifier {
public:
    virtual ~ScoreVerifier() = default;
    // nullopt: accepted; otherwise the reason for the refusal.
    virtual std::optional<std::string> Check(const std::string& playerId, const std::string& statistic,
                                             int64_t value, const std::string* replay) = 0;
};

class BoundVerifier : public ScoreVerifier {
public:
    // maxima: statistic name → largest value. A statistic not listed takes `otherwise` (none: refused).
    BoundVerifier(std::map<std::string, int64_t> maxima, std::optional<int64_t> otherwise)
        : maxima_(std::move(maxima)), otherwise_(otherwise) {}

    // A table read from JSON text: {"maxima": {NAME: n, ...}, "otherwise": n | null}; nullopt and
    // *error for anything else.
    static std::optional<BoundVerifier> FromJson(const std::string& text, std::string* error);

    std::optional<std::string> Check(const std::string& playerId, const std::string& statistic, int64_t value,
                                     const std::string* replay) override;

private:
    std::map<std::string, int64_t> maxima_;
    std::optional<int64_t> otherwise_;
};

}  // namespace Cloud
