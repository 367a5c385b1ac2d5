/*
 * Shows a number of earned items in a row, moves the row one item width aside and eases it back to
 * its resting place, then hides it. Awake must record that resting place first, as each show
 * starts from it and the slide ends at it.
 */
#include "gameplay/display/RecordView.h"

#include "platform/Log.h"
#include "platform/core/GameObject.h"

using Platform::Vector3;

namespace Vantu::Keyfall {

void RecordView::Awake() {
    startingPosition = transform().localPosition();
}

void RecordView::ShowNumRecord(int num, bool hideInactive) {
    // A row with too few items is left exactly as it was.
    if (static_cast<int>(items.size()) < num) return;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]) items[i]->SetActive(!(static_cast<int>(i) >= num && hideInactive));
    transform().SetLocalPosition(startingPosition);
    if (!animate) return;
    GetNextPosition(num);
    if (gameObject().activeInHierarchy()) slide_ = StartCoroutine(C_Slide());
}

Vector3 RecordView::GetNextPosition(int) {
    float spacing = 0;
    // The distance between the first two items is the shift; with fewer than two it is zero and
    // the row does not slide.
    if (items.size() >= 2 && items[0] && items[1])
        spacing = (items[1]->transform().localPosition() - items[0]->transform().localPosition()).Length();
    transform().SetLocalPosition(startingPosition - Vector3{spacing, 0, 0});
    return startingPosition;
}

void RecordView::turnOffStars(float) {
    for (auto* item : items)
        if (item) item->SetActive(false);
}

Platform::Routine RecordView::C_Slide() {
    co_await Platform::NextFrame();
    // Once per slide: a line every frame of it made most of the log.
    if ((transform().localPosition() - startingPosition).Length() > 0.01f) Platform::Log::Info("star moving");
    while ((transform().localPosition() - startingPosition).Length() > 0.01f) {
        Vector3 p = transform().localPosition();
        // Each frame covers a tenth of what is left, so 100 units become 90, then 81.
        transform().SetLocalPosition(p + (startingPosition - p) * 0.1f);
        co_await Platform::NextFrame();
    }
    co_await Platform::WaitForSeconds(2.0f);
    turnOffStars(0);
}

}  // namespace Vantu::Keyfall
