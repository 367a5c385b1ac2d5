/*
 * Writes a song's title and score into two labels, skipping a label that is not set.
 */
#include "gameplay/notes/InfoTile.h"

#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void InfoTile::SetSongInfo(const std::string& title, int score) {
    if (lbHighScore) lbHighScore->SetText(std::to_string(score));
    if (lbSongTitle) lbSongTitle->SetText(title);
}

}  // namespace Vantu::Keyfall
