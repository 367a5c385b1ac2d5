#pragma once
// The song preview on the game board: title, credits and poster of the current song.
#include <memory>

#include "content/posters/PostersContainer.h"
#include "content/tiles/LevelDataModel.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

class songPreviewPanel : public Platform::Behaviour {
public:
    // Fills the labels at once; the poster follows when it arrives (a failure leaves the old one).
    void setUpPanel(const LevelDataModel& levelData);
    // The animator's "isActive".
    void TogglePanel(bool state);

    Platform::Label* lbSongName = nullptr;
    Platform::Label* lbMovieName = nullptr;
    Platform::Label* lbOther = nullptr;
    Platform::Label* lbSingers = nullptr;  // kept as the scene set it
    Platform::Image* posterImage = nullptr;
    Platform::Animator* anim = nullptr;
    PostersContainer* posters = &PostersContainer::Instance();

protected:
    void OnDestroy() override;

private:
    // A poster that arrives after the panel is gone must not touch it.
    std::shared_ptr<songPreviewPanel*> self_ = std::make_shared<songPreviewPanel*>(this);
};

}  // namespace Vantu::Keyfall
