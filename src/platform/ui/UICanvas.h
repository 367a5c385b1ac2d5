#pragma once
// The root of a UI tree (a screen, a popup) and what scales it. A canvas with no canvas above it
// covers the whole screen: its box is the 1080 × 1920 reference enlarged along one axis to the
// screen's shape (so a 3:4 tablet gets a wider canvas, a 9:19.5 phone a taller one, and nothing
// designed for the reference is ever cut off), drawn by the UI camera on the SCREEN_LAYER. Every
// frame (LateUpdate) it lays its tree out: rectangles from their anchors, layout groups, safe areas,
// the size of each image, label (fitted to its box) and scroll view.
//
// A canvas also orders and groups: every drawable under it draws at its `sortingOrder` (a nested
// canvas takes over for its own subtree), `alpha` fades the whole tree, and a canvas that is not
// `interactable` lets no touch reach its objects (the screen under a popup).
//
// Build a canvas's objects with RectTransform::Child: it keeps them on the canvas's layer, which only
// the UI camera draws (an object added another way stays on layer 0, where the board's cameras look).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/AlphaGroup.h"

namespace Platform {

class Camera;
class RectTransform;

class UICanvas : public Behaviour, public AlphaGroup {
public:
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;
    static constexpr int SCREEN_LAYER = 8;
    static constexpr int CAMERA_DEPTH = 50;

    int sortingOrder = 0;
    float alpha = 1;
    bool interactable = true;

    // A new root object with a rectangle and a canvas, on the screen layer, drawn by the UI camera.
    static RectTransform& Create(World& world, const std::string& name, int sortingOrder = 0);
    // The camera that draws every root canvas (made on first use, kept across scenes).
    static Camera& UICamera(World& world);
    // Canvas units of the screen for a screen of `width` × `height` pixels, and pixels per unit.
    static Vector2 CanvasSizeFor(float width, float height);
    static float ScaleFactorFor(float width, float height);

    bool isRoot() const;
    Vector2 canvasSize() const;
    float scaleFactor() const;

    // Lays the tree out now (builders and tests call it; every frame does it anyway).
    void LayOut();

    float GroupAlpha() const override { return alpha; }
    bool GroupTakesTouches() const override { return interactable; }

protected:
    void LateUpdate() override;
};

}  // namespace Platform
