#pragma once
// The picture behind the board: the first one at every reset of the note field, another as the run
// passes its star steps (the engine raises OnProgresRecordChanged with the step count), sized to the
// camera view.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Sprite.h"

namespace Platform {
class Camera;
class SpriteRenderer;
}  // namespace Platform

namespace Vantu::Keyfall {

class BackgroundController : public Platform::Behaviour {
public:
    std::vector<Platform::Sprite> _bgSprites;
    Platform::Camera* cam = nullptr;
    Platform::SpriteRenderer* _bgSR = nullptr;

    // 1 to the last valid index shows that picture; at or past the list's end one of 0–4 at random;
    // 0 or less changes nothing.
    void ChangeBg(int index);
    // Sized to the camera's view (at every enable, and when the screen changes shape).
    void FitToView();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowFirst();
    int progressToken_ = 0;
    int resetToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Vantu::Keyfall
