/*
 * Copies one player's data into the widgets of a leaderboard row, skipping widgets that are not
 * set. The zero-based rank picks the badge, background and frame, and is shown to the player one
 * higher.
 */
#include "meta/leaderboard/LeaderboardProfile.h"

#include <string>

#include "meta/leaderboard/ProfilePictureDownloader.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

namespace {
void Show(Platform::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
}  // namespace

void LeaderboardProfile::SetProfile(const Profile& profile) {
    profile_ = profile;
    if (profileName) profileName->SetText(profile.profileName);
    if (starScore) starScore->SetText(profile.starScore);
    if (crownScore) crownScore->SetText(profile.crownScore);
    if (totalScore) totalScore->SetText(profile.TotalScore);

    // A negative rank becomes place 0 so that the background index stays valid; the separate rank
    // tests keep it from getting the first badge or frame.
    const auto place = static_cast<size_t>(profile.rank < 0 ? 0 : profile.rank);
    const bool hasBadge = profile.rank >= 0 && place < badges.size();
    Show(badge, hasBadge);
    if (hasBadge && badge) badge->sprite = badges[place];
    // Every row reads its place; a row without a badge would otherwise keep the template's number.
    if (rank) rank->SetText(std::to_string(profile.rank + 1));

    // Backgrounds repeat down the board: with three of them, place 4 takes number 1.
    if (profileBg && !bg.empty()) profileBg->sprite = bg[place % bg.size()];
    // Frames are for the first three places, or fewer when fewer sprites are set.
    const bool hasFrame = profile.rank >= 0 && place < 3 && place < frames.size();
    Show(profileFrame, hasFrame);
    if (hasFrame && profileFrame) profileFrame->sprite = frames[place];

    if (pictureDownloader && !profile.profileImageUrl.empty()) {
        // The target is set before the download starts, so the downloader already knows which
        // image to fill.
        pictureDownloader->target = profileImage;
        pictureDownloader->Download(profile.profileImageUrl);
    }
}

}  // namespace Vantu::Keyfall
