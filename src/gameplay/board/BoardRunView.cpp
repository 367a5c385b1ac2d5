/*
 * Passes the run engine's display requests on to the objects that show them, one request to one
 * object, and answers its two questions about the record rows. Board pieces come from the
 * reference struct copied in the constructor, screen pieces from public pointers looked up afresh
 * on each call, so a pointer set in mid-run counts from the next request on. A request that meets
 * a null pointer is dropped and is not repeated once the pointer is set. The view keeps no display
 * state of its own and deletes none of the objects.
 */
#include "gameplay/board/BoardRunView.h"

#include <string>

#include "gameplay/display/EnergeticTextHelper.h"
#include "gameplay/display/ProgressBar.h"
#include "gameplay/display/RecordView.h"
#include "gameplay/notes/InfoTile.h"
#include "gameplay/notes/NoteStart.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Label.h"

namespace {
void Show(Platform::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
void ShowEffect(Platform::ParticleEffect* effect, bool shown) {
    if (effect) effect->gameObject().SetActive(shown);
}
}  // namespace

void BoardRunView::ProgressReset() {
    if (board_.progressBar) board_.progressBar->Reset();
}

void BoardRunView::ProgressUpdate(int currentClickedTiles, int maxTiles, int nextStar, int maxStar,
                                  const std::array<int, 7>& starRecords) {
    // data() passes a bare pointer, so the bar gets no length with it; the array type guarantees
    // seven entries.
    if (board_.progressBar)
        board_.progressBar->updateProgressBar(currentClickedTiles, maxTiles, nextStar, maxStar,
                                              starRecords.data());
}

void BoardRunView::ProgressShowStar(int count) {
    if (board_.progressBar) board_.progressBar->ShowStar(count);
}

bool BoardRunView::IsStarViewShown() const {
    // The scene builds this row active with its three marks hidden, so true means the row is on,
    // even if no star is visible. A switched-off parent also makes it false.
    return board_.recordviewStars && board_.recordviewStars->gameObject().activeInHierarchy();
}

bool BoardRunView::IsCrownViewShown() const {
    return board_.recordviewCrowns && board_.recordviewCrowns->gameObject().activeInHierarchy();
}

void BoardRunView::ShowStarRecord(int num, bool hideInactive) {
    if (board_.recordviewStars) board_.recordviewStars->ShowNumRecord(num, hideInactive);
}

void BoardRunView::ShowCrownRecord(int num, bool hideInactive) {
    if (board_.recordviewCrowns) board_.recordviewCrowns->ShowNumRecord(num, hideInactive);
}

void BoardRunView::SetEnergeticTextShown(bool shown) {
    // Switches the object above the grade ribbons. Each ribbon has its own active flag as well, so
    // both levels must be on before a word is seen.
    if (board_.energeticText) board_.energeticText->gameObject().SetActive(shown);
}

void BoardRunView::ShowEnergeticSprite(Vantu::Keyfall::TimingGrade type, int counter) {
    if (board_.energeticText) board_.energeticText->ShowSprite(type, counter);
}

void BoardRunView::SetSongInfo(std::string_view title, int score) {
    // Copies the title into a string, so the caller's view need only live for this call.
    if (board_.infoTile) board_.infoTile->SetSongInfo(std::string(title), score);
}

void BoardRunView::SetStartLoading(bool loading) {
    if (board_.noteStart) board_.noteStart->SetLoading(loading);
}

void BoardRunView::SetUpPreviewPanel(const Vantu::Keyfall::LevelDataModel& level) {
    if (SongPreviewPanel) SongPreviewPanel->setUpPanel(level);
}

void BoardRunView::TogglePreviewPanel(bool show) {
    if (SongPreviewPanel) SongPreviewPanel->TogglePanel(show);
}

void BoardRunView::PlayScoreAnimation() {
    if (anmScoreDisplay) anmScoreDisplay->SetTrigger("play");
}

void BoardRunView::SetScoreDisplay(int value) {
    if (lbScoreDisplay) lbScoreDisplay->SetText(std::to_string(value));
}

void BoardRunView::SetScoreText(int value) {
    if (ScoreText) ScoreText->SetText(std::to_string(value));
}

void BoardRunView::SetBackgroundTrigger(std::string_view trigger) {
    if (bgAnimator) bgAnimator->SetTrigger(trigger);
}

void BoardRunView::SetBubbleShown(bool shown) {
    ShowEffect(particleBubble, shown);
}

void BoardRunView::SetBubbleMaxParticles(int count) {
    // Sets only the limit; whether the effect is shown stays with SetBubbleShown.
    if (particleBubble) particleBubble->maxParticles = count;
}

void BoardRunView::SetSnowShown(bool shown) {
    ShowEffect(particleSnow, shown);
}

void BoardRunView::PlaySnow() {
    // Does not activate the effect's object; that is left to SetSnowShown.
    if (particleSnow) particleSnow->Play();
}

void BoardRunView::SetEndlessLabelShown(bool shown) {
    Show(endlessLabel, shown);
}

void BoardRunView::SetStopAutoPlayShown(bool shown) {
    Show(btnStopAutoPlay, shown);
}

void BoardRunView::SetTilesContainerShown(bool shown) {
    // The info tile is a child of this container and disappears with it. The start tile is its
    // sibling under lineRoot and stays.
    Show(board_.tilesContainer, shown);
}
