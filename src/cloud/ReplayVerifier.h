#pragma once
// The check that a song's score was played: a score posted to a song's ranking must carry the replay
// of its run, and the service plays that replay with the game's own engine on a bare board (headless,
// in a World of its own) before the score is ranked. It is refused when the replay is of another
// song, does not play, comes to another summary than the one it recorded, or when the score posted is
// not the one it comes to. Everything else (the totals, a song's stars and crowns) is left to the
// bounds it wraps, which also run first for the song scores, so that what cannot be is refused before
// anything is played.
//
// Replays are checked one at a time: the engine's run is built on objects made for one run at a time.
#include <mutex>
#include <string>

#include "cloud/ScoreVerifier.h"
#include "cloud/SongShelf.h"
#include "gameplay/replay/ReplayCheck.h"

namespace Cloud {

class ReplayVerifier : public ScoreVerifier {
public:
    // A song's score statistic: this prefix and the song's storeID.
    static constexpr const char* SCORE_PREFIX = "LevelHighScore_";

    ReplayVerifier(ScoreVerifier& bounds, const SongShelf& songs, Vantu::Keyfall::ReplayBoardBuilder board)
        : bounds_(bounds), songs_(songs), board_(std::move(board)) {}

    std::optional<std::string> Check(const std::string& playerId, const std::string& statistic, int64_t value,
                                     const std::string* replay) override;

private:
    ScoreVerifier& bounds_;
    const SongShelf& songs_;
    Vantu::Keyfall::ReplayBoardBuilder board_;
    std::mutex playing_;
};

}  // namespace Cloud
