#pragma once
// A UI object's rectangle, hung from its parent's rectangle: `anchorMin`/`anchorMax` are fractions of
// the parent's box (equal: a point; apart: the child stretches with the parent), `pivot` is the point
// of the child's own box that sits at the anchor plus `anchoredPosition`, and `sizeDelta` is the size
// (added to the anchors' span where they stretch). The layout (UICanvas) turns these into the
// object's transform position (its pivot) and the size of the image, label or scroll view on it.
//
// It is also the builder vocabulary of scene data: every object is named, every reference is bound
// once, and each call returns the same rectangle for chaining.
//
//   auto& bar = root.Child("topBar").Anchored(Anchor::TopStretch).Height(160);
//   bar.Child("lbLife").With<Label>(Font::Latin, 48).Anchored(Anchor::Left, {40, 0}).Bind(menu.lbLife);
//   bar.Child("btnShop").With<Button>(shopLook).Anchored(Anchor::Right).OnClick(&menu, &Menu::OpenShop);
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/Log.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Look.h"

namespace Platform {

class RectTransform : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The last laid-out box in the parent's space (the parent's pivot at the origin), and where that box
    // is now in world units (the canvas's units), wherever a tween or a scroll view has since moved it.
    Rect rectInParent() const { return rectInParent_; }
    Rect worldRect() const;
    Vector2 worldCenter() const;
    Vector2 size() const { return {rectInParent_.width, rectInParent_.height}; }
    bool laidOut() const { return laidOut_; }

    // Sets offsets from the edges of the anchors' box (Unity's offsetMin/offsetMax).
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);
    // Places the box in a parent box (parent space); the layout calls it.
    void Place(const Rect& parentRect);
    // The layout groups place their children directly: the child's box in parent space.
    void PlaceAt(const Rect& box);

    // Builder ------------------------------------------------------------------------------------
    // A new child object with a rectangle (on this object's layer), centred, 100 × 100.
    RectTransform& Child(std::string name);
    RectTransform& Anchored(Anchor anchor, Vector2 offset = {0, 0});
    RectTransform& Pivot(Vector2 p) {
        pivot = p;
        return *this;
    }
    RectTransform& Offset(Vector2 position) {
        anchoredPosition = position;
        return *this;
    }
    RectTransform& Size(float w, float h) {
        sizeDelta = {w, h};
        return *this;
    }
    RectTransform& Width(float w) {
        sizeDelta.x = w;
        return *this;
    }
    RectTransform& Height(float h) {
        sizeDelta.y = h;
        return *this;
    }
    // Stretches to the parent's whole box less the margins.
    RectTransform& Fill(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Margins from the parent's edges on the axes this rectangle stretches along.
    RectTransform& Margins(float left, float top, float right, float bottom);
    RectTransform& Active(bool active) {
        gameObject().SetActive(active);
        return *this;
    }
    RectTransform& Tagged(std::string tag) {
        gameObject().SetTag(std::move(tag));
        return *this;
    }

    // Adds a component; a Button or an Image given a Look also gets the look's picture.
    template <class T, class... Args>
    RectTransform& With(Args&&... args);
    // The component of type T on this object (the last added of that type).
    template <class T>
    T& Get() const {
        return *gameObject().GetComponent<T>();
    }
    // Hands a reference to a field: the object, this rectangle, or a component of the field's type.
    // A field that already holds a reference is a scene mistake: it is logged and keeps the first.
    template <class T>
    RectTransform& Bind(T*& field);
    // The button on this object runs `method` of `target` (or `action`) when clicked.
    template <class C, class M>
    RectTransform& OnClick(C* target, M method) {
        return OnClick(std::function<void()>([target, method] { (target->*method)(); }));
    }
    RectTransform& OnClick(std::function<void()> action);

private:
    Rect rectInParent_{};
    bool laidOut_ = false;
};

template <class T, class... Args>
RectTransform& RectTransform::With(Args&&... args) {
    if constexpr (std::is_same_v<T, Button> && sizeof...(Args) == 1 &&
                  (std::is_same_v<std::decay_t<Args>, Look> && ...)) {
        const Look& look = (args, ...);
        if (!gameObject().template GetComponent<Image>()) {
            auto& image = gameObject().template AddComponent<Image>(look.sprite, sizeDelta, look.color);
            image.raycastTarget = true;
        }
        auto& button = gameObject().template AddComponent<Button>();
        button.pressedScale = 0.96f;
    } else if constexpr (std::is_same_v<T, Image> && sizeof...(Args) == 1 &&
                         (std::is_same_v<std::decay_t<Args>, Look> && ...)) {
        const Look& look = (args, ...);
        auto& image = gameObject().template AddComponent<Image>(look.sprite, sizeDelta, look.color);
        image.raycastTarget = look.raycastTarget;
    } else {
        gameObject().template AddComponent<T>(std::forward<Args>(args)...);
    }
    return *this;
}

template <class T>
RectTransform& RectTransform::Bind(T*& field) {
    T* value = nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        value = &gameObject();
    else if constexpr (std::is_same_v<T, RectTransform>)
        value = this;
    else if constexpr (std::is_same_v<T, Transform>)
        value = &transform();
    else
        value = gameObject().template GetComponent<T>();
    if (!value) {
        Log::Error("Scene object \"" + gameObject().name() + "\" has nothing to bind of the field's type");
        return *this;
    }
    if (field && field != value) {
        Log::Error("Scene object \"" + gameObject().name() + "\" bound to a field that already holds one");
        return *this;
    }
    field = value;
    return *this;
}

}  // namespace Platform
