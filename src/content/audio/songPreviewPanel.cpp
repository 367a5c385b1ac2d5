/*
 * Fills the song labels from the level data and asks the poster container for the picture, which a
 * callback puts in place. Labels, image and animator are optional, and those left null are
 * skipped.
 */
#include "content/audio/songPreviewPanel.h"

namespace Vantu::Keyfall {

void songPreviewPanel::setUpPanel(const LevelDataModel& levelData) {
    const SongDataModel& song = levelData.songData;
    if (lbSongName) lbSongName->SetText(song.name);
    if (lbMovieName) lbMovieName->SetText(song.author);
    if (lbOther) lbOther->SetText(song.lyricist + ", " + song.Actors + ", " + song.Genre);
    if (!posters) return;
    // The callback holds only a weak pointer, so a pending request does not keep self_ alive.
    std::weak_ptr<songPreviewPanel*> alive = self_;
    posters->TryGetPoster(
        song.posterURL,
        [alive](const PosterImagePtr& image) {
            auto panel = alive.lock();
            if (panel && (*panel)->posterImage && image) (*panel)->posterImage->sprite = image->sprite;
        },
        nullptr);
}

void songPreviewPanel::TogglePanel(bool state) {
    if (anim) anim->SetBool("isActive", state);
}

void songPreviewPanel::OnDestroy() {
    // Dropping the only lasting owner makes lock() fail in callbacks that come after this, even if
    // the panel's memory is not freed yet.
    self_.reset();
}

}  // namespace Vantu::Keyfall
