#include "meta/game/PausePanel.h"

#include "meta/continue/TemplatePopups.h"
#include "platform/core/GameObject.h"

namespace Vantu::Keyfall {

void PausePanel::Answer(const std::function<void()>& answer) {
    if (answered_) return;
    answered_ = true;
    // Closed first: the answer may open another screen, which must not find the panel still up.
    auto keep = answer;
    if (!CloseTemplatePopupOf(gameObject())) gameObject().SetActive(false);
    if (keep) keep();
}

}  // namespace Vantu::Keyfall
