#pragma once
// The advertisement trial of a locked song: a locked song item offers a play after an advertisement
// unless the song's trial counter says to wait (its counter at a multiple of the remote setting
// "AdFrequencyforlockedsong" less than 24 hours ago), and the trial's results are kept apart from the
// real best results.
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"
#include "core/profile/LockedSongAdModel.h"
#include "core/profile/ScoreItemModel.h"
#include "economy/TimeHelper.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace Vantu::Keyfall {

class LockedSongManager : public Platform::Behaviour {
public:
    static constexpr double TRIAL_WINDOW_SECONDS = 24 * 3600;

    Platform::GameObject* btnPlayWithAds = nullptr;
    Platform::GameObject* lockedText = nullptr;

    // Shows the trial button, or the locked text while the song's trials must wait.
    void ActivePanel(const SongDataModel& song);

    // The trials of the song wait at `now` (a stored date that cannot be read back does not hold them).
    static bool IsTrialWithheld(const std::string& storeID, const std::vector<LockedSongAdModel>& trials,
                                int frequency, Utils::TimeHelper::DateTime now);
    // The remote setting as a number (3 when it is not one).
    static int AdFrequency();
    // The bookkeeping when a trial run's results are shown: its stars and crowns go to the locked-song
    // list, its trial counter moves on, and the run is no longer a trial. The stars and crowns to
    // credit as real results are zero.
    static void RecordTrialRun(const std::string& storeID, int stars, int crowns,
                               Utils::TimeHelper::DateTime now);
    // The two halves of it, for a results screen that keeps a trial's stars only when its score is a
    // new best but counts every trial: the stars and crowns to the locked-song list (the song's entry
    // moved to the end), and the trial counter moved on with today's date.
    static void RecordTrialResult(const std::string& storeID, int stars, int crowns);
    static void CountTrial(const std::string& storeID, Utils::TimeHelper::DateTime now);
    static int NextTrialCount(int count, int frequency) { return frequency >= count ? count + 1 : 1; }
};

}  // namespace Vantu::Keyfall
