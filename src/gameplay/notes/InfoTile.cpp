/*
 * Fills the board's two labels, passing the score as text into the keyed format's {0} and the
 * title unchanged; a label that is not set is skipped.
 */
#include "gameplay/notes/InfoTile.h"

#include "core/localization/TextKeys.h"
#include "gameplay/ports/BoardText.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void InfoTile::SetSongInfo(const std::string& title, int score) {
    if (lbHighScore)
        lbHighScore->SetText(BoardText::Format(Utils::TextKeys::LB_BEST_SCORE_VALUE, "Best score: {0}",
                                               std::to_string(score)));
    if (lbSongTitle) lbSongTitle->SetText(title);
}

}  // namespace Vantu::Keyfall
