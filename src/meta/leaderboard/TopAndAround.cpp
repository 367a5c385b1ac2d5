/*
 * Two requests run one after the other, the top first and then the rows round the player, and
 * their answers are joined by position.
 */
#include "meta/leaderboard/TopAndAround.h"

#include <algorithm>
#include <memory>

namespace Vantu::Keyfall {

TopAndAround::Result TopAndAround::Merge(Result top, const Result& around) {
    // Starting at -1 lets position 0 through when the top is empty.
    int32_t last = -1;
    for (const auto& row : top.rows) last = std::max(last, row.position);
    for (const auto& row : around.rows)
        if (row.position > last) {
            // Top 0 to 29 with around 27 to 33 adds only 30 to 33.
            top.rows.push_back(row);
            last = row.position;
        }
    return top;
}

void TopAndAround::Fetch(Service& service, const std::string& statistic, int32_t topCount,
                         Service::ResultCallback onSuccess, Service::ErrorCallback onError) {
    service.GetLeaderboard(
        statistic, topCount,
        [&service, statistic, onSuccess](const Result& top) {
            // The copy keeps the top alive until the second answer, whichever callback receives
            // it.
            auto shared = std::make_shared<Result>(top);
            service.GetLeaderboardAroundPlayer(
                statistic, AROUND,
                [shared, onSuccess](const Result& around) {
                    if (onSuccess) onSuccess(Merge(*shared, around));
                },
                [shared, onSuccess](const std::string&, const std::string&) {
                    if (onSuccess) onSuccess(*shared);
                });
        },
        std::move(onError));
}

}  // namespace Vantu::Keyfall
