#pragma once
// Routes touches to the UI (a World service ticked in the animation step; any button, toggle,
// slider or scroll view makes it). A touch goes to the topmost touchable drawable under it, in
// drawing order through the camera that draws it, and from there up to the first selectable and the
// first scroll view. A touch that travels past dragThreshold pixels becomes a scroll and clicks
// nothing; one that ends on the selectable it began on clicks it.
#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderList.h"

namespace Platform {

class Camera;
class ScrollView;
class Selectable;

class UIInput : public FrameSystem {
public:
    explicit UIInput(World& world);
    ~UIInput() override;
    void Tick(World& world) override;

    float dragThreshold = 20;  // screen pixels

    // The selectable a touch at the screen point reaches (and the world point under it); nullptr if none.
    Selectable* SelectableAt(Vector2 screenPoint, Vector2* worldPoint = nullptr);
    // Something of the UI (a touchable drawable) is under the screen point: game code that reads raw
    // touches leaves such a touch to the UI.
    bool IsOverUI(Vector2 screenPoint);
    void Forget(const Selectable* selectable);
    void Forget(const ScrollView* scrollView);

private:
    struct Finger {
        int id;
        Selectable* pressed;
        ScrollView* scroll;
        const Camera* camera;
        Vector2 start;
        Vector2 last;
        bool dragging;
    };
    const DrawItem* HitAt(Vector2 screenPoint, const Camera** camera);
    Finger* Find(int id);
    void Began(int id, Vector2 screen);
    void Moved(Finger& f, Vector2 screen, float dt);
    void Ended(Finger& f, Vector2 screen, bool canceled);

    World& world_;
    RenderList list_;
    std::vector<Finger> fingers_;
    bool listFresh_ = false;
    uint64_t builtFrame_ = 0;
};

}  // namespace Platform
