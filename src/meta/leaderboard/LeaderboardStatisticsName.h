#pragma once
// The player statistics kept on the cloud backend; each member's name is the statistic's name there.
#include <string_view>

namespace Vantu::Keyfall {

enum class LeaderboardStatisticsName { StarHighScores = 0, CrownHighScore = 1, TotalHighScore = 2 };

constexpr std::string_view ToString(LeaderboardStatisticsName name) {
    switch (name) {
        case LeaderboardStatisticsName::StarHighScores:
            return "StarHighScores";
        case LeaderboardStatisticsName::CrownHighScore:
            return "CrownHighScore";
        case LeaderboardStatisticsName::TotalHighScore:
            return "TotalHighScore";
    }
    return {};
}

}  // namespace Vantu::Keyfall
