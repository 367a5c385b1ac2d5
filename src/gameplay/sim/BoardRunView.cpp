/*
 * Passes the run's display calls on to the board's widgets. Each widget pointer may be null: a
 * command then does nothing and a visibility query answers false, so the run needs no checks of
 * its own. The view does not own the widgets.
 */
#include "gameplay/sim/BoardRunView.h"

#include "gameplay/display/EnergeticTextHelper.h"
#include "gameplay/display/ProgressBar.h"
#include "gameplay/display/RecordView.h"
#include "gameplay/notes/InfoTile.h"
#include "gameplay/notes/NoteStart.h"
#include "platform/core/GameObject.h"

namespace Vantu::Keyfall {

void BoardRunView::ProgressReset() {
    if (progressBar) progressBar->Reset();
}

void BoardRunView::ProgressUpdate(int current, int maxTiles, int nextStar, int maxStar,
                                  const std::array<int, 7>& starRecords) {
    // Only a pointer to the seven records is passed on, without their count.
    if (progressBar) progressBar->updateProgressBar(current, maxTiles, nextStar, maxStar, starRecords.data());
}

void BoardRunView::ProgressShowStar(int count) {
    if (progressBar) progressBar->ShowStar(count);
}

bool BoardRunView::IsStarViewShown() const {
    return recordviewStars && recordviewStars->gameObject().activeInHierarchy();
}

bool BoardRunView::IsCrownViewShown() const {
    return recordviewCrowns && recordviewCrowns->gameObject().activeInHierarchy();
}

void BoardRunView::ShowStarRecord(int num, bool hideInactive) {
    if (recordviewStars) recordviewStars->ShowNumRecord(num, hideInactive);
}

void BoardRunView::ShowCrownRecord(int num, bool hideInactive) {
    if (recordviewCrowns) recordviewCrowns->ShowNumRecord(num, hideInactive);
}

void BoardRunView::SetEnergeticTextShown(bool shown) {
    // Switches the whole object; ShowEnergeticSprite does not activate it here.
    if (energeticText) energeticText->gameObject().SetActive(shown);
}

void BoardRunView::ShowEnergeticSprite(TimingGrade type, int counter) {
    if (energeticText) energeticText->ShowSprite(type, counter);
}

void BoardRunView::SetSongInfo(std::string_view title, int score) {
    // The view need not be null-terminated, so a std::string is built from it.
    if (infoTile) infoTile->SetSongInfo(std::string(title), score);
}

void BoardRunView::SetStartLoading(bool loading) {
    if (noteStart) noteStart->SetLoading(loading);
}

void BoardRunView::SetTilesContainerShown(bool shown) {
    if (tilesContainer) tilesContainer->SetActive(shown);
}

}  // namespace Vantu::Keyfall
