#pragma once
// What a ranking shows: the top of the board and, when the player is placed below it, the rows round
// the player after it (a few above, the player's, a few below), so that a player far down still sees
// where they stand and whom to pass. The places shown on the rows tell the gap between the two.
#include <cstdint>
#include <string>

#include "core/services/ILeaderboardService.h"

namespace Vantu::Keyfall {

class TopAndAround {
public:
    // Rows above and below the player's.
    static constexpr int32_t AROUND = 3;

    using Service = Framework::PlatformServices::Leaderboards::ILeaderboardService;
    using Result = Framework::PlatformServices::Leaderboards::LeaderboardResult;

    // The top's rows, then those of `around` placed after the last of them.
    static Result Merge(Result top, const Result& around);

    // The top `topCount` rows, then the rows round the player, answered merged; when the rows round
    // the player cannot be had (a backend without them, a player not ranked) the top alone. An error
    // of the top is answered as the error.
    static void Fetch(Service& service, const std::string& statistic, int32_t topCount,
                      Service::ResultCallback onSuccess, Service::ErrorCallback onError);
};

}  // namespace Vantu::Keyfall
