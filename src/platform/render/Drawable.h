#pragma once
// Something the render list draws: sprites, labels, UI images, particle effects. Shown only while
// enabled and on an active object; ordered by sortingOrder, then by hierarchy order.
#include <cstdint>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class Drawable;
class TweenManager;

enum class DrawKind : uint8_t { Sprite, Image, Label, Particles };

// One entry of a camera's draw list. `look` is the sprite name (or the font name of a label); the
// backend reaches the rest (a label's text, a particle list) through `drawable` by `kind`.
struct DrawItem {
    const Drawable* drawable = nullptr;
    DrawKind kind = DrawKind::Sprite;
    Rect rect;           // world units, lower-left corner and size, before rotation
    Vector2 pivotWorld;  // the point the rotation turns about
    float rotation = 0;  // degrees about z
    Color color;
    std::string_view look;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    int layer = 0;
    uint32_t hierarchyOrder = 0;
    bool clipped = false;  // only the part inside `clip` is shown
    Rect clip;
    bool touchable = true;  // false under an AlphaGroup that does not take touches
};

class Drawable : public Behaviour {
public:
    ~Drawable() override;

    Color color = Color::white();
    int sortingOrder = 0;
    // Touches stop here (UI images and labels); the UI input looks for a button from here upwards.
    bool raycastTarget = false;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    virtual DrawKind drawKind() const = 0;
    // Fills the kind-specific part of an item (rect, look, flips); false when there is nothing to draw.
    virtual bool FillDrawItem(DrawItem& item) const = 0;
    // What changes how it looks beyond its draw item (a label's text, a particle's place), as one
    // number: the redraw signal compares it frame to frame. Zero when the item says it all.
    virtual uint64_t AppearanceHash() const { return 0; }

protected:
    // The rect of a box of `size` (world units before the transform's scale) placed by `pivot`
    // (0–1 of the box) at the transform's position. Negative scales flip instead of inverting the rect.
    Rect PlacedRect(Vector2 size, Vector2 pivot, bool& flipX, bool& flipY) const;

private:
    friend class TweenManager;
    TweenManager* tweens_ = nullptr;  // set while tweens may point here
};

}  // namespace Platform
