#pragma once
// The pool of touch glows: one per held long tile, idle ones parked to the left of the view.
#include <functional>

#include "gameplay/notes/RingQueue.h"
#include "gameplay/notes/SmallFlatMap.h"

namespace Platform {
class Camera;
class GameObject;
}  // namespace Platform
class NoteTouchEffect;
class TouchCover;

class NoteTouchEffectManagement {
public:
    // Makes another glow like the template, under the template's parent.
    using CopyEffect = std::function<NoteTouchEffect&(Platform::GameObject& parent)>;

    NoteTouchEffectManagement(Platform::Camera* noteCamera, NoteTouchEffect* baseEffectScript,
                              CopyEffect copyEffect);

    Platform::Camera* noteCamera = nullptr;
    NoteTouchEffect* baseEffectScript = nullptr;
    RingQueue<NoteTouchEffect*> queEffect;
    // The glow of each held long tile: one per finger at most.
    SmallFlatMap<const Platform::GameObject*, NoteTouchEffect*, 16> dicEffect;

    void OnTouchDown(const Platform::GameObject* note, const TouchCover* touch);
    void OnTouchUp(const Platform::GameObject* note);
    void OnGameReset();

private:
    CopyEffect copyEffect_;
};
