/*
 * Sets the button layout once, on awaking, skipping references that are not set.
 */
#include "meta/results/ResultUiMacro.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Vantu::Keyfall {

void ResultUiMacro::Awake() {
    if (homeIconButton) homeIconButton->SetActive(true);
    if (homeTextButton) homeTextButton->SetActive(false);
    if (shareButton) shareButton->SetActive(true);
    // Moves it sideways only; its y stays as laid out.
    if (replayButton) replayButton->anchoredPosition.x = 0;
}

}  // namespace Vantu::Keyfall
