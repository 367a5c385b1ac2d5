/*
 * Accepts or refuses a posted value in stages: the wrapped bounds, the song lookup, then playing
 * the replay and comparing its song, its recorded summary and its score with the post. Statistics
 * without the score prefix need only pass the bounds.
 */
#include "cloud/ReplayVerifier.h"

namespace Cloud {

std::optional<std::string> ReplayVerifier::Check(const std::string& playerId, const std::string& statistic,
                                                 int64_t value, const std::string* replay) {
    if (auto why = bounds_.Check(playerId, statistic, value, replay)) return why;
    const std::string prefix = SCORE_PREFIX;
    if (statistic.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string storeID = statistic.substr(prefix.size());
    const SongShelf::Song* song = songs_.Find(storeID);
    if (!song) return "\"" + statistic + "\" is not the score of a song the service knows";
    if (!replay || replay->empty())
        return "a score of \"" + storeID + "\" is ranked only with the replay of its run";
    Vantu::Keyfall::ReplayVerdict verdict;
    {
        // The lock covers only the playing; the verdict is a local and is compared after the
        // release.
        std::lock_guard lock(playing_);
        verdict = Vantu::Keyfall::ReplayCheck::Run(*replay, song->document, &song->record, board_);
    }
    // Tested before played() so that a replay of another song is refused for that reason even if
    // it does not play either.
    if (verdict.header && verdict.header->storeID != storeID)
        return "the replay is of the song \"" + verdict.header->storeID + "\", not of \"" + storeID + "\"";
    if (!verdict.played()) return "the replay does not play: " + verdict.error;
    if (!verdict.matches()) return "the replay does not come to the run it recorded";
    if (verdict.summary.score != value)
        return "the replay scores " + std::to_string(verdict.summary.score) + ", not the " +
               std::to_string(value) + " posted";
    return std::nullopt;
}

}  // namespace Cloud
