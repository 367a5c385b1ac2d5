/*
 * Turns the back key into a close request, ignored while stack_ is null.
 */
#include "platform/scenes/SceneController.h"

#include "platform/scenes/SceneStack.h"

namespace Platform {

void SceneController::OnKeyBack() {
    if (stack_) stack_->RequestClose();
}

}  // namespace Platform
